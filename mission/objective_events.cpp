#include "mission/objective_events.h"

#include "engine/console/nesting_depth.h"
#include "engine/core/engine.h"
#include "mission/objective.h"

namespace {

// Event scripts may send events, also the one they handle: the sends nest at most this deep.
constexpr int kMaxEventDepth = 16;
int gEventDepth = 0;

}  // namespace

void BroadcastObjectiveEvent(Engine& engine, const char* event) {
  const char* name = event ? event : "";
  if (gEventDepth >= kMaxEventDepth) {
    engine.PrintError(NestingLimitMessage(String("Event '") + name + "'", "sent",
                                          "objective events", kMaxEventDepth)
                          .GetText());
    return;
  }
  const NestingDepth depth(gEventDepth);
  for (std::size_t i = 0; i < engine.objectives.size(); ++i) {
    Objective* objective = AsObjective(engine.objectives[i]);
    if (objective && objective->TakesEvents()) objective->FireEvent(name);
  }
}
