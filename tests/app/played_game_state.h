// What the tests that play the game in this process (game_driver.h) read of its state: the
// objectives by the descriptions the player sees, whether the hyperdrive list is open, and the
// console's problem lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cockpit/cockpit_state.h"
#include "craft/craft.h"
#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "mission/objective.h"
#include "tests/app/game_run.h"
#include "ui/widgets/ui_widget.h"

namespace played {

// The Engine's top-level objectives from `first` on and all their sub-objectives.
inline std::vector<Objective*> ObjectivesFrom(std::size_t first = 0) {
  std::vector<Objective*> found, pending;
  for (std::size_t i = first; i < gEngine->objectives.size(); ++i) {
    if (Objective* objective = AsObjective(gEngine->objectives[i])) pending.push_back(objective);
  }
  while (!pending.empty()) {
    Objective* objective = pending.back();
    pending.pop_back();
    found.push_back(objective);
    for (Objective* child : objective->GetSubObjectives()) pending.push_back(child);
  }
  return found;
}

// The objective of that description among the Engine's objectives and their sub-objectives;
// null when none has it.
inline Objective* FindObjective(const std::string& description) {
  for (Objective* objective : ObjectivesFrom()) {
    if (description == objective->GetDescription().GetText()) return objective;
  }
  return nullptr;
}

inline bool ObjectiveOpen(const std::string& description) {
  const Objective* objective = FindObjective(description);
  return objective && objective->IsOpen();
}

inline bool ObjectiveCompleted(const std::string& description) {
  const Objective* objective = FindObjective(description);
  return objective && objective->IsCompleted();
}

// The full name of the player craft's target; empty without one.
inline std::string PlayerTargetName() {
  Craft* player = AsCraftObject(gEngine->playerCraft);
  WorldObject* target = player ? player->GetTarget() : nullptr;
  return target ? target->GetFullName() : "";
}

inline bool HyperdriveListOpen() { return HyperdriveWindow && !HyperdriveWindow->IsDisabled(); }

// The lines the console holds that report a problem (game_run.h's ProblemLines).
inline std::vector<std::string> ConsoleProblemLines() {
  std::string text;
  const Console& console = *gEngine->console;
  for (std::int32_t i = 0; i < console.GetLineCount(); ++i) {
    text += std::string(console.GetLine(i).text.GetText()) + "\n";
  }
  return ProblemLines(text);
}

}  // namespace played
