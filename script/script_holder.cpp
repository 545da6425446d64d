#include "script/script_holder.h"

#include <optional>
#include <utility>
#include <vector>

#include "core/config_file.h"
#include "core/data_place.h"
#include "script/parse_statement.h"

namespace {

// Every holder made, kept until the end of the run.
std::vector<std::unique_ptr<ScriptHolder>>& Holders() {
  static std::vector<std::unique_ptr<ScriptHolder>> holders;
  return holders;
}

}  // namespace

ScriptHolder::ScriptHolder(const char* name, std::unique_ptr<ScriptProgram> script)
    : zObject(name, ""), script_(std::move(script)) {
  typeCode = kTypeScriptHolder;
}

String ScriptHolderKey(const char* name) { return String("zs-") + name; }

ScriptHolder* CompileScriptHolder(const char* key, const char* name, const char* text) {
  const bool fromFile = !text || !text[0];
  const String source = fromFile ? GetScript(name) : String(text);
  if (source.GetLength() == 0) return nullptr;
  auto program = std::make_unique<ScriptProgram>();
  // A script of a file of its own is reported as written there.
  std::optional<DataPlace> place;
  if (fromFile) place.emplace(DottedName{name}, nullptr);
  ParseScript(program.get(), name, source.GetText());
  Holders().push_back(std::make_unique<ScriptHolder>(key, std::move(program)));
  return Holders().back().get();
}

ScriptProgram* ScriptOfEntry(zObject* entry) {
  return entry && entry->typeCode == kTypeScriptHolder
             ? static_cast<ScriptHolder*>(entry)->GetScript()
             : nullptr;
}
