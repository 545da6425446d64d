// Calls of built-in script functions in a world of the world-simulation fixture: a call made
// from a thread of a chosen owner and global-variable store, with its arguments as written, and
// the result compared by type, number, text and defined flag. The cockpit requests the calls
// make (Engine::PerformAction) are recorded.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "ai/affiliation_factories.h"
#include "mission/camera_script_functions.h"
#include "mission/starsystem_script_functions.h"
#include "mission/worldsim_script_functions.h"
#include "object/type_codes.h"
#include "script/call_dispatch.h"
#include "script/script_hooks.h"
#include "script/script_thread.h"
#include "tests/ai/world_sim_fixture.h"

// A script value as written in a call: a number or a text.
inline ScriptValue Num(double number) {
  ScriptValue value;
  value.number = number;
  return value;
}
inline ScriptValue Txt(const char* text) {
  ScriptValue value;
  value.type = ScriptValue::kText;
  value.text = text;
  return value;
}

// What a call answers: type (1 number, 2 text), number, text and the defined flag.
struct CallResult {
  std::int32_t type = 1;
  double number = 0.0;
  std::string text;
  bool defined = false;
  bool operator==(const CallResult&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const CallResult& r) {
  return out << "{type " << r.type << ", " << r.number << ", \"" << r.text << "\", "
             << (r.defined ? "defined" : "undefined") << "}";
}
inline const CallResult kNothing{};
inline CallResult Defined(double number) { return CallResult{1, number, "", true}; }

class WorldScriptCallTest : public WorldSimTest {
 protected:
  void SetUp() override {
    WorldSimTest::SetUp();
    if (IsSkipped()) return;
    // Handles resolve in the owner's world.
    RegisterAffiliationFactories(Factories());
    RegisterCameraScriptFunctions();
    RegisterStarSystemScriptFunctions();
    RegisterWorldSimScriptFunctions();
    engine->actionCallback = [this](std::int32_t action, std::int32_t, std::int32_t) {
      actions.push_back(action);
    };
  }
  void TearDown() override {
    GetScriptHooks() = ScriptHooks();
    WorldSimTest::TearDown();
  }

  // The call of the function with the arguments from a thread of the owner whose globals are
  // the store; the thread goes after the call.
  CallResult Call(std::int32_t id, std::initializer_list<ScriptValue> args, zObject* owner,
                  zObject* store) {
    ScriptCall call;
    call.functionId = id;
    call.argumentCount = static_cast<std::int32_t>(args.size());
    ScriptThread thread(store, owner, nullptr);
    ScriptCallFrame frame(thread, call);
    frame.owner = owner;
    frame.ownerCraft = owner && owner->GetTypeCode() == kTypeCraft ? owner : nullptr;
    if (owner && GetScriptHooks().ownerWorld) frame.world = GetScriptHooks().ownerWorld(owner);
    std::size_t i = 0;
    for (const ScriptValue& value : args) frame.args[i++] = value;
    ScriptFunctionHandler handler = GetScriptFunctionHandler(id);
    EXPECT_NE(handler, nullptr) << id;
    if (handler) handler(frame);
    return CallResult{frame.result.type, frame.result.number, frame.result.text.GetText(),
                      frame.result.truth != 0};
  }
  // The same from a script of the world itself (its owner and globals).
  CallResult WorldCall(std::int32_t id, std::initializer_list<ScriptValue> args) {
    return Call(id, args, world, world);
  }

  std::vector<std::int32_t> actions;
};
