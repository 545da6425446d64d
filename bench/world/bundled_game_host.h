// The benchmarks' host of the bundled game folder: crafts buildable, the console not redrawn per
// line (as in the running game).
#pragma once

#include "bench/bench_world_host.h"
#include "craft/craft_factories.h"
#include "engine/console/console.h"
#include "engine/ports/factories.h"

class BundledGameHost : public BenchWorldHost {
 public:
  BundledGameHost() : BenchWorldHost(7, 200) {
    RegisterCraftFactories(Factories());
    engine->console->liveRedraw = false;
  }
};
