// The script function library in the affiliation world of the AI tests: blue against red, the
// blue side's craft at the origin, every family registered, and one call of a function made as
// the dispatcher makes it (its context from the calling thread's owner) with chosen arguments.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "mission/affiliation_script_functions.h"
#include "mission/console_script_functions.h"
#include "mission/craft_script_functions.h"
#include "mission/object_script_functions.h"
#include "mission/sound_control_script_functions.h"
#include "mission/variable_script_functions.h"
#include "script/call_dispatch.h"
#include "tests/ai/ai_mind_fixture.h"

// An argument as the evaluator hands it over.
inline ScriptValue Num(double number, bool defined = false) {
  ScriptValue value;
  value.number = number;
  value.truth = defined ? 1 : 0;
  return value;
}
inline ScriptValue Text(const char* text) {
  ScriptValue value;
  value.type = ScriptValue::kText;
  value.text = text;
  return value;
}

// What a row expects of a result: its type, number, text and defined flag.
struct Expected {
  std::int32_t type;
  double number;
  std::string text;
  bool defined;
};

class ScriptLibraryTest : public AIMindTest {
 protected:
  void SetUp() override {
    AIMindTest::SetUp();
    RegisterConsoleScriptFunctions();
    RegisterObjectScriptFunctions();
    RegisterAffiliationScriptFunctions();
    RegisterCraftScriptFunctions();
    RegisterVariableScriptFunctions();
    RegisterSoundControlScriptFunctions();
    blue = Side("blue");
    red = Side("red");
    blue->SetEnemy(red);
    red->SetEnemy(blue);
    lead = Member(blue, "crafts.talker", 0);
  }

  // One call of the function by a thread of the owner (null: none) with that global store.
  ScriptValue Call(std::int32_t id, zObject* owner, std::initializer_list<ScriptValue> args,
                   zObject* store = nullptr) {
    ScriptThread thread(store, owner, nullptr);
    ScriptCall call;
    call.functionId = id;
    call.argumentCount = static_cast<std::int32_t>(args.size());
    ScriptCallFrame frame(thread, call);
    int i = 0;
    for (const ScriptValue& arg : args) frame.args[i++] = arg;
    SetCallContext(frame);
    GetScriptFunctionHandler(id)(frame);
    openCount = thread.GetOpenCount();
    openedCount = thread.GetOpenedCount();
    return frame.result;
  }

  static void ExpectResult(const ScriptValue& result, const Expected& expected,
                           const std::string& label) {
    EXPECT_EQ(result.type, expected.type) << label;
    EXPECT_DOUBLE_EQ(result.number, expected.number) << label;
    EXPECT_EQ(std::string(result.text.GetText()), expected.text) << label;
    EXPECT_EQ(result.truth != 0, expected.defined) << label;
  }

  // Rows of one family: a case, its call, the result it gives and the effect seen afterwards.
  struct Row {
    const char* what;
    std::function<ScriptValue()> call;
    Expected expected;
    std::function<bool()> effect = [] { return true; };
  };
  void RunRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
      ExpectResult(row.call(), row.expected, row.what);
      EXPECT_TRUE(row.effect()) << row.what << ": effect";
    }
  }

  static constexpr Expected kNothing{1, 0.0, "", false};

  Affiliation* blue = nullptr;
  Affiliation* red = nullptr;
  Craft* lead = nullptr;
  std::int32_t openCount = 0;
  std::int32_t openedCount = 0;
};
