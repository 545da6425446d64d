// The maps over the bundled game's galaxy: the test world stands for the proving ground (so the
// system map finds its star system), bodies and crafts placed at known positions, the maps made
// as the HUD makes them on a game screen, their markings recorded, and frames drawn into the
// map's scene as the main loop's map state draws them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/affiliation_factories.h"
#include "cockpit/maps/map_labels.h"
#include "cockpit/maps/star_map.h"
#include "cockpit/maps/system_map.h"
#include "craft/craft_factories.h"
#include "platform/render/inspect.h"
#include "tests/cockpit/cockpit_demo_fixture.h"
#include "ui/link/presentation_factories.h"
#include "world/galaxy.h"
#include "world/star_system.h"
#include "world/world_factories.h"

// A planet-like body: flagged as a planet and answering as one.
class MapBody : public Ball {
 public:
  MapBody(const char* name, float radius) : Ball(name, radius) { isPlanet = 1; }
  bool IsPlanet() const override { return true; }
};

// The markings the maps asked for, in order.
inline std::vector<MapLabel>& RecordedLabels() {
  static std::vector<MapLabel> labels;
  return labels;
}

class MapTest : public CockpitDemoTest {
 protected:
  void SetUp() override {
    CockpitDemoTest::SetUp();
    RegisterCraftFactories(Factories());
    RegisterAffiliationFactories(Factories());
    ResetAffiliations(*engine);
    engine->galaxy = CreateGalaxy();
    RegisterPresentationFactories(Factories());
    engine->ExecuteConsoleCommand("process(fonts.ini)");
    world->SetName("provingground");
    gameScreen = engine->CreateScreen("game");
    engine->SelectScreen(gameScreen);
    RecordedLabels().clear();
    SetMapLabelDrawer([](const MapLabel& label) { RecordedLabels().push_back(label); });
  }

  void TearDown() override {
    SetMapLabelDrawer(nullptr);
    RecordedLabels().clear();
    engine->activeScene = nullptr;
    // Losing the focus realigns the maps, which rebuild over the galaxy.
    engine->SetFocus(nullptr);
    delete engine->galaxy;
    engine->galaxy = nullptr;
    DeleteWorlds();
    CockpitDemoTest::TearDown();
  }

  // A body of the world: a planet or a navigable place, at x, 0, z.
  Ball* Body(const char* name, double x, double z, float radius, bool planet = true) {
    Ball* body = planet ? new MapBody(name, radius) : new Ball(name, radius);
    body->SetFullName(name);
    if (!planet) body->SetNavigable(true);
    body->SetPosition(Position::FromDoubles(x, 0, z));
    body->JoinDimension(world);
    return body;
  }

  SystemMap* MakeSystemMap() {
    auto* map = new SystemMap(engine);
    engine->SetActiveScene(map->GetScene());
    return map;
  }
  StarMap* MakeStarMap() {
    auto* map = new StarMap(engine);
    engine->SetActiveScene(map->GetScene());
    return map;
  }

  // One frame of the map as the map state draws it; the presented frame.
  const plat::render::Frame* Frame(ZoomableMap& map, float seconds = 0.02f) {
    engine->frameSeconds = seconds;
    RecordedLabels().clear();
    map.DrawContents(seconds * 1000.0f);
    map.EndFrame();
    return plat::render::LastFrame(engine->renderer);
  }

  // The mouse at a screen point, as the widgets read it.
  void MouseAt(float x, float y) { engine->mousePosition = Vector2D(x, y); }
  void Button(int code, bool down) { engine->keyStates[code] = down ? 1 : 0; }

  // The labels (with a font) and the corners (with an image) of the last frame.
  std::vector<std::string> LabelNames() const {
    std::vector<std::string> names;
    for (const MapLabel& label : RecordedLabels()) {
      if (label.font) names.emplace_back(label.object->GetName());
    }
    return names;
  }

  std::int32_t gameScreen = -1;
};
