#include "fuzz/support/fuzz_game.h"

#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "engine/ports/factories.h"
#include "fuzz/support/fuzz_files.h"
#include "ui/link/presentation_factories.h"

namespace fuzz {

Engine& GameEngine() {
  static Engine* engine = [] {
    GameFolder();
    RegisterPresentationFactories(Factories());
    auto* e = new Engine(1024, 768);
    gEngine = e;
    e->SetVideoMode(false, "fuzz");
    e->console->liveRedraw = false;
    e->console->loading = false;
    return e;
  }();
  return *engine;
}

}  // namespace fuzz
