// The Objectives window as the campaign goes on: the objectives of a finished mission stay
// listed, and the next mission's objectives still to do show inside the window.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "cockpit/cockpit_state.h"
#include "cockpit/hud/objectives_list.h"
#include "engine/core/engine.h"
#include "mission/objective.h"
#include "tests/app/game_driver.h"
#include "tests/app/played_game_state.h"
#include "tests/app/played_keys.h"
#include "tests/support/test_paths.h"
#include "ui/widgets/text_window.h"

namespace objectives_window_play {

using played::keys::kSecond;

// Neither it nor an objective above it is finished.
bool StillToDo(const Objective& objective) {
  for (const Objective* o = &objective; o; o = o->GetParentObjective()) {
    if (!o->IsOpen() || o->IsCompleted() || o->IsFailed()) return false;
  }
  return true;
}

// The objectives still to do of the Engine's top-level objectives from `first` on, with their
// sub-objectives.
std::vector<const Objective*> ObjectivesToDo(std::size_t first) {
  std::vector<const Objective*> found;
  for (const Objective* objective : played::ObjectivesFrom(first)) {
    if (StillToDo(*objective)) found.push_back(objective);
  }
  return found;
}

// A required objective still to do whose required steps are all done: the next one the player
// finishes (null while the mission's scripts have yet to open one). Optional steps are left open,
// as a player in a hurry leaves them.
Objective* NextToFinish() {
  std::vector<Objective*> pending;
  for (ObjectivePort* port : gEngine->objectives) {
    if (Objective* objective = AsObjective(port)) pending.push_back(objective);
  }
  while (!pending.empty()) {
    Objective* objective = pending.back();
    pending.pop_back();
    if (!objective->TakesEvents() || objective->IsOptional()) continue;
    bool stepsDone = true;
    for (Objective* child : objective->GetSubObjectives()) {
      if (child->IsOptional()) continue;
      stepsDone = stepsDone && child->IsCompleted();
      pending.push_back(child);
    }
    if (stepsDone) return objective;
  }
  return nullptr;
}

// The list's line showing the objective; null when none does.
TextWindow* LineOf(const Objective& objective) {
  for (TextWindow* line : HudObjectivesList->GetLines()) {
    if (std::string(objective.GetDescription().GetText()) == line->text.GetText()) return line;
  }
  return nullptr;
}

// From the main menu: the campaign started, the patrol finished step by step (its optional steps
// left open), the escort loaded and the Objectives window opened. `patrolObjectives` is the
// number of the Engine's objectives before the escort's.
void FinishThePatrolAndOpenTheObjectives(played::GameDriver& game, std::size_t& patrolObjectives) {
  ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
  ASSERT_TRUE(game.StartCampaign("demo"));
  game.RunFor(2 * kSecond);
  patrolObjectives = gEngine->objectives.size();
  for (int second = 0;
       second < 120 && !played::ObjectiveCompleted("Return to the carrier Vigilant"); ++second) {
    if (Objective* next = NextToFinish()) next->Complete("");
    game.RunFor(kSecond);
  }
  ASSERT_TRUE(played::ObjectiveCompleted("Return to the carrier Vigilant"));
  ASSERT_TRUE(
      game.RunUntil([&] { return gEngine->objectives.size() > patrolObjectives; }, 30 * kSecond))
      << "the escort did not load";
  game.RunFor(3 * kSecond);
  ASSERT_TRUE(game.ClickStyled("button-fp-objectives"));
  game.RunFor(kSecond);
}

// After the patrol, the Objectives window shows every objective of the escort still to do
// between its caption strip and its bottom edge.
TEST(ObjectivesWindowPlay, AfterThePatrolTheEscortsObjectivesShowInTheWindow) {
  played::GameDriver game(testpaths::GameDir());
  std::size_t patrolObjectives = 0;
  ASSERT_NO_FATAL_FAILURE(FinishThePatrolAndOpenTheObjectives(game, patrolObjectives));

  ASSERT_NE(HudObjectivesList, nullptr);
  UIWidget& window = *HudObjectivesList->ParentWidget();
  const std::int32_t top = window.GetScreenY() + static_cast<std::int32_t>(window.marginTop);
  const std::int32_t bottom = window.GetScreenY() + window.height;
  const std::vector<const Objective*> toDo = ObjectivesToDo(patrolObjectives);
  ASSERT_FALSE(toDo.empty());
  for (const Objective* objective : toDo) {
    SCOPED_TRACE(objective->GetDescription().GetText());
    TextWindow* line = LineOf(*objective);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->visible);
    const std::int32_t lineTop = line->GetScreenY();
    EXPECT_GE(lineTop, top);
    EXPECT_LT(lineTop + line->GetDrawnHeight(), bottom);
  }
  EXPECT_EQ(played::ConsoleProblemLines(), std::vector<std::string>());
}

}  // namespace objectives_window_play
