// One frame of the system map over a world of 2,000 objects, 200 of them marked (planets with
// orbit rings and navigable places) and the rest crafts that the player's craft detects, in the
// tactical view: the milliseconds of the map's drawing and the frame's presentation on the null
// renderer.
#include <benchmark/benchmark.h>

#include <random>

#include "bench/world/bundled_game_host.h"
#include "cockpit/maps/system_map.h"
#include "craft/craft.h"
#include "platform/render/halcyx3d.h"
#include "ui/link/presentation_factories.h"
#include "world/galaxy.h"
#include "world/world_factories.h"

namespace {

class SystemMapHost : public BundledGameHost {
 public:
  SystemMapHost(int objects, int marked) {
    RegisterPresentationFactories(Factories());
    engine->ExecuteConsoleCommand("process(fonts.ini)");
    engine->ExecuteConsoleCommand("process(interface.ini)");
    for (const char* name : {"target-corner", "default-scanner-icon"}) {
      if (!engine->FindMaterial(name)) engine->renderer->CreateMaterial(name);
    }
    engine->galaxy = CreateGalaxy();
    world->SetName("provingground");
    std::mt19937 random(5);
    std::uniform_real_distribution<double> place(-2.0e6, 2.0e6);
    for (int i = 0; i < marked; ++i) {
      auto* body = new WorldObject();
      if (i % 2 == 0) {
        body->isPlanet = 1;
      } else {
        body->SetNavigable(true);
      }
      body->SetPosition(Position::FromDoubles(place(random), 0.0, place(random)));
      body->JoinDimension(world);
    }
    player = new Craft("player", "config=crafts.fighter", nullptr);
    player->JoinDimension(world);
    player->visualRange = 1.0e8f;
    engine->SetFocus(player);
    for (int i = marked + 1; i < objects; ++i) {
      auto* craft = new Craft("", "config=crafts.fighter", nullptr);
      craft->SetPosition(Position::FromDoubles(place(random) * 0.1, 0.0, place(random) * 0.1));
      craft->JoinDimension(world);
    }
    map = new SystemMap(engine);
    engine->SetActiveScene(map->GetScene());
    map->SetCenterObject(world);
    map->SetView(3, -3.0f, player->GetPosition(), 0.01f, player);
    engine->frameSeconds = 0.02f;
    engine->mousePosition = Vector2D(300.0f, 200.0f);
    for (int i = 0; i < 3; ++i) Frame();
  }
  ~SystemMapHost() {
    engine->SetFocus(nullptr);
    delete engine->galaxy;
    engine->galaxy = nullptr;
    // The star systems the galaxy made go too (their materials are this renderer's).
    DeleteWorlds();
  }

  void Frame() {
    map->DrawContents(20.0f);
    map->EndFrame();
  }

  Craft* player = nullptr;
  SystemMap* map = nullptr;  // a window of the Engine's screen, deleted with it
};

void BM_SystemMapFrame(benchmark::State& state) {
  SystemMapHost host(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) host.Frame();
  state.SetLabel("objects, marked; tactical view, every craft detected");
}
BENCHMARK(BM_SystemMapFrame)->Args({2000, 200})->Unit(benchmark::kMillisecond);

}  // namespace
