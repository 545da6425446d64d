// One node of a mission's objective tree, read from an "objective" block: a name, the
// description the player sees, flags (open, completed, failed, optional), sub-objectives and
// scripts bound to named events ("on_" keys). Events reach an objective from the broadcast
// (objective_events.h) or from its parent; it passes them on to its open sub-objectives,
// completes itself when all its required ones are complete and runs the event's script.
//
// Its number symbols: "status" (0 open, 2 completed, -2 failed; absent before the first of
// these), "sub_completed" and "sub_failed" (the fractions of its sub-objectives).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/config_block.h"
#include "core/string.h"
#include "engine/ports/missions.h"
#include "object/type_codes.h"

class ScriptProgram;
class ScriptThread;
struct ScriptEntry;

class Objective : public ObjectivePort {
 public:
  // Reads the block's keys, links itself under the "parent" objective (one read before it),
  // binds the "on_" scripts and loads the general "script". The mission name is not used.
  Objective(ConfigBlock* block, const char* missionName);
  // Its sub-objectives, event scripts and threads go with it; its threads leave the Engine's
  // running-script list first.
  ~Objective() override;
  Objective(const Objective&) = delete;
  Objective& operator=(const Objective&) = delete;

  void SetDefaults();
  void AddSubObjective(Objective* child);
  // The first objective below this one (depth first, each child before its own children) with
  // the name; null when none.
  ObjectivePort* FindByName(const char* wanted) override;
  // Binds, replaces (a program) or removes (null) the script of an event.
  void SetEventScript(const char* event, ScriptProgram* program);

  // Passes the event down, updates "sub_completed"/"sub_failed", completes the objective when
  // all its required sub-objectives are complete, then runs the event's script.
  void FireEvent(const char* event);
  // Opens the objective once: "open" fires (passed down to its children marked open too), then
  // those children open with an "open" of their own.
  void Activate();
  // Completes (green message) or fails (red message) the objective once; an empty message
  // shows nothing. Completing opens "next".
  void Complete(const char* message);
  void Fail(const char* message);
  // Once: "Validate: " and the description on the console, the children validated, and a
  // top-level objective marked open is opened unless it has been opened already.
  void Validate() override;

  // Its mission's place in a chain of missions loaded as objectives open: 0 for one loaded from
  // outside any opening.
  void SetMissionDepth(int depth) { missionDepth_ = depth; }
  // While an objective opens (and its scripts run), one more than its mission's depth: the depth
  // of a mission loaded now. 0 while none opens.
  static int OpeningDepth();
  // The first objective of each load of a mission names the mission: the loads of a mission that
  // the game's objectives hold are counted by it (objectives leave only all together, as the
  // game ends). Empty on the others.
  void SetLoadOf(const char* mission) { loadOf_ = mission ? mission : ""; }
  const String& GetLoadOf() const { return loadOf_; }
  // On the first objective of a mission's first load held: a load of that mission was refused
  // (and said so) already.
  bool IsLoadRefused() const { return loadRefused_; }
  void SetLoadRefused() { loadRefused_ = true; }

  // Open, neither completed nor failed: it takes events.
  bool TakesEvents() const { return open_ && !completed_ && !failed_; }
  bool IsOpen() const { return open_; }
  bool IsCompleted() const { return completed_; }
  bool IsFailed() const { return failed_; }
  bool IsOptional() const { return optional_; }
  const String& GetDescription() const { return description_; }
  void SetDescription(const char* text) { description_ = text ? text : ""; }
  const String& GetNext() const { return next_; }
  Objective* GetParentObjective() const { return parent_; }
  const std::vector<Objective*>& GetSubObjectives() const { return subObjectives_; }
  // The thread of an event's script (null when the event has none).
  ScriptThread* GetEventThread(const char* event) const;
  // The thread of the general "script" (kept, not run).
  ScriptThread* GetScriptThread() const { return scriptThread_; }

 private:
  ScriptEntry* FindEntry(const char* event) const;
  // Runs the script of the event from its start; one that waits goes on from the Engine's
  // running-script list.
  void RunEventScript(const char* event);
  // Fires "aware" once for each awareness the crafts of the current star system already have.
  void ReplayAwareness();
  // Opens the "next" objective: a sub-objective of the parent first, then any.
  void OpenNext();
  void LoadGeneralScript(const char* text);

  ScriptThread* scriptThread_ = nullptr;   // owned
  std::vector<Objective*> subObjectives_;  // owned
  String description_;
  Objective* parent_ = nullptr;
  String next_;
  std::vector<std::unique_ptr<ScriptEntry>> eventScripts_;
  std::vector<std::unique_ptr<ScriptProgram>> programs_;  // the "on_" scripts, kept while bound
  bool open_ = false;
  bool completed_ = false;
  bool failed_ = false;
  bool optional_ = false;
  bool validated_ = false;
  bool activated_ = false;  // opened since it was loaded
  int missionDepth_ = 0;
  String loadOf_;
  bool loadRefused_ = false;
};

// The objective behind a port (type code 8001), or null.
inline Objective* AsObjective(zObject* object) {
  return object && object->GetTypeCode() == kTypeObjective ? static_cast<Objective*>(object)
                                                           : nullptr;
}
