#include "script/deferred_release.h"

#include <vector>

#include "object/zobject.h"

namespace {

std::vector<zObject*>& Waiting() {
  static auto* waiting = new std::vector<zObject*>();
  return *waiting;
}

}  // namespace

bool ScriptRunUnderWay() { return script_runs::gDepth > 0; }

int ObjectsWaitingForScriptRuns() { return static_cast<int>(Waiting().size()); }

void DeleteAfterScriptRuns(zObject* object) {
  if (!object) return;
  if (script_runs::gDepth == 0) {
    delete object;
    return;
  }
  Waiting().push_back(object);
}

void ReleaseObjectsAfterScriptRuns() {
  if (script_runs::gDepth > 0) return;
  // A deletion may hand over more objects (with no run under way they go at once).
  while (!Waiting().empty()) {
    std::vector<zObject*> batch;
    batch.swap(Waiting());
    for (zObject* object : batch) delete object;
  }
}
