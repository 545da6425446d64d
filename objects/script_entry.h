// A named script record of the mission objectives: the name, a number and the script thread
// that runs the script for its owner.
#pragma once

#include <cstdint>
#include <memory>

#include "core/string.h"

class ScriptProgram;
class ScriptThread;
class zObject;

struct ScriptEntry {
  ~ScriptEntry();

  // With a program and an owner, the thread runs it with the Engine's global variables.
  static std::unique_ptr<ScriptEntry> Create(const char* name, ScriptProgram* program,
                                             zObject* owner);

  String name;
  std::int32_t number = 0;
  ScriptThread* thread = nullptr;  // owned
};
