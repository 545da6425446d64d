// An Engine on the null renderer over the test game folder with one active world, as the world
// and craft benchmarks build it; deleted in the reverse order.
#pragma once

#include "engine/core/engine.h"
#include "objects/object_settings.h"
#include "platform/fs/fs.h"
#include "platform/random/random.h"
#include "platform/render/inspect.h"
#include "platform/win/messagebox.h"
#include "platform/win/options.h"
#include "platform/win/process_memory.h"
#include "world/dimension.h"

class BenchWorldHost {
 public:
  // The game folder is the test folder unless another is given.
  BenchWorldHost(unsigned seed, int particles, const char* folder = OV_WORLD_DATA) {
    plat::KeepFreedMemory();  // as the game's main does
    plat::CurrentOptions() = plat::Options();
    plat::CurrentOptions().headless = true;
    plat::win::SetHeadless(true);
    plat::Srand(seed);
    plat::fs::SetCurrentDirectory(folder);
    engine = new Engine(1024, 768);
    gEngine = engine;
    engine->SetVideoMode(false, "bench");
    plat::render::MutableFrameLog(engine->renderer).capacity = 2;
    RegisterObjectSettings(engine);
    world = new Dimension("dimension-bench", "", particles);
    engine->SetActiveScene(world->GetWorldScene());
    world->Activate();
  }
  ~BenchWorldHost() {
    world->Clear();
    delete world;
    engine->ShutdownDevices();
    delete engine;
    gEngine = nullptr;
  }
  BenchWorldHost(const BenchWorldHost&) = delete;
  BenchWorldHost& operator=(const BenchWorldHost&) = delete;

  Engine* engine = nullptr;
  Dimension* world = nullptr;
};
