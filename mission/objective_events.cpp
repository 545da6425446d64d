#include "mission/objective_events.h"

#include "engine/core/engine.h"
#include "mission/objective.h"

void BroadcastObjectiveEvent(Engine& engine, const char* event) {
  for (std::size_t i = 0; i < engine.objectives.size(); ++i) {
    Objective* objective = AsObjective(engine.objectives[i]);
    if (objective && objective->TakesEvents()) objective->FireEvent(event ? event : "");
  }
}
