/*
 * Carries values between script calls and symbol tables, choosing the number or the text form by
 * the type on the side that is read.
 */
#include "mission/script_call_values.h"

#include "core/text_number.h"
#include "object/symbol_table.h"

namespace script_call {

void ReadSymbol(ScriptValue& result, const SymbolTable& table, const char* name) {
  const std::int32_t index = table.FindIndex(name);
  if (index < 0) return;
  if (table.GetTypeAt(index) == ScriptValue::kNumber) {
    result.type = ScriptValue::kNumber;
    // The result's text keeps what it held before.
    result.number = table.GetNumberAt(index);
    return;
  }
  result.type = ScriptValue::kText;
  result.text = table.GetTextAt(index).GetText();
  // Parses the copy stored just above, so the text must be assigned first.
  result.number = TextToFloat(result.text.GetText());
}

void WriteSymbol(SymbolTable& table, const char* name, const ScriptValue& value) {
  if (value.type == ScriptValue::kNumber) {
    table.SetNumberOrAdd(name, value.number);
  } else {
    table.SetTextOrAdd(name, value.text.GetText());
  }
}

}  // namespace script_call
