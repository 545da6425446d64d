// The built-in functions that script threads themselves depend on: "wait" (17), "close" (38),
// "exit" (52), the call of a script's own function (43) and the hand-over of AI actions
// ("ai_submit_action" 20, "ai_exec_action" 21, "ai_change_action" 22).
#pragma once

#include <cstdint>
#include <functional>

#include "script/call_dispatch.h"

// Hands each of these behaviours with its id to register.
void RegisterThreadFunctions(
    const std::function<void(std::int32_t, ScriptFunctionHandler)>& registerHandler);

// The behaviour registered for a call of one of the script's own functions (43).
void CallUserFunction(ScriptCallFrame& frame);
// Its work: runs the script's own function number `index`; true when it ended normally, with
// what it returned in ScriptReturnRegister (false: the call gives the default value).
bool RunUserFunction(ScriptThread& thread, std::int32_t index);
