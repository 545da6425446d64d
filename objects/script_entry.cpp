/*
 * Builds a named script record whose thread, made only when both program and owner are given, is
 * deleted with it.
 */
#include "objects/script_entry.h"

#include "engine/core/engine.h"
#include "objects/object_settings.h"
#include "script/script_thread.h"

ScriptEntry::~ScriptEntry() { delete thread; }

std::unique_ptr<ScriptEntry> ScriptEntry::Create(const char* name, ScriptProgram* program,
                                                 zObject* owner) {
  auto entry = std::make_unique<ScriptEntry>();
  entry->name = name ? name : "";
  // Otherwise thread stays null, which the destructor's delete accepts.
  if (program && owner) entry->thread = new ScriptThread(ObjectEngine(), owner, program);
  return entry;
}
