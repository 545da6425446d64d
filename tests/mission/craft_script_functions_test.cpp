// The affiliation and craft functions of the script library: tables of cases (context missing,
// wrong kind, the working call) with their results and effects, and the launch from a carrier.
#include <string>
#include <vector>

#include "ai/ai_mind.h"
#include "craft/cargo_bay.h"
#include "objects/object_info.h"
#include "tests/mission/script_library_fixture.h"

namespace {

using ScriptLibraryAffiliations = ScriptLibraryTest;
using ScriptLibraryCrafts = ScriptLibraryTest;

// The rows run in order on shared crafts and sides. A row has a label, a call, the expected result
// and, where the call has an effect, a check of it. Results are written as type, number, text and
// truth; kNothing stands for no answer.
TEST_F(ScriptLibraryAffiliations, SidesOfCraftsAndTheirRelations) {
  // On the enemy side to start with, while the wingman below shares the side of "lead". The ball
  // is an object that is no craft, and "loose" serves where a function needs no craft as its
  // owner.
  Craft* mark = Member(red, "crafts.talker", 0, 0, 300);
  Craft* wingman = Member(blue, "crafts.talker", 100);
  Ball* ball = AddBall(50, 0, 0);
  zObject loose("loose", "");
  const std::vector<Row> rows = {
      {"get_affiliation: owner no craft", [&] { return Call(12, ball, {Num(mark->GetId())}); },
       kNothing},
      {"get_affiliation: not a craft", [&] { return Call(12, lead, {Num(ball->GetId())}); },
       kNothing},
      {"get_affiliation: id, not defined",
       [&] { return Call(12, lead, {Num(mark->GetId())}); },
       {1, static_cast<double>(red->GetId()), "", false}},
      {"get_affiliation_name",
       [&] { return Call(13, lead, {Num(mark->GetId())}); },
       {2, 0, "red", false}},
      {"set_affiliation_ally: unknown name",
       [&] {
         // One unknown name is enough to stop the call: the sides are still enemies afterwards.
         return Call(15, &loose, {Text("blue"), Text("nobody")});
       },
       kNothing, [&] { return blue->IsEnemy(red); }},
      {"set_affiliation_ally: both ways",
       [&] {
         return Call(15, &loose, {Text("blue"), Text("red")});
       },
       kNothing, [&] { return blue->IsAlly(red) && red->IsAlly(blue); }},
      {"set_affiliation_enemy: both ways",
       [&] {
         // Undoes the alliance made by the row before, with the sides named in the other order.
         // The is_hostile rows below depend on it, since they expect the mark to be an enemy.
         return Call(14, &loose, {Text("red"), Text("blue")});
       },
       kNothing, [&] { return blue->IsEnemy(red) && red->IsEnemy(blue); }},
      {"is_hostile: owner no craft", [&] { return Call(63, ball, {Num(mark->GetId())}); },
       kNothing},
      {"is_hostile: an enemy",
       [&] { return Call(63, lead, {Num(mark->GetId())}); },
       {1, 1, "", true}},
      {"is_hostile: a friend",
       [&] { return Call(63, lead, {Num(wingman->GetId())}); },
       {1, 0, "", false}},
      {"affiliation_aware: no such side",
       [&] {
         return Call(47, &loose, {Text("nobody"), Num(mark->GetId())});
       },
       kNothing},
      // Two arguments: any witness (selector -1). The blue crafts near the mark see it.
      {"affiliation_aware: seen",
       [&] {
         return Call(47, &loose, {Text("blue"), Num(mark->GetId())});
       },
       {1, 1, "", true}},
      {"set_affiliation: no such side",
       [&] {
         // The side is checked before anything moves, so the wingman is still blue.
         return Call(49, lead, {Num(wingman->GetId()), Text("nobody")});
       },
       kNothing, [&] { return wingman->GetAffiliation() == blue; }},
      {"set_affiliation: moved",
       [&] {
         // Changes the wingman's side for good and so comes last; earlier it would turn the friend
         // in the is_hostile row into an enemy.
         return Call(49, lead, {Num(wingman->GetId()), Text("red")});
       },
       kNothing, [&] { return wingman->GetAffiliation() == red; }},
  };
  RunRows(rows);
}

TEST_F(ScriptLibraryCrafts, TargetsShieldsAlertsAndEvents) {
  // This test has no red craft, so the rows about targets and alerts find nothing hostile.
  Craft* wingman = Member(blue, "crafts.talker", 100);
  Ball* ball = AddBall(50, 0, 0);
  zObject loose("loose", "");
  const double leadId = lead->GetId();
  const std::vector<Row> rows = {
      // Nothing hostile in range: -1, defined; with a2 0 the target is left alone.
      {"get_hostile_target: owner no craft", [&] { return Call(44, ball, {Num(leadId)}); },
       kNothing},
      {"get_hostile_target: nothing in range",
       [&] {
         // The result -1 with truth set means that the search ran and found nothing. That differs
         // from kNothing, which the row above gets because its owner is no craft.
         return Call(44, lead, {Num(leadId), Num(0)});
       },
       {1, -1, "", true},
       [&] { return lead->GetTarget() == nullptr; }},
      {"get_friendly_target: none",
       [&] {
         return Call(45, lead, {Num(leadId), Num(0)});
       },
       {1, -1, "", true}},
      {"get_ship_shield_hp: no shields", [&] { return Call(33, lead, {Num(leadId)}); }, kNothing},
      {"get_ship_shield_proportional: no shields", [&] { return Call(34, lead, {Num(leadId)}); },
       kNothing},
      {"craft_aware: not a craft", [&] { return Call(48, &loose, {Num(ball->GetId())}); },
       kNothing},
      {"craft_aware: sees the wingman",
       [&] {
         // The wingman is on the same side, so being aware of a craft does not depend on its being
         // hostile.
         return Call(48, &loose, {Num(leadId), Num(wingman->GetId())});
       },
       {1, 1, "", true}},
      {"set_event_handler: a mind is made",
       [&] {
         // Giving a craft an event handler also provides the mind that holds it, so the check
         // looks for both.
         return Call(59, &loose, {Num(wingman->GetId()), Text("aware"), Text("ai.x")});
       },
       kNothing,
       [&] {
         // The mind can be missing or of another kind, so it is tested for null before its
         // handlers are looked up.
         AIMind* mind = AsAIMind(wingman->aiMind);
         return mind && mind->HasEventHandler("aware");
       }},
      {"trigger_event: not a craft", [&] { return Call(60, &loose, {Num(ball->GetId())}); },
       kNothing},
      // No hostile craft is seen: the alert is not raised.
      {"alert: 0 is the owner's craft", [&] { return Call(57, lead, {Num(0)}); }, kNothing,
       [&] { return !lead->alertOn; }},
      {"dealert: the owner's craft", [&] { return Call(58, lead, {Num(0)}); }, kNothing,
       [&] { return !lead->alertOn; }},
  };
  RunRows(rows);
}

// A hostile craft in range: its id (or the part of it to aim at); a second argument above 0
// makes it the craft's target.
TEST_F(ScriptLibraryCrafts, HostileTargetInRangeIsTakenOnlyWhenAsked) {
  Craft* mark = Member(red, "crafts.talker", 0, 0, 300);
  // A second argument of 0 asks without taking: the id comes back, yet the craft's target stays
  // null.
  const ScriptValue seen = Call(44, lead, {Num(lead->GetId()), Num(0)});
  ASSERT_TRUE(seen.truth);
  EXPECT_GT(seen.number, 0.0);
  EXPECT_EQ(lead->GetTarget(), nullptr);
  // The same question with 1 must name the same object and now also make it the target.
  const ScriptValue taken = Call(44, lead, {Num(lead->GetId()), Num(1)});
  EXPECT_EQ(taken.number, seen.number);
  ASSERT_NE(lead->GetTarget(), nullptr);
  EXPECT_EQ(lead->GetTarget()->GetId(), static_cast<std::int32_t>(taken.number));
  // The target can be a part of the mark and not the craft itself, so the roots are compared.
  EXPECT_EQ(lead->GetTarget()->GetRoot(), mark->GetRoot());
}

TEST_F(ScriptLibraryCrafts, LaunchCraftTakesTheDockedIdOrTheFirstSlave) {
  Craft* carrier = Member(blue, nullptr, 0, 0, 2000);
  auto* bay = new CargoBay(carrier);
  bay->SetCapacity(1000.0f);
  // The carrier holds its bays as bare pointers, so the bay has to stay alive as long as it is
  // listed here.
  carrier->cargoBays.push_back(bay);
  // Array and count are separate, so the count goes up together with the entry.
  carrier->cargoInputPoints[carrier->cargoInputPointCount++] = Vector(0, -10, 0);
  // Docked before the slave and without the "is_slave" number. A launch that simply took the first
  // docked craft would pick this one and fail the row for 0.
  Craft* plain = Member(blue, nullptr, 0, 0, 2010);
  Craft* slave = Member(blue, nullptr, 0, 0, 2020);
  slave->SetNumberOrAdd("is_slave", 1.0);
  bay->Dock(plain);
  bay->Dock(slave);
  ASSERT_EQ(bay->GetDockedCount(), 2);
  zObject loose("loose", "");
  // The rows empty the bay step by step, so their order is fixed: the docked count goes from 2 to
  // 1 with the slave and from 1 to 0 with the plain craft.
  const std::vector<Row> rows = {
      {"no world", [&] { return Call(32, &loose, {Num(carrier->GetId())}); }, kNothing},
      {"not a carrier", [&] { return Call(32, lead, {Num(999999)}); }, kNothing},
      {"an id docked nowhere",
       [&] {
         // No docked craft has the id 5. An unknown id launches nothing and does not fall back to
         // the first slave.
         return Call(32, lead, {Num(carrier->GetId()), Num(5)});
       },
       kNothing},
      {"0: the first slave",
       [&] {
         // Besides leaving the bay, the launched craft must have been put into the world, and its
         // id is the result.
         return Call(32, lead, {Num(carrier->GetId()), Num(0)});
       },
       {1, static_cast<double>(slave->GetId()), "", true},
       [&] { return bay->GetDockedCount() == 1 && slave->GetWorld() == world; }},
      {"0: no slave left",
       [&] {
         // The plain craft is still docked, but 0 looks for slaves alone, so nothing is launched.
         return Call(32, lead, {Num(carrier->GetId()), Num(0)});
       },
       kNothing, [&] { return bay->GetDockedCount() == 1; }},
      {"by id",
       [&] {
         // An id launches the craft it names whether or not it is a slave.
         return Call(32, lead, {Num(carrier->GetId()), Num(plain->GetId())});
       },
       {1, static_cast<double>(plain->GetId()), "", true},
       [&] { return bay->GetDockedCount() == 0; }},
  };
  RunRows(rows);
}

TEST_F(ScriptLibraryCrafts, PhrasesComeFromTheSpeakerElseItsSide) {
  const ScriptValue phrase = Call(62, lead, {Text("ok")});
  // The result has the number type and carries the phrase in its text, so both parts are checked.
  EXPECT_EQ(phrase.type, 1);
  EXPECT_TRUE(phrase.truth);
  EXPECT_NE(std::string(phrase.text.GetText()), "");
  ExpectResult(Call(62, lead, {Text("no-such-key")}), kNothing, "unknown key");
  // A speaker without phrases on a craft of no side gives nothing.
  Craft* lone = Member(nullptr, "crafts.talker", 500);
  ObjectInfo plainSpeaker;
  lone->SetSpeaker(&plainSpeaker);
  ExpectResult(Call(62, lone, {Text("ok")}), kNothing, "no phrases, no side");
  zObject loose("loose", "");
  // The owner is no craft here; the second argument names the speaking craft by its id.
  ExpectResult(Call(62, &loose, {Text("ok"), Num(lone->GetId())}), kNothing, "by handle");
  // The speaker is a local object of this test, so it is detached before it goes out of scope and
  // the craft is left with a dangling pointer.
  lone->SetSpeaker(nullptr);
}

}  // namespace
