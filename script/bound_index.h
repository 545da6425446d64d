// The owner's symbol index of a variable on the hot path of evaluation: the thread's binding in
// the common case, else bound now.
#pragma once

#include <cstdint>

#include "script/evaluate.h"
#include "script/script_thread.h"

inline std::int32_t ScriptBoundIndex(const ScriptVariable& variable, ScriptThread& thread,
                                     zObject& owner) {
  const std::int32_t index = thread.GetSlot(variable.slot);
  return index >= 0 ? index : ScriptVariableIndex(variable, thread, owner);
}
