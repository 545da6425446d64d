// The map view base: its scene and screen, and the projection both maps share.
#include <cmath>

#include "tests/cockpit/maps/map_fixture.h"

namespace {

// A map whose view state a test sets directly.
class ProbeMap : public SystemMap {
 public:
  using SystemMap::SystemMap;
  void SetProjection(const Position& centre, const Vector& horizontal, const Vector& vertical,
                     float zoom, const Vector2D& origin) {
    centre_ = centre;
    horizontal_ = horizontal;
    vertical_ = vertical;
    zoom_ = zoom;
    origin_ = origin;
  }
};

class ProbeStarMap : public StarMap {
 public:
  using StarMap::StarMap;
  void SetProjection(const Position& centre, float zoom, const Vector2D& origin) {
    centre_ = centre;
    zoom_ = zoom;
    origin_ = origin;
  }
};

using MapViewTest = MapTest;

TEST_F(MapViewTest, EachMapMakesAScreenNamedFscAndJoinsTheCurrentScreenHidden) {
  const std::int32_t screens = static_cast<std::int32_t>(engine->screens.size());
  SystemMap* system = MakeSystemMap();
  StarMap* star = MakeStarMap();
  EXPECT_EQ(engine->GetCurrentScreen(), gameScreen);
  EXPECT_EQ(system->GetScreenIndex(), screens);
  EXPECT_EQ(star->GetScreenIndex(), screens + 1);
  EXPECT_STREQ(engine->screens[system->GetScreenIndex()]->name.GetText(), "fsc");
  EXPECT_STREQ(engine->screens[star->GetScreenIndex()]->name.GetText(), "fsc");
  EXPECT_NE(system->GetScene(), star->GetScene());
  // Both stand on the game screen, invisible and disabled; their own screens are empty.
  EXPECT_EQ(engine->windows, (std::vector<UIWidgetPort*>{system, star}));
  for (MapView* map : {static_cast<MapView*>(system), static_cast<MapView*>(star)}) {
    EXPECT_FALSE(map->IsVisible());
    EXPECT_TRUE(map->IsDisabled());
    EXPECT_FALSE(map->IsInteractive());
    EXPECT_TRUE(engine->screens[map->GetScreenIndex()]->windows.empty());
  }
}

TEST_F(MapViewTest, TheBaseDrawsTheSceneWhateverTheFrameTime) {
  SystemMap* map = MakeSystemMap();
  for (float milliseconds : {0.0f, 1000.0f}) {
    map->MapView::DrawContents(milliseconds);
    map->EndFrame();
    const plat::render::Frame* frame = plat::render::LastFrame(engine->renderer);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->passes.size(), 1u);
    EXPECT_EQ(frame->passes[0].scene, map->GetScene());
    EXPECT_TRUE(frame->items.empty());
  }
}

TEST_F(MapViewTest, ProjectionPlacesPositionsAroundTheViewCentre) {
  auto* map = new ProbeMap(engine);
  struct Case {
    const char* name;
    Position position;
    Vector2D expected;
  };
  const Position centre = Position::FromDoubles(50000, 7, -20);
  const Case cases[] = {
      {"the centre maps to the origin", centre, {512, 384}},
      // x decreases as the position's x grows (centre minus position).
      {"100 units further along x", Position::FromDoubles(50100, 7, -20), {412, 384}},
      {"100 units further along y", Position::FromDoubles(50000, 107, -20), {512, 284}},
      // Whole cells count 10000 units each: 3 cells and 2500.0 read 32500.
      {"cells and offset",
       Position{PositionAxis::FromCells(8, 2500.0), centre.y, centre.z},
       {512 - 32500, 384}},
  };
  map->SetProjection(centre, Vector(1, 0, 0), Vector(0, 1, 0), 1.0f, Vector2D(512, 384));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector2D p = map->ProjectToMap(c.position);
    EXPECT_FLOAT_EQ(p.x, c.expected.x);
    EXPECT_FLOAT_EQ(p.y, c.expected.y);
  }
  // Any zoom and any axes keep the centre on the origin.
  map->SetProjection(centre, Vector(0.3f, 0.4f, 0), Vector(0, 0, -1), 123.0f, Vector2D(1, 2));
  const Vector2D p = map->ProjectToMap(centre);
  EXPECT_FLOAT_EQ(p.x, 1.0f);
  EXPECT_FLOAT_EQ(p.y, 2.0f);
}

TEST_F(MapViewTest, TheStarMapProjectsWithAFurtherFactorOfOneTenThousandth) {
  auto* map = new ProbeStarMap(engine);
  map->SetProjection(Position(), 2.0f, Vector2D(512, 384));
  // Galaxy x grows to the right and galaxy y downwards.
  const Vector2D p = map->ProjectToMap(Position::FromDoubles(1.0e6, 0, -3.0e6));
  EXPECT_FLOAT_EQ(p.x, 512.0f + 1.0e6f * 2.0f * 0.0001f);
  EXPECT_FLOAT_EQ(p.y, 384.0f + 3.0e6f * 2.0f * 0.0001f);
}

}  // namespace
