// The objective script functions (ids 67-74): which objective a call acts on (the script's
// own, one named, none), what it does and what it answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "script/call_dispatch.h"
#include "script/deferred_release.h"
#include "script/nodes.h"
#include "script/script_thread.h"
#include "tests/mission/mission_fixture.h"

namespace {

// "own" (open, children own-a and own-b), "other" (open, child other-a) and "dormant".
constexpr const char* kMission =
    "type=objective\nname=own\ndescription=Own\nopen=1\nBLOCK\n"
    "type=objective\nname=own-a\nparent=own\nopen=1\nBLOCK\n"
    "type=objective\nname=own-b\nparent=own\nopen=1\nBLOCK\n"
    "type=objective\nname=other\ndescription=Other\nopen=1\nBLOCK\n"
    "type=objective\nname=other-a\nparent=other\nopen=1\nBLOCK\n"
    "type=objective\nname=dormant\n";
// One "name:flags" entry per objective in file order, the flags being open (o), completed (c) and
// failed (f), with a dash for a clear one. "own:oc-" is open and completed, "other:o-f" open and
// failed.
constexpr const char* kStart = "own:o-- own-a:o-- own-b:o-- other:o-- other-a:o-- dormant:---";

// Calls the handlers directly with a hand-built frame, so the rows choose the argument count and
// the acting objective without going through script text.
class ObjectiveFunctionsTest : public MissionTest {
 protected:
  // A call with the arguments (a number when it reads as one, else a text) from a thread that
  // acts for the objective (null: for none).
  ScriptValue Call(std::int32_t id, const std::vector<std::string>& args, Objective* own) {
    // The manager serves as both store and owner. As it is no objective, the slot set next is the
    // one way this thread can have an objective of its own, and a null slot gives the "none" case.
    ScriptThread thread(manager, manager, nullptr);
    thread.SetObjective(own);
    ScriptCall call;
    call.functionId = id;
    // The count matters as much as the values: from "own", objective_open with {"dormant"} means
    // the script's own objective, with {"dormant", ""} the one named.
    call.argumentCount = static_cast<std::int32_t>(args.size());
    ScriptCallFrame frame(thread, call);
    for (std::size_t i = 0; i < args.size(); ++i) {
      ScriptValue& value = frame.args[i];
      char* end = nullptr;
      const double number = std::strtod(args[i].c_str(), &end);
      // An argument is a number only if strtod reads it to its end: "2.5" is one, "later" is not.
      // The test for empty is needed because strtod stops at the terminator of "" too, which would
      // turn an empty message into the number 0.
      if (!args[i].empty() && *end == 0) {
        value.number = number;
      } else {
        value.type = ScriptValue::kText;
        value.text = args[i].c_str();
      }
    }
    GetScriptFunctionHandler(id)(frame);
    return frame.result;
  }

  // The texts of the queued screen messages in order, joined by commas; empty when there are none.
  std::string Messages() const {
    std::string text;
    for (const ScreenMessage& message : engine->screenMessages) {
      text += std::string(text.empty() ? "" : ",") + message.text.GetText();
    }
    return text;
  }

  std::int32_t callMark = 0;  // the console's line count before the call
};

enum class Acts { kOwn, kNone };

// Each row loads the mission afresh, makes one call and compares the answer and one visible
// effect, so rows can be added or reordered without carrying objective states over.
TEST_F(ObjectiveFunctionsTest, EachFunctionByTheObjectiveItActsOn) {
  struct Case {
    std::int32_t id;
    Acts acts;
    std::vector<std::string> args;
    double number;  // the result
    bool defined;
    // What the test looks at afterwards, and what it should show.
    std::function<std::string()> seen;
    std::string expected;
  };
  // With no message queued the text still ends in " | ", which is why the expected strings keep
  // that trailing space.
  const auto states = [this]() { return States() + " | " + Messages(); };
  const auto description = [this]() {
    return std::string(Get("own")->GetDescription().GetText()) + "/" +
           Get("other")->GetDescription().GetText();
  };
  const Case cases[] = {
      // sub_objectives_complete: the children complete without a message; the parent waits for
      // its next event.
      {67,
       Acts::kOwn,
       {},
       1,
       true,
       states,
       "own:o-- own-a:oc- own-b:oc- other:o-- other-a:o-- dormant:--- | "},
      {67,
       Acts::kNone,
       {"other", ""},
       1,
       true,
       states,
       "own:o-- own-a:o-- own-b:o-- other:o-- other-a:oc- dormant:--- | "},
      {67,
       Acts::kNone,
       {"other"},
       1,
       true,
       states,
       "own:o-- own-a:o-- own-b:o-- other:o-- other-a:oc- dormant:--- | "},
      {67, Acts::kNone, {"nosuch", ""}, 1, true, states, std::string(kStart) + " | "},
      // objective_complete
      {68,
       Acts::kOwn,
       {"Done"},
       1,
       true,
       states,
       "own:oc- own-a:o-- own-b:o-- other:o-- other-a:o-- dormant:--- | Done"},
      {68,
       Acts::kOwn,
       {"other", ""},
       1,
       true,
       states,
       "own:o-- own-a:o-- own-b:o-- other:oc- other-a:o-- dormant:--- | "},
      {68, Acts::kNone, {"Done"}, 1, true, states, std::string(kStart) + " | "},
      // objective_open: with one argument the script's own objective is meant.
      {69, Acts::kOwn, {"dormant"}, 1, true, states, std::string(kStart) + " | "},
      {69,
       Acts::kOwn,
       {"dormant", ""},
       1,
       true,
       states,
       "own:o-- own-a:o-- own-b:o-- other:o-- other-a:o-- dormant:o-- | "},
      {69,
       Acts::kNone,
       {"dormant"},
       1,
       true,
       states,
       "own:o-- own-a:o-- own-b:o-- other:o-- other-a:o-- dormant:o-- | "},
      // objective_fail
      {70,
       Acts::kOwn,
       {"Lost"},
       1,
       true,
       states,
       "own:o-f own-a:o-- own-b:o-- other:o-- other-a:o-- dormant:--- | Lost"},
      {70,
       Acts::kNone,
       {"other", "Convoy lost"},
       1,
       true,
       states,
       "own:o-- own-a:o-- own-b:o-- other:o-f other-a:o-- dormant:--- | Convoy lost"},
      // objective_set_description
      {73, Acts::kOwn, {"Renamed"}, 1, true, description, "Renamed/Other"},
      {73, Acts::kNone, {"other", "Renamed"}, 1, true, description, "Own/Renamed"},
      {73, Acts::kNone, {"Renamed"}, 1, true, description, "Own/Other"},
      // objective_event and objective_event_timeout answer nothing.
      {71,
       Acts::kNone,
       {"ping"},
       0,
       false,
       [this]() {
         // Starting at callMark leaves out the "Event open" lines of the load. The five open
         // objectives answer, each parent before its children; the children have no description
         // and so print as unknown, and "dormant" prints nothing.
         std::string lines;
         for (const std::string& line : LinesStarting(callMark, "Event ")) lines += line + ";";
         return lines;
       },
       "Event ping: Own;Event ping: unknown objective;Event ping: unknown objective;"
       "Event ping: Other;Event ping: unknown objective;"},
      {72,
       Acts::kOwn,
       {"later", "2.5"},
       0,
       false,
       [this]() {
         // No tick runs between the call and this look, so the timer still holds its whole delay;
         // to_string writes 2.5 with six decimals.
         return engine->timers.empty() ? std::string("none")
                                       : std::string(engine->timers[0].eventName.GetText()) + " " +
                                             std::to_string(engine->timers[0].secondsLeft);
       },
       "later 2.500000"},
      // set_event_param: numbers as floats, anything else as text; one argument does nothing.
      {74,
       Acts::kNone,
       {"speed", "0.1"},
       1,
       true,
       [this]() {
         // 0.1 rounded to a float and widened again differs from the double 0.1, so equality here
         // shows that the value went through a float.
         return std::string(manager->GetNumber("speed") == static_cast<double>(0.1f) ? "float"
                                                                                     : "double");
       },
       "float"},
      {74,
       Acts::kOwn,
       {"who", "venn"},
       1,
       true,
       [this]() { return std::string(manager->GetText("who").GetText()); },
       "venn"},
      {74,
       Acts::kNone,
       {"alone"},
       0,
       false,
       [this]() { return std::string(manager->FindIndex("alone") < 0 ? "absent" : "set"); },
       "absent"},
  };
  for (const Case& c : cases) {
    std::string trace = "id " + std::to_string(c.id);
    for (const std::string& arg : c.args) trace += " '" + arg + "'";
    SCOPED_TRACE(trace + (c.acts == Acts::kOwn ? " from own" : " from none"));
    // The rows share one engine: a message or timer left by an earlier row would show up in
    // Messages() or as timers[0].
    engine->DestroyObjectives();
    engine->screenMessages.clear();
    engine->timers.clear();
    LoadMissionText("functions", kMission);
    // This step validates the loaded objectives and opens those marked open, so it has to come
    // before the state check and the mark.
    Tick();
    ASSERT_EQ(States(), kStart);
    callMark = Mark();
    // "own" is looked up again for each row, since DestroyObjectives dropped the one of the row
    // before.
    const ScriptValue result = Call(c.id, c.args, c.acts == Acts::kOwn ? Get("own") : nullptr);
    EXPECT_EQ(result.number, c.number);
    // truth tells an answer from none: a function that answers nothing leaves it 0, along with the
    // number.
    EXPECT_EQ(result.truth != 0, c.defined);
    EXPECT_EQ(c.seen(), c.expected);
  }
}

// Function 67 without arguments completes the children of the thread's own objective, so the child
// that completes shows which object was picked. Both calls leave the slot null; the table above
// covers the slot.
TEST_F(ObjectiveFunctionsTest, TheOwnObjectiveIsTheThreadsSlotElseItsStoreElseItsOwner) {
  LoadMissionText("functions", kMission);
  Tick();
  Objective* own = Get("own");
  Objective* other = Get("other");
  ScriptCall call;
  call.argumentCount = 0;
  const auto completeChildrenFor = [&](zObject* store, zObject* owner, zObject* slot) {
    ScriptThread thread(store, owner, nullptr);
    thread.SetObjective(slot);
    ScriptCallFrame frame(thread, call);
    GetScriptFunctionHandler(67)(frame);
  };
  completeChildrenFor(own, other, nullptr);  // the store before the owner
  EXPECT_TRUE(Get("own-a")->IsCompleted());
  EXPECT_FALSE(Get("other-a")->IsCompleted());
  // The manager is not an objective, so the search passes over the store and reaches the owner.
  completeChildrenFor(manager, other, nullptr);  // the owner last
  EXPECT_TRUE(Get("other-a")->IsCompleted());
}

TEST_F(ObjectiveFunctionsTest, AnObjectivesScriptCompletesItselfWithItsMessage) {
  Start(
      "type=objective\nname=launch\ndescription=Launch\nopen=1\n"
      "on_open=call objective_event_timeout(\"launch_check\", 0.1);\n"
      "on_launch_check=call objective_complete(\"Cleared for patrol\");\n");
  // Ten steps of 0.02 make 0.2 seconds, twice the timer's delay, so rounding in the sum cannot
  // keep the event from firing.
  for (int i = 0; i < 10; ++i) Tick(0.02f);
  EXPECT_TRUE(Get("launch")->IsCompleted());
  EXPECT_EQ(Messages(), "Cleared for patrol");
}

// "endgame" run by an objective's own script drops the objectives; the running one finishes its
// run (its next call still acts on it) and goes once no script runs.
TEST_F(ObjectiveFunctionsTest, EndgameFromAnObjectivesOwnScriptDropsItAfterTheRun) {
  // Set before Start, because the "open" script already runs inside it. Destroying the objectives
  // here happens in the middle of that script's run.
  engine->actionCallback = [this](std::int32_t action, std::int32_t, std::int32_t) {
    if (action == -10) engine->DestroyObjectives();
  };
  Start(
      "type=objective\nname=last\ndescription=Last\nopen=1\n"
      "on_open=call exec(\"endgame\"); call objective_complete(\"Game over\");\n");
  // The list is empty at once, yet the message below comes from the call after "endgame": the
  // objective left the list but lived on until its script ended.
  EXPECT_TRUE(engine->objectives.empty());
  EXPECT_EQ(Messages(), "Game over");
  EXPECT_FALSE(ScriptRunUnderWay());
  // Objects held back during a run are freed here, which needs every script run to be over, as the
  // line above checks.
  ReleaseObjectsAfterScriptRuns();
  EXPECT_EQ(ObjectsWaitingForScriptRuns(), 0);
  // One more step after the release, to show that the engine no longer reaches for the objective
  // or its thread.
  Tick();
}

}  // namespace
