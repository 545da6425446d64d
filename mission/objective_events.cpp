#include "mission/objective_events.h"

#include <algorithm>
#include <vector>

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
  // The objectives listed as it is sent: one that a handler adds (a mission loaded, maybe the
  // same again) waits for the next event, one that a handler takes off the list gets it no more.
  const std::vector<ObjectivePort*> listed = engine.objectives;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    ObjectivePort* port = listed[i];
    // Still in its place (the usual case), else looked for: a handler may have removed others.
    const bool stillListed = (i < engine.objectives.size() && engine.objectives[i] == port) ||
                             std::find(engine.objectives.begin(), engine.objectives.end(), port) !=
                                 engine.objectives.end();
    if (!stillListed) continue;
    Objective* objective = AsObjective(port);
    if (objective && objective->TakesEvents()) objective->FireEvent(name);
  }
}
