// What the script layer needs of the layers above it (the Engine, world objects, crafts, the
// AI), filled in by those layers when they start. A hook left empty reads as "none": the
// constant gives 0, the object is not found, the action is not handed over.
#pragma once

#include <cstdint>

class zObject;

// How an AI action is handed to a craft's mind: queued, run now, or replacing the current one.
enum class AiHandOver : std::int32_t { kSubmit = 0, kExec = 1, kChange = 2 };

struct ScriptHooks {
  // The player's craft held by the script engine object (PLAYER_OBJECT); null when none.
  zObject* (*playerCraft)(zObject* engine) = nullptr;
  // A craft's wing-commander and current-target ids (WING_COMMANDER_OBJECT, TARGET_OBJECT).
  std::int32_t (*craftWingCommanderId)(zObject* craft) = nullptr;
  std::int32_t (*craftTargetId)(zObject* craft) = nullptr;
  // The global-variable store the owner's thread takes before each run, given the one it has:
  // an active world object's dimension, the world simulation for an objective; other owners
  // keep theirs (the hook answers current).
  zObject* (*ownerGlobalStore)(zObject* owner, zObject* current) = nullptr;
  // The world a script's calls act in: a world object's dimension, the Engine's current
  // dimension for an objective's scripts; null for other owners.
  zObject* (*ownerWorld)(zObject* owner) = nullptr;
  // A positive object id looked up in the owner's dimension (the owner itself when it is one,
  // else the Engine's current dimension), the pending-add queue included; null when absent.
  zObject* (*findObjectById)(zObject* owner, std::int32_t id) = nullptr;
  // A craft's AI mind (null when it has none), and the hand-over of an action to a mind,
  // which then owns it.
  zObject* (*craftMind)(zObject* craft) = nullptr;
  void (*giveActionToMind)(zObject* mind, zObject* action, AiHandOver how) = nullptr;
};

// The one hook table of the program (inline: the run loop and the dispatch read it every time).
inline ScriptHooks& GetScriptHooks() {
  static constinit ScriptHooks hooks;
  return hooks;
}
