#include "mission/variable_script_functions.h"

#include <cmath>
#include <cstdint>

#include "core/config_block.h"
#include "core/text_number.h"
#include "mission/script_call_values.h"
#include "object/zobject.h"
#include "platform/random/random.h"
#include "script/script_thread.h"

namespace variable_script {

using script_call::HasArgs;
using script_call::IntArg;
using script_call::SetDefined;
using script_call::TextArg;

// The defined flag stays clear.
void Floor(ScriptCallFrame& frame) {
  if (HasArgs(frame, 1)) frame.result.number = std::floor(frame.args[0].number);
}

// From 0 to the argument, both included.
void Random(ScriptCallFrame& frame) {
  const double draw = plat::Rand();
  SetDefined(frame.result, draw / static_cast<double>(plat::RAND_MAX_15) * frame.args[0].number);
}

// The value of the key in the owner's own block (while the owner still holds it), else in the
// first "head" block of its configuration that has it; null when none.
const String* ConfigValue(zObject& owner, const char* key) {
  if (ConfigBlock* own = owner.GetConfig()) {
    if (const String* value = own->FindByName(key)) return value;
  }
  NamedList<ConfigBlock>* blocks = owner.configBlocks;
  if (!blocks) return nullptr;
  for (blocks->Rewind(); !blocks->IsAtEnd(); blocks->Advance()) {
    ConfigBlock* block = blocks->GetCurrent();
    if (!block || GetBlockType(block) != "head") continue;
    if (const String* value = block->FindByName(key)) return value;
  }
  return nullptr;
}

// A value that reads as a number other than 0 is a number (defined when above 0); any other is
// a text (defined when not empty).
void IniGet(ScriptCallFrame& frame) {
  if (!frame.owner) return;
  const String* value = ConfigValue(*frame.owner, TextArg(frame, 0));
  if (!value) return;
  ScriptValue& result = frame.result;
  result.text = value->GetText();
  result.number = TextToFloat(value->GetText());
  if (result.number != 0.0) {
    result.type = ScriptValue::kNumber;
    result.truth = result.number > 0.0 ? 1 : 0;
  } else {
    result.type = ScriptValue::kText;
    result.truth = value->GetLength() > 0 ? 1 : 0;
  }
}

void SetLocal(ScriptCallFrame& frame) {
  if (!frame.owner) return;
  zObject* object = frame.thread.ResolveObject(IntArg(frame, 0));
  if (!object) return;
  script_call::WriteSymbol(*object, TextArg(frame, 1), frame.args[2]);
  SetDefined(frame.result, 1.0);
}

void GetLocal(ScriptCallFrame& frame) {
  if (!frame.owner) return;
  if (zObject* object = frame.thread.ResolveObject(IntArg(frame, 0))) {
    script_call::ReadSymbol(frame.result, *object, TextArg(frame, 1));
  }
}

constexpr script_call::FunctionEntry kFunctions[] = {
    {1, Floor}, {18, Random}, {42, IniGet}, {55, SetLocal}, {56, GetLocal},
};

}  // namespace variable_script

void RegisterVariableScriptFunctions() {
  script_call::RegisterFunctions(variable_script::kFunctions);
}
