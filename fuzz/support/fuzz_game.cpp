#include "fuzz/support/fuzz_game.h"

#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "engine/ports/factories.h"
#include "fuzz/support/fuzz_files.h"
#include "ui/link/presentation_factories.h"

namespace fuzz {

Engine& GameEngine() {
  static const bool registered = [] {
    GameFolder();
    RegisterPresentationFactories(Factories());
    return true;
  }();
  (void)registered;
  // The "exit" command deletes the Engine before it ends the game: the next input gets a new one.
  if (!gEngine) {
    gEngine = new Engine(1024, 768);
    gEngine->SetVideoMode(false, "fuzz");
    gEngine->console->liveRedraw = false;
    gEngine->console->loading = false;
  }
  return *gEngine;
}

void ResetGameEngine() {
  if (!gEngine) return;
  gEngine->ShutdownDevices();
  delete gEngine;
  gEngine = nullptr;
}

}  // namespace fuzz
