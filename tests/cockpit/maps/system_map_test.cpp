// The system map: rebuilding for a world, fitting the zoom, the zoom's geometry, view changes,
// the mouse and keys, and the passes of a frame.
#include <algorithm>
#include <cmath>

#include "cockpit/cockpit_keys.h"
#include "craft/autopilot_drive.h"
#include "tests/cockpit/cockpit_scan_codes.h"
#include "tests/cockpit/maps/map_fixture.h"

namespace {

class SystemMapTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    map = MakeSystemMap();
  }
  // The map shown for the world.
  void Show() { map->SetCenterObject(world); }
  // Runs frames until the view change is over.
  void Settle() {
    for (int i = 0; i < 200 && map->GetDuration() > 0.0f; ++i) Frame(*map);
  }
  SystemMap* map = nullptr;
};

TEST_F(SystemMapTest, RebuildFitsTheMarkedObjectsIntoHalfTheScreenHeight) {
  Show();
  EXPECT_TRUE(map->GetMarkers().empty());
  EXPECT_FLOAT_EQ(map->GetZoom(), 0.8f);
  EXPECT_EQ(map->GetStarSystem(), FindStarSystem("provingground"));
  AddBall(50000, 0, 0, 10.0f, "rock");  // neither a planet nor navigable: no marker
  Body("far", 0, 20000, 100.0f);
  Body("beacon", 3000, 0, 5.0f, false);
  Show();
  ASSERT_EQ(map->GetMarkers().size(), 2u);
  EXPECT_FLOAT_EQ(map->GetMarkers()[0].distance, 20000.0f);
  EXPECT_FLOAT_EQ(map->GetZoom(), 384.0f / 20000.0f * 0.8f);
  EXPECT_EQ(map->GetGridLayers().size(), 3u);
}

TEST_F(SystemMapTest, FitZoomCodesFollowTheFocusCraftTheNearestBodyOrEverything) {
  Show();
  // Without a focus craft the tactical zoom is the widest.
  EXPECT_FLOAT_EQ(map->FitZoom(-3, Position()), 0.001f);
  Craft* player = AddPlayer();
  player->visualRange = 40000.0f;
  EXPECT_FLOAT_EQ(map->FitZoom(-3, Position()), 1024.0f * 0.85f / 40000.0f);
  // A craft that sees nothing does not divide by zero.
  player->visualRange = 0.0f;
  EXPECT_FLOAT_EQ(map->FitZoom(-3, Position()), 0.001f);

  Ball* planet = Body("planet", 1.0e6, 0, 1000.0f);
  Ball* moon = Body("moon", 0, 0, 100.0f);
  moon->SetParent(planet);
  moon->SetPosition(Position::FromDoubles(5000, 0, 0));
  Body("outer", 4.0e6, 0, 10.0f);
  // Near the planet: its moons' orbits fit, not the planet's own.
  EXPECT_FLOAT_EQ(map->FitZoom(-2, Position::FromDoubles(1.0e6, 0, 10)), 384.0f / 5100.0f * 0.8f);
  // Everything: the outer body from the given centre.
  EXPECT_FLOAT_EQ(map->FitZoom(-1, Position()), 384.0f / 4000010.0f * 0.8f);
}

TEST_F(SystemMapTest, ApplyZoomSizesMarkersAndRingsAndNarrowsTheSky) {
  Ball* huge = Body("huge", 10000, 0, 1.0e6f);
  Ball* tiny = Body("tiny", 0, 20000, 0.001f, false);
  Show();
  map->ApplyZoom(1.0f);
  const std::vector<MapMarker>& markers = map->GetMarkers();
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_FLOAT_EQ(markers[0].size, 1024.0f * 64.0f / 640.0f);  // the large size at most
  EXPECT_FLOAT_EQ(markers[1].size, 1024.0f * 2.5f / 640.0f);   // no model: half the small size
  EXPECT_NE(markers[0].ring, 0);                               // a planet's orbit
  EXPECT_EQ(markers[1].ring, 0);                               // a navigable place has none
  (void)huge;
  (void)tiny;
  // The field of view: 3.14 / 3.5 at zoom 1, the factor held at 1.5 far out.
  EXPECT_FLOAT_EQ(map->GetScene()->GetCamera()->GetFieldOfView(), 3.14f / 3.5f);
  map->ApplyZoom(1e-20f);
  EXPECT_FLOAT_EQ(map->GetScene()->GetCamera()->GetFieldOfView(), 3.14f / 1.5f);
  // The grid's factor: sqrt(0.0001) = 0.01 doubled four times to 0.16.
  map->ApplyZoom(0.0001f);
  EXPECT_FLOAT_EQ(map->GetGridLayers()[0].cell, 4096.0f * 0.4f * 0.16f);
  EXPECT_FLOAT_EQ(map->GetGridLayers()[2].cell, 4096.0f * 0.4f * 0.16f / 3.0f);
}

TEST_F(SystemMapTest, RingSegmentsAreClampedBeforeTheyBecomeIntegers) {
  Body("far", 0, 1.0e9, 10.0f);
  Show();
  // An absurd zoom makes every size unbounded; nothing is converted out of range.
  for (float zoom : {1.0e30f, INFINITY}) {
    map->ApplyZoom(zoom);
    const plat::render::Frame* frame = Frame(*map);
    ASSERT_NE(frame, nullptr);
    EXPECT_FLOAT_EQ(map->GetMarkers()[0].size, 1024.0f * 64.0f / 640.0f);
  }
}

TEST_F(SystemMapTest, ViewChangesEaseTheZoomAndMoveTheCentre) {
  Ball* target = Body("target", 40000, 0, 50.0f);
  Show();
  const Position start = map->GetAnchor();
  struct Case {
    const char* name;
    float zoom;
    bool movesAtOnce;
  };
  const Case cases[] = {{"zooming in jumps to the target", 2.0f, true},
                        {"zooming out stays put until the end", 0.1f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show();
    map->ApplyZoom(1.0f);
    const float startZoom = map->GetZoom();
    map->SetView(1, c.zoom, target->GetPosition(), 1.0f, nullptr);
    Frame(*map, 0.25f);
    EXPECT_NEAR(map->GetZoom(), 0.75f * startZoom + 0.25f * c.zoom, 1e-6f);
    EXPECT_EQ(map->GetAnchor() == target->GetPosition(), c.movesAtOnce);
    EXPECT_EQ(map->GetAnchor() == start, !c.movesAtOnce);
    Settle();
    EXPECT_FLOAT_EQ(map->GetZoom(), c.zoom);
    EXPECT_EQ(map->GetAnchor(), target->GetPosition());
  }
  // A negative zoom is a fitting code, never a zoom.
  map->SetView(1, -1.0f, Position(), 1.0f, nullptr);
  EXPECT_GT(map->GetTargetZoom(), 0.0f);
}

TEST_F(SystemMapTest, FollowingHandsOverAndAVanishedTargetEndsTheChange) {
  Ball* first = Body("first", 40000, 0, 50.0f);
  Ball* second = Body("second", -40000, 0, 50.0f);
  Show();
  map->SetView(2, 1.0f, first->GetPosition(), 0.1f, first);
  Settle();
  EXPECT_EQ(map->GetFollowed().id, first->GetId());
  // The anchor is now the offset from the followed object.
  EXPECT_EQ(map->GetAnchor(), Position());
  first->SetPosition(Position::FromDoubles(45000, 0, 0));
  Frame(*map);
  EXPECT_EQ(map->GetViewCentre(), first->GetPosition());
  // Handing over: the old object's place becomes absolute, the new one is followed at the end.
  map->SetView(2, 1.0f, second->GetPosition(), 0.1f, second);
  EXPECT_EQ(map->GetFollowed().id, -1);
  EXPECT_EQ(map->GetAnchor(), first->GetPosition());
  Settle();
  EXPECT_EQ(map->GetFollowed().id, second->GetId());
  // Stopping: a change without an object follows nothing.
  map->SetView(1, 1.0f, Position(), 0.1f, nullptr);
  EXPECT_EQ(map->GetFollowed().id, -1);
  EXPECT_EQ(map->GetAnchor(), second->GetPosition());
  Settle();
  // A target that vanishes during the change ends it on the next frame, where it stands.
  map->SetView(2, 2.0f, first->GetPosition(), 1.0f, first);
  first->JoinDimension(nullptr);
  delete first;
  const Position before = map->GetViewCentre();
  Frame(*map);
  EXPECT_GT(map->GetDuration(), 0.0f);
  Frame(*map);
  EXPECT_FLOAT_EQ(map->GetDuration(), 0.0f);
  EXPECT_EQ(map->GetViewCentre(), before);
}

TEST_F(SystemMapTest, SetViewWithoutADimensionDoesNothing) {
  map->SetView(2, 5.0f, Position::FromDoubles(1, 2, 3), 1.0f, nullptr);
  EXPECT_FLOAT_EQ(map->GetDuration(), 0.0f);
  EXPECT_FLOAT_EQ(map->GetTargetZoom(), 0.0f);
  EXPECT_FLOAT_EQ(map->FitZoom(-1, Position()), 1.0f);
}

TEST_F(SystemMapTest, ThePickSquareIsInclusiveAndTheFirstHitWins) {
  Body("a", 0, 0, 1.0f, false);
  Body("b", 0, 0, 1.0f, false);
  Show();
  map->ApplyZoom(1.0f);
  const float size = map->GetMarkers()[0].size;
  const Vector2D p = map->ProjectToMap(world->GetSunPosition());
  struct Case {
    const char* name;
    float dx;
    bool hit;
  };
  const Case cases[] = {
      {"centre", 0, true}, {"on the bound", size, true}, {"beyond it", size + 0.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MouseAt(p.x + c.dx, p.y);
    WorldObject* picked = map->PickHoveredMarker();
    EXPECT_EQ(picked != nullptr, c.hit);
    if (c.hit) {
      EXPECT_STREQ(picked->GetName(), "a");
    }
    EXPECT_EQ(map->GetMarkers()[0].picked, c.hit);
    EXPECT_FALSE(map->GetMarkers()[1].picked);
  }
  // The hover test is strict and half as wide.
  MouseAt(p.x + size * 0.5f, p.y);
  EXPECT_FALSE(map->IsMouseOverMarker(p.x, p.y, size));
  EXPECT_EQ(map->GetHoverCountdown(), 0);
  MouseAt(p.x + size * 0.5f - 0.01f, p.y);
  EXPECT_TRUE(map->IsMouseOverMarker(p.x, p.y, size));
  EXPECT_EQ(map->GetHoverCountdown(), 2);
}

TEST_F(SystemMapTest, AClickZoomsToTheMarkerAndTargetsItTheSecondButtonReturns) {
  Craft* player = AddPlayer(-90000);
  Ball* planet = Body("planet", 30000, 0, 500.0f);
  Show();
  const Vector2D p = map->ProjectToMap(planet->GetPosition());
  MouseAt(p.x, p.y);
  Frame(*map);  // frame 0, a mouse frame: the marker is found under the mouse
  Button(cockpit_key::kLeftMouse, true);
  Frame(*map);  // odd: no mouse
  EXPECT_FLOAT_EQ(map->GetDuration(), 0.0f);
  Frame(*map);  // the click
  Button(cockpit_key::kLeftMouse, false);
  EXPECT_EQ(player->GetTarget(), planet);
  EXPECT_FLOAT_EQ(map->GetDuration(), 1.0f);
  Settle();
  EXPECT_EQ(map->GetViewMode(), 2);
  EXPECT_EQ(map->GetFollowed().id, planet->GetId());
  Button(cockpit_key::kRightMouse, true);
  for (int i = 0; i < 2 && map->GetDuration() == 0.0f; ++i) Frame(*map);
  Button(cockpit_key::kRightMouse, false);
  Settle();
  EXPECT_EQ(map->GetViewMode(), 1);
  EXPECT_EQ(map->GetAnchor(), world->GetSunPosition());
}

TEST_F(SystemMapTest, ADragPansOppositeTheMouseOnlyOnEvenFramesAndNotAfterAPick) {
  Body("planet", 30000, 0, 500.0f);
  Show();
  map->ApplyZoom(0.5f);
  MouseAt(10, 10);  // over nothing
  Button(cockpit_key::kLeftMouse, true);
  const Position start = map->GetAnchor();
  engine->mouseMoveX = 20;
  engine->mouseMoveY = 10;
  Frame(*map);  // frame 0: drags
  EXPECT_EQ(map->GetAnchor(), Position::AddVector(start, Vector(20, 0, -10), 1.0 / 0.5));
  EXPECT_EQ(engine->mousePosition.x, 512.0f);
  EXPECT_EQ(engine->mousePosition.y, 384.0f);
  const Position dragged = map->GetAnchor();
  Frame(*map);  // odd frame: nothing
  EXPECT_EQ(map->GetAnchor(), dragged);
  // During a view change the mouse does nothing.
  map->SetView(1, 0.5f, dragged, 1.0f, nullptr);
  Frame(*map);
  Frame(*map);
  EXPECT_EQ(map->GetAnchor(), dragged);
  Button(cockpit_key::kLeftMouse, false);
  Settle();
  Frame(*map);
  // A pick that found a marker holds the next mouse frame's drag off (mode 7 shows every marker
  // and takes no clicks).
  map->SetView(7, 0.5f, dragged, 0.01f, nullptr);
  Settle();
  if (map->GetFrameCounter() % 2 != 0) Frame(*map);
  const Vector2D planet =
      map->ProjectToMap(AsWorld(world->FindObjectByName("planet"))->GetPosition());
  MouseAt(planet.x, planet.y);
  Frame(*map);  // picks the planet
  Frame(*map);
  MouseAt(10, 10);
  Button(cockpit_key::kLeftMouse, true);
  const Position held = map->GetAnchor();
  Frame(*map);  // no drag: picks nothing
  EXPECT_EQ(map->GetAnchor(), held);
  Frame(*map);
  Frame(*map);  // now it drags
  EXPECT_NE(map->GetAnchor(), held);
  Button(cockpit_key::kLeftMouse, false);
}

TEST_F(SystemMapTest, NumpadKeysZoomByThreeAndAThirdOverAThirdOfASecond) {
  Show();
  map->ApplyZoom(1.0f);
  struct Case {
    int key;
    float zoom;
  };
  for (const Case& c :
       {Case{cockpit_key::kNumpadPlus, 3.0f}, Case{cockpit_key::kNumpadMinus, 0.3f}}) {
    SCOPED_TRACE(c.key);
    map->ApplyZoom(1.0f);
    engine->keyPressFlags[c.key] = 1;  // a completed press
    Frame(*map);
    EXPECT_FLOAT_EQ(map->GetTargetZoom(), c.zoom);
    EXPECT_FLOAT_EQ(map->GetDuration(), 0.3f);
    Settle();
  }
}

TEST_F(SystemMapTest, AFrameDrawsItsPassesInOrderAndLabelsOnlyWhatItShould) {
  engine->renderer->CreateMaterial("target-corner");
  engine->renderer->CreateMaterial("default-scanner-icon");
  engine->renderer->CreateMaterial("craft_icon");
  Craft* player = AddPlayer(0);
  player->visualRange = 1.0e7f;
  Craft* other = Place("other", "crafts.fighter", 5000);
  Ball* planet = Body("planet", 30000, 0, 500.0f);
  Show();
  map->SetView(3, 0.005f, Position(), 0.01f, nullptr);
  Settle();
  const plat::render::Frame* frame = Frame(*map);
  ASSERT_NE(frame, nullptr);
  // The sky, then the grid, the star, the planet's ring and marker, then the crafts' icons.
  ASSERT_EQ(frame->passes.size(), 1u);
  std::vector<plat::render::Item2D::Kind> kinds;
  for (const auto& item : frame->items) kinds.push_back(item.kind);
  ASSERT_GE(kinds.size(), 6u);
  EXPECT_EQ(kinds[0], plat::render::Item2D::Kind::VertexList);  // grid layer 0
  // Nothing hovered: no marker label, every parentless craft labelled.
  EXPECT_EQ(LabelNames(), (std::vector<std::string>{"plyr2", "other"}));
  // Hovering the planet's marker: its label only (once picked), and the crafts' labels go.
  const Vector2D p = map->ProjectToMap(planet->GetPosition());
  MouseAt(p.x, p.y);
  Frame(*map);
  Frame(*map);
  Frame(*map);
  EXPECT_EQ(LabelNames(), (std::vector<std::string>{"planet"}));
  (void)other;
  // The course line only while the autopilot is engaged.
  auto lines = [](const plat::render::Frame* f) {
    return std::count_if(f->items.begin(), f->items.end(), [](const auto& item) {
      return item.kind == plat::render::Item2D::Kind::Line;
    });
  };
  MouseAt(0, 0);
  const auto before = lines(Frame(*map));
  player->autopilotDrive->SetDestination(planet->GetPosition());
  player->autopilotDrive->SetState(1);
  EXPECT_EQ(lines(Frame(*map)), before + 1);
  player->autopilotDrive->SetState(AutopilotDrive::kIdle);
}

TEST_F(SystemMapTest, ModesOutsideOneToThreeDrawOnlyTheSky) {
  Body("planet", 30000, 0, 500.0f);
  AddPlayer(0);
  Show();
  map->SetView(7, 1.0f, Position(), 0.01f, nullptr);
  Settle();
  const plat::render::Frame* frame = Frame(*map);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(map->GetViewMode(), 7);
  EXPECT_TRUE(frame->items.empty());
  EXPECT_EQ(frame->passes.size(), 1u);
}

using SystemMapDeathTest = SystemMapTest;

TEST_F(SystemMapDeathTest, AWorldThatIsNoStarSystemEndsTheGameWithTheFatalCode) {
  world->SetName("nowhere");
  EXPECT_EXIT(
      {
        plat::win::SetMessageBoxHook(
            [](const char*, const char* text) { std::fprintf(stderr, "box: %s\n", text); });
        map->SetCenterObject(world);
      },
      ::testing::ExitedWithCode(2), "box: Fatal error: current star system nowhere not found");
}

}  // namespace
