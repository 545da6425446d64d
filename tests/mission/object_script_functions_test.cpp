// The object functions of the script library, one table of cases: context missing, wrong kind
// and the working call, each with its result and the effect seen.
#include <string>
#include <vector>

#include "core/math_text.h"
#include "object/type_codes.h"
#include "objects/object_info.h"
#include "tests/mission/script_library_fixture.h"

namespace {

using ScriptLibraryObjects = ScriptLibraryTest;

// The rows share one set of balls, so the destroy rows stand last: the rows before them still look
// the balls up by name or id. New rows that read a ball belong above those.
TEST_F(ScriptLibraryObjects, FindNameMeasureAndDestroy) {
  Ball* ball = AddBall(100, 0, 0, 1.0f, "ball1");
  Ball* second = AddBall(200, 0, 0, 1.0f, "ball2");
  // This name looks like a number on purpose: it lets a destroy row below show that the text "1"
  // is matched as a name and not taken for an id.
  Ball* third = AddBall(300, 0, 0, 1.0f, "1");
  ball->SetFullName("The Ball");
  // Half of the 900 that the untouched ball reports in the get_object_hp row, so the proportional
  // row expects 450 / 900 = 0.5.
  second->SetHitpoints(450.0f);
  // Never added to a world, this object serves as the owner for which lookups by name and a
  // destroy without argument must give nothing.
  zObject loose("loose", "");
  zObject objective("objective", "");
  // The type code is what sets this owner apart from the loose one: neither is placed in a world,
  // yet get_object finds the ball for this one.
  objective.typeCode = kTypeObjective;
  const double ballId = ball->GetId();
  ObjectInfo* speaker = lead->GetSpeaker();
  // The table reads the speaker's id and name while it is being built, so a null speaker has to
  // end the test here.
  ASSERT_NE(speaker, nullptr);
  // Each row holds a description, the call, the expected result and, where there is an effect to
  // see, a check of it. The expected values are worked out now, but the calls and checks are
  // lambdas capturing by reference, so all the locals above must outlive the run.
  const std::vector<Row> rows = {
      {"open_object_by_name: owner in no world", [&] { return Call(6, &loose, {Text("ball1")}); },
       kNothing, [&] { return openCount == 0 && openedCount == 0; }},
      {"open_object_by_name: found",
       [&] { return Call(6, lead, {Text("ball1")}); },
       {1, -ballId, "", true},
       [&] { return openCount == 1 && openedCount == 1; }},
      {"open_object_by_name: nothing found still opens",
       [&] { return Call(6, lead, {Text("x")}); },
       {1, 0, "", true},
       [&] { return openCount == 1 && openedCount == 1; }},
      {"get_object: no owner", [&] { return Call(7, nullptr, {Text("ball1")}); }, kNothing},
      {"get_object: missing", [&] { return Call(7, lead, {Text("nothing")}); }, kNothing},
      {"get_object: found", [&] { return Call(7, lead, {Text("ball1")}); }, {1, ballId, "", true}},
      {"get_object: an objective looks in the current world",
       [&] { return Call(7, &objective, {Text("ball1")}); },
       {1, ballId, "", true}},
      {"get_object_name: missing", [&] { return Call(8, lead, {Num(999999)}); }, {2, 0, "", false}},
      {"get_object_name: found",
       [&] { return Call(8, lead, {Num(ballId)}); },
       {2, 1, "ball1", true}},
      {"get_object_fullname: missing", [&] { return Call(9, lead, {Num(999999)}); }, kNothing},
      {"get_object_fullname: found",
       [&] { return Call(9, lead, {Num(ballId)}); },
       {2, 1, "The Ball", true}},
      {"open_speaker: no object", [&] { return Call(10, lead, {Num(999999)}); }, kNothing,
       [&] { return openCount == 0; }},
      {"open_speaker: opened, not defined",
       [&] { return Call(10, lead, {Num(lead->GetId())}); },
       {1, -static_cast<double>(speaker->GetId()), "", false},
       [&] { return openCount == 1 && openedCount == 1; }},
      {"get_speaker_fullname: nothing opened",
       [&] { return Call(11, lead, {Num(-lead->GetId())}); }, kNothing},
      {"get_speaker_fullname: found",
       [&] { return Call(11, lead, {Num(lead->GetId())}); },
       {2, 1, speaker->GetName(), true}},
      {"get_object_hp: no owner", [&] { return Call(35, nullptr, {Num(ballId)}); }, kNothing},
      {"get_object_hp: not a world object",
       [&] { return Call(35, lead, {Num(lead->GetId() + 999999)}); }, kNothing},
      {"get_object_hp: full", [&] { return Call(35, lead, {Num(ballId)}); }, {1, 900, "", true}},
      {"get_object_hp_proportional: half",
       [&] { return Call(36, lead, {Num(second->GetId())}); },
       {1, 0.5, "", true}},
      {"set_damage_accumulate",
       [&] {
         // The call gives no result, so its effect is read from the ball: the stored index must be
         // the one that the ball's own lookup gives for "hurt".
         return Call(37, lead, {Num(ballId), Text("hurt")});
       },
       kNothing, [&] { return ball->GetDamageSymbolIndex() == ball->FindIndex("hurt"); }},
      {"destroy: a name that matches nothing", [&] { return Call(85, lead, {Text("none")}); },
       kNothing},
      // A text is always a name: "1" names the ball called "1", not the object of id 1.
      {"destroy: by name",
       [&] { return Call(85, lead, {Text("1")}); },
       {1, 1, "", true},
       [&] { return world->IsQueuedForDeletion(third); }},
      {"destroy: by handle",
       [&] { return Call(85, lead, {Num(second->GetId())}); },
       {1, 1, "", true},
       [&] { return world->IsQueuedForDeletion(second); }},
      {"destroy: no argument, no world object", [&] { return Call(85, &loose, {}); }, kNothing},
      {"destroy: no argument destroys the owner",
       [&] { return Call(85, ball, {}); },
       {1, 1, "", true},
       [&] { return world->IsQueuedForDeletion(ball); }},
  };
  // The destroy checks ask whether a ball is queued for deletion, not whether it is gone, because
  // they still need its pointer.
  RunRows(rows);
}

// The opened handle that open_object_by_name gives resolves to the object and closes again.
TEST_F(ScriptLibraryObjects, AnOpenedObjectResolvesByItsNegatedIdUntilClosed) {
  Ball* ball = AddBall(100, 0, 0, 1.0f, "ball1");
  // One thread serves both calls, because the opened object is recorded on it: a handle opened on
  // one thread is resolved and closed through that same thread. It needs no program, as the
  // handlers are called directly.
  ScriptThread thread(world, lead, nullptr);
  ScriptCall open;
  open.functionId = kFnOpenObjectByName;
  open.argumentCount = 1;
  ScriptCallFrame frame(thread, open);
  // No script text is evaluated here, so the argument is filled in by hand and must agree with the
  // count set in the call.
  frame.args[0] = Text("ball1");
  SetCallContext(frame);
  GetScriptFunctionHandler(kFnOpenObjectByName)(frame);
  // Script results are doubles, while handles are integers: a ball of id 12 would come back as
  // -12.0 and be resolved as -12.
  const auto handle = static_cast<std::int32_t>(frame.result.number);
  EXPECT_EQ(thread.ResolveObject(handle), ball);
  EXPECT_EQ(thread.GetOpenCount(), 1);
  ScriptCall close;
  close.functionId = kFnClose;
  close.argumentCount = 1;
  ScriptCallFrame closing(thread, close);
  closing.args[0] = Num(handle);
  GetScriptFunctionHandler(kFnClose)(closing);
  EXPECT_EQ(thread.GetOpenCount(), 0);
  // Nothing has destroyed the ball, so the null shows that a negated id depends on the object
  // being open and not merely on its existence.
  EXPECT_EQ(thread.ResolveObject(handle), nullptr);
}

TEST_F(ScriptLibraryObjects, NoticesAndRadioLines) {
  // One argument: the notice colour; a second is the colour and a third is ignored.
  ExpectResult(Call(3, nullptr, {Text("hello")}), kNothing, "notify");
  ASSERT_EQ(engine->screenMessages.size(), 1u);
  EXPECT_STREQ(engine->screenMessages.back().text.GetText(), "hello");
  // Taken by value, since the next notice adds to the same list and a reference into it might not
  // survive that.
  const Color green = engine->screenMessages.back().color;
  EXPECT_FLOAT_EQ(green.r, 0.05f);
  EXPECT_FLOAT_EQ(green.g, 1.0f);
  EXPECT_FLOAT_EQ(green.b, 0.1f);
  Call(3, nullptr, {Text("red"), Text("1 0 0"), Text("0 0 1")});
  const Color given = engine->screenMessages.back().color;
  // The expected colour goes through the same parser as the argument, so the test does not depend
  // on how colour text is scaled. Had the third argument won, red and blue would be swapped.
  const Color parsed = ParseColor("1 0 0");
  EXPECT_FLOAT_EQ(given.r, parsed.r);
  EXPECT_FLOAT_EQ(given.g, parsed.g);
  EXPECT_FLOAT_EQ(given.b, parsed.b);

  // broadcast: nothing without a text; from a script of no craft, no speaker and no sender.
  const std::size_t before = engine->messageLines.size();
  Call(4, nullptr, {});
  EXPECT_EQ(engine->messageLines.size(), before);
  zObject loose("loose", "");
  Call(4, &loose, {Text("plain")});
  EXPECT_EQ(engine->messageLines.size(), before + 1);

  // chatter: twice within 5 s (the side's rate 0.2 a second) prints once.
  if (lead->GetChildCount() == 0) lead->AddChild(AddBall(0, 0, 0));
  // The clock counts milliseconds. This long step keeps anything said earlier from holding back
  // the first line.
  clock.Advance(100000);
  Call(5, lead, {Text("one")});
  clock.Advance(1000);
  Call(5, lead, {Text("two")});
  EXPECT_EQ(engine->messageLines.size(), before + 2);
  // A rate of 0.2 a second means one line per 1 / 0.2 = 5 s. The first line came at T, the second
  // was dropped at T + 1000, and the third comes at T + 6000, past the limit whether the wait is
  // counted from the first line or from the dropped one.
  clock.Advance(5000);
  Call(5, lead, {Text("three")});
  EXPECT_EQ(engine->messageLines.size(), before + 3);
  // A sender that is no craft never chatters.
  clock.Advance(10000);
  // Ten seconds have passed since the last line, twice the wait, so the rate cannot be what keeps
  // this one out: the unchanged count is due to the sender being a ball.
  Call(5, &loose, {Text("four"), Num(AddBall(0, 0, 0)->GetId(), true)});
  EXPECT_EQ(engine->messageLines.size(), before + 3);
}

}  // namespace
