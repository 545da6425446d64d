// The arguments of a built-in script call as the functions take them: numbers truncated to
// integers or narrowed to floats, texts (empty when unset), and the defined results.
#pragma once

#include <cstdint>

#include "script/call_dispatch.h"
#include "script/evaluate.h"

inline std::int32_t IntArg(const ScriptCallFrame& frame, int index) {
  return ScriptNumberToInt(frame.args[index].number);
}

inline float FloatArg(const ScriptCallFrame& frame, int index) {
  return static_cast<float>(frame.args[index].number);
}

inline const char* TextArg(const ScriptCallFrame& frame, int index) {
  return frame.args[index].text.GetText();
}

// A found object's id (or another number) as the defined result.
inline void SetDefinedNumber(ScriptCallFrame& frame, double number) {
  frame.result.number = number;
  frame.result.truth = 1;
}
