// What the built-in script functions share: their arguments as integers, floats and texts, the
// result forms of the function tables and the read of a script variable from a symbol table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "script/call_dispatch.h"
#include "script/evaluate.h"

class SymbolTable;

namespace script_call {

inline std::int32_t IntArg(const ScriptCallFrame& frame, int index) {
  return ScriptNumberToInt(frame.args[index].number);
}
inline float FloatArg(const ScriptCallFrame& frame, int index) {
  return static_cast<float>(frame.args[index].number);
}
inline const char* TextArg(const ScriptCallFrame& frame, int index) {
  return frame.args[index].text.GetText();
}
// Whether the call wrote at least that many arguments.
inline bool HasArgs(const ScriptCallFrame& frame, std::int32_t count) {
  return frame.call.argumentCount >= count;
}

// A found object or a successful lookup: the number with the defined flag.
inline void SetDefined(ScriptValue& result, double number) {
  result.number = number;
  result.truth = 1;
}
// A measured value: the number, defined when it is above 0.
inline void SetDefinedIfPositive(ScriptValue& result, double number) {
  result.number = number;
  result.truth = number > 0.0 ? 1 : 0;
}
inline void SetText(ScriptValue& result, const char* text) {
  result.type = ScriptValue::kText;
  result.text = text ? text : "";
}

// The value of the symbol of that name: a number symbol as a number, a text symbol as a text
// with its reading as a number; a missing name leaves the result alone. The defined flag is
// not touched.
void ReadSymbol(ScriptValue& result, const SymbolTable& table, const char* name);
// One row of a family's table of functions.
struct FunctionEntry {
  std::int32_t id;
  ScriptFunctionHandler handler;
};
template <std::size_t N>
void RegisterFunctions(const FunctionEntry (&table)[N]) {
  for (const FunctionEntry& entry : table) SetScriptFunctionHandler(entry.id, entry.handler);
}

// Sets the symbol by the value's type: a number as a number, anything else as its text.
void WriteSymbol(SymbolTable& table, const char* name, const ScriptValue& value);

}  // namespace script_call
