// The star map over the bundled galaxy's hyperspace world: its markers, fitting, the home-area
// rings, the background model, edge scrolling, hovering and selecting star systems.
#include <algorithm>
#include <cmath>

#include "ai/worldsim/affiliation_manager.h"
#include "ai/worldsim/fleet.h"
#include "ai/worldsim/sim_affiliation.h"
#include "cockpit/cockpit_keys.h"
#include "objects/object_info.h"
#include "tests/cockpit/cockpit_scan_codes.h"
#include "tests/cockpit/maps/map_fixture.h"

namespace {

// Runs a star map over the hyperspace dimension linked from the test world, checking its markers,
// zoom, rings, background and selection. The map has no dimension until Show gives it one, and a
// few tests rely on that empty state. Tests that need marker sizes or home rings also call
// Simulate, which hands the engine a world simulation that TearDown removes again. Results are
// read from the map's getters or from the items of a rendered frame.
class StarMapTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    hyperspace = world->GetHyperspaceLink();
    map = MakeStarMap();
  }
  void TearDown() override {
    // The engine's pointer is cleared first, so nothing in the base teardown can reach the deleted
    // simulation. Tests that never call Simulate delete a null pointer, which does nothing.
    engine->worldSimulation = nullptr;
    delete simulation;
    MapTest::TearDown();
  }
  void Show() { map->SetCenterObject(hyperspace); }
  // The world simulation of the bundled affiliations.
  void Simulate() {
    // The fixture keeps one pointer and deletes it in TearDown, so call this at most once per
    // test.
    simulation = new AffiliationManager();
    engine->worldSimulation = simulation;
  }
  WorldObject* Portal(const char* name) { return AsWorld(hyperspace->FindObjectByName(name)); }

  Dimension* hyperspace = nullptr;
  StarMap* map = nullptr;
  AffiliationManager* simulation = nullptr;
};

TEST_F(StarMapTest, EveryPortalOfTheSectionIsAMarkerOfItsStarSystem) {
  ASSERT_NE(hyperspace, nullptr);
  Show();
  std::vector<std::string> systems;
  for (const MapMarker& marker : map->GetMarkers()) {
    ASSERT_NE(marker.starSystem, nullptr);
    systems.emplace_back(marker.starSystem->GetName());
  }
  // Sorting keeps the test independent of the order in which the map lists its markers.
  std::sort(systems.begin(), systems.end());
  EXPECT_EQ(systems, (std::vector<std::string>{"aurin", "belvas", "provingground", "vessen"}));
  EXPECT_EQ(map->GetCurrent(), FindStarSystem("provingground"));
  EXPECT_EQ(map->GetSelected(), nullptr);
  // Outside hyperspace the view stands on the current system's galaxy place.
  EXPECT_EQ(map->GetAnchor(), PositionFromVector(Vector(82, 112, 0)));
  // 512 is half of the 1024 wide screen, so the current system's portal lies on the vertical
  // middle line of the view.
  EXPECT_EQ(map->ProjectToMap(Portal("provingground")->GetPosition()).x, 512.0f);
}

TEST_F(StarMapTest, FitZoomCodes) {
  // Without a dimension: 1.
  EXPECT_FLOAT_EQ(map->FitZoom(-1, Position()), 1.0f);
  Show();
  // With no player there is no visual range to fit, and the result is the fixed 0.001. With a
  // range of 50000, 85 percent of the screen width covers it: 870.4 / 50000 = 0.017408.
  EXPECT_FLOAT_EQ(map->FitZoom(-3, Position()), 0.001f);
  Craft* player = AddPlayer();
  player->visualRange = 50000.0f;
  EXPECT_FLOAT_EQ(map->FitZoom(-3, Position()), 1024.0f * 0.85f / 50000.0f);
  // Any other code: half the screen height spans ten galaxy units.
  EXPECT_FLOAT_EQ(map->FitZoom(-2, Position()), 384.0f * 1.1111111e-09f * 1000.0f);
  // -1 fits the portal farthest from the middle.
  float farthest = 0.0f;
  for (const MapMarker& marker : map->GetMarkers()) {
    // The marker holds only a handle, so the portal is looked up again for its radius. The lookup
    // takes a non-const reference, hence the cast.
    WorldObject* portal =
        AsWorld(hyperspace->GetObjectByHandle(const_cast<ObjectHandle&>(marker.object)));
    farthest = std::max(farthest, marker.distance + portal->GetRadius());
  }
  // The star map's projection multiplies by a further 0.0001, so the fitting zoom has to divide by
  // it to bring the farthest portal's outer edge to half the screen height.
  EXPECT_NEAR(map->FitZoom(-1, Position()), 384.0f / farthest / 0.0001f, 1e-3f);
}

TEST_F(StarMapTest, AnEmptySectionFitsTenThousand) {
  // Clearing comes before Show, because the markers are built when the map is given its dimension.
  // The dimension itself still exists, so the result is 10000 and not the 1 of a map without one.
  hyperspace->Clear();
  Show();
  EXPECT_TRUE(map->GetMarkers().empty());
  EXPECT_FLOAT_EQ(map->FitZoom(-1, Position()), 10000.0f);
}

TEST_F(StarMapTest, ApplyZoomSizesMarkersAndHomeRingsOnlyWithAWorldSimulation) {
  Show();
  map->ApplyZoom(1.0f);
  // Without a world simulation only the zoom is stored.
  EXPECT_FLOAT_EQ(map->GetMarkers()[0].size, 0.0f);
  // The simulation may arrive after Show: the next ApplyZoom sizes the markers that are already
  // there.
  Simulate();
  struct Case {
    float zoom, size;
  };
  // 1024 wide: small 8, big 204.8; portals carry models, so the small size holds.
  for (const Case& c : {Case{1.0f, 204.8f}, Case{0.00001f, 8.0f}, Case{0.0005f, 102.4f}}) {
    SCOPED_TRACE(c.zoom);
    map->ApplyZoom(c.zoom);
    // The sizes fit 204800 times the zoom, held between 8 and 204.8: 0.0005 gives 102.4, 0.00001
    // would give 2.048 and is raised to 8, and 1 is cut to 204.8.
    EXPECT_FLOAT_EQ(map->GetMarkers()[0].size, c.size);
  }
  map->ApplyZoom(1.0f);
  EXPECT_FLOAT_EQ(map->GetScene()->GetCamera()->GetFieldOfView(), 3.14f / 3.5f);
  map->ApplyZoom(0.0001f);
  // The square root of 0.0001 is 0.01, doubled four times to 0.16, so the first layer's cell is
  // about 262.
  EXPECT_FLOAT_EQ(map->GetGridLayers()[0].cell, 4096.0f * 0.4f * 0.16f);
}

TEST_F(StarMapTest, HomeAreaRingsSitOnTheProjectedHomeCentre) {
  Simulate();
  Show();
  for (const SimAffiliation* side : simulation->GetAffiliations()) {
    if (!side->homeFleet) continue;
    SCOPED_TRACE(side->GetName());
    const MapMarker* marker = nullptr;
    for (const MapMarker& m : map->GetMarkers()) {
      if (m.starSystem == side->homeFleet->starSystem) marker = &m;
    }
    ASSERT_NE(marker, nullptr);
    EXPECT_NE(marker->ring, 0);
    WorldObject* portal =
        AsWorld(hyperspace->GetObjectByHandle(const_cast<ObjectHandle&>(marker->object)));
    // The ring offset is in screen units and is added after projection. Portal and home centre are
    // separate world positions, so the sum must land where the home centre itself projects.
    const Vector2D ring = map->ProjectToMap(portal->GetPosition()) + marker->ringOffset;
    const Vector2D home = map->ProjectToMap(PositionFromVector(side->homePosition));
    EXPECT_NEAR(ring.x, home.x, 0.01f);
    EXPECT_NEAR(ring.y, home.y, 0.01f);
  }
}

// Each ring shows its side's colour, whatever colour the connection lines drawn before it left
// on the line material (the dim green of the lines away from the current system among them).
TEST_F(StarMapTest, HomeAreaRingsAreDrawnInTheirSidesColours) {
  Simulate();
  Show();
  const plat::render::Frame* frame = Frame(*map);
  ASSERT_NE(frame, nullptr);
  std::size_t rings = 0;
  for (const SimAffiliation* side : simulation->GetAffiliations()) {
    if (!side->homeFleet) continue;
    SCOPED_TRACE(side->GetName());
    std::int32_t ring = 0;
    for (const MapMarker& marker : map->GetMarkers()) {
      if (marker.starSystem == side->homeFleet->starSystem) ring = marker.ring;
    }
    ASSERT_NE(ring, 0);
    for (const plat::render::Item2D& item : frame->items) {
      if (item.kind != plat::render::Item2D::Kind::VertexList || item.listId != ring) continue;
      ASSERT_FALSE(frame->VerticesOf(item).empty());
      const Color& vertex = frame->VerticesOf(item)[0].color;
      // The visible colour is the vertex colour times the item's colour, so a tint left over from
      // the lines would spoil the product even with correct vertices.
      EXPECT_FLOAT_EQ(vertex.r * item.color.r, side->themeColor.r);
      EXPECT_FLOAT_EQ(vertex.g * item.color.g, side->themeColor.g);
      EXPECT_FLOAT_EQ(vertex.b * item.color.b, side->themeColor.b);
      ++rings;
    }
  }
  // Without this total the test would also pass if no ring had been drawn at all.
  EXPECT_EQ(rings, 3u);
}

TEST_F(StarMapTest, TheBackgroundIsMadeOnceAndReusedAtEveryOpening) {
  Show();
  RenderModel* background = map->GetBackground();
  ASSERT_NE(background, nullptr);
  Show();
  Show();
  EXPECT_EQ(map->GetBackground(), background);
  // Reopening must not add the model to the scene a second time, which the unchanged pointer alone
  // would not show.
  EXPECT_EQ(
      std::count(map->GetScene()->Items().begin(), map->GetScene()->Items().end(), background), 1);
  EXPECT_GT(background->Meshes().size(), 0u);  // starmap_background.h3d of the game folder
}

TEST_F(StarMapTest, TheMouseAtTheLeftEdgeScrollsTheViewEveryFrame) {
  Show();
  map->ApplyZoom(2.0f);
  MouseAt(0, 384);
  const Position start = map->GetAnchor();
  Frame(*map);
  Frame(*map);
  // Each frame moves the anchor by -10.24 * 3000 / 2 = -15360, so two frames give -30720. Dividing
  // by the zoom keeps the scroll speed on screen the same at any zoom.
  EXPECT_NEAR(map->GetAnchor().x.ToDouble() - start.x.ToDouble(), 2 * -10.24 * 3000 / 2.0, 0.1);
  EXPECT_EQ(map->GetAnchor().z, start.z);
}

TEST_F(StarMapTest, HoveringPrintsTheCoordinatesAndAClickSelectsTheSystem) {
  Simulate();
  Show();
  WorldObject* belvas = Portal("belvas");
  const Vector2D p = map->ProjectToMap(belvas->GetPosition());
  MouseAt(p.x, p.y);
  Frame(*map);
  EXPECT_EQ(LabelNames(), (std::vector<std::string>{"belvas"}));
  // The button stays down over several frames because not every frame need handle the mouse. The
  // loop ends once the view change starts, and the frame limit stops it if none does.
  Button(cockpit_key::kLeftMouse, true);
  while (map->GetDuration() == 0.0f && map->GetFrameCounter() < 10) Frame(*map);
  Button(cockpit_key::kLeftMouse, false);
  EXPECT_EQ(map->GetSelected(), FindStarSystem("belvas"));
  // Outside hyperspace the selection targets nothing.
  EXPECT_EQ(AddPlayer()->GetTarget(), nullptr);
  for (int i = 0; i < 100 && map->GetDuration() > 0.0f; ++i) Frame(*map);
  EXPECT_EQ(map->GetViewMode(), 2);
  // The click ends at the zoom that FitZoom gives for code -2, about 0.000427.
  EXPECT_FLOAT_EQ(map->GetZoom(), 384.0f * 1.1111111e-09f * 1000.0f);
}

TEST_F(StarMapTest, InHyperspaceSelectingASystemTargetsItsPortal) {
  Craft* player = AddPlayer();
  player->JoinDimension(hyperspace);
  engine->currentDimension = hyperspace;
  CurrentDimension = hyperspace;
  Show();
  map->SelectStarSystem(FindStarSystem("aurin"));
  EXPECT_EQ(player->GetTarget(), Portal("aurin"));
  map->SelectStarSystem(nullptr);
  // Clearing the selection leaves the player's earlier target in place.
  EXPECT_EQ(player->GetTarget(), Portal("aurin"));
  // Back home before the worlds go (the test world's camera still looks at the player).
  player->JoinDimension(world);
  engine->currentDimension = world;
  CurrentDimension = world;
}

TEST_F(StarMapTest, CraftsOwnIconsAreDrawnAsTheDefaultIconWithTwoLineLabels) {
  for (const char* name : {"target-corner", "default-scanner-icon", "craft_icon"}) {
    engine->renderer->CreateMaterial(name);
  }
  Craft* player = AddPlayer();
  ObjectInfo* info = player->GetInfo();
  ASSERT_NE(info, nullptr);
  RenderMaterial* const before = info->GetIcon();
  RenderMaterial* own = engine->renderer->CreateMaterial("own-icon");
  info->SetIcon(own);
  Rotation heading;
  // A turned heading makes the rotation check below meaningful.
  player->SetDirection(heading.MakeFromAngles(0.0f, 0.6f, 0.0f));
  player->JoinDimension(hyperspace);
  engine->currentDimension = hyperspace;
  CurrentDimension = hyperspace;
  Show();
  Frame(*map);
  player->SetPosition(map->GetViewCentre());  // on screen, so labelled
  const plat::render::Frame* frame = Frame(*map);
  ASSERT_NE(frame, nullptr);
  // The icon is found by its material, which no other item uses.
  const auto icon = std::find_if(frame->items.begin(), frame->items.end(),
                                 [own](const auto& item) { return item.material == own; });
  ASSERT_NE(icon, frame->items.end());
  // The size and turn of the default icon: no enlarging, no half turn.
  const float size = std::clamp(player->GetRadius() * map->GetZoom(), 4.0f, 1024.0f);
  const float aspect = player->GetModelAspect() > 0.0f ? player->GetModelAspect() : 1.0f;
  EXPECT_FLOAT_EQ(icon->w, size * 0.75f);
  EXPECT_FLOAT_EQ(icon->h, size * aspect * 0.75f);
  const Vector& forward = player->GetForwardAxis();
  EXPECT_NEAR(icon->rotation, Vector2D(forward.x, forward.z).CalculateAngle() + 1.57f, 1e-4f);
  // The craft's label box is two lines high.
  const LabelLayout& labels = map->GetLabels();
  ASSERT_GE(labels.GetCount(), 1);
  EXPECT_FLOAT_EQ(labels.GetRect(labels.GetCount() - 1).height,
                  2.0f * static_cast<float>(engine->GetFont("smallfont")->GetHeight()));
  info->SetIcon(before);
  player->JoinDimension(world);
  engine->currentDimension = world;
  CurrentDimension = world;
}

TEST_F(StarMapTest, SetViewBeforeAnyDimensionDoesNothing) {
  // The -2 is a fitting code, but with no dimension the call returns before it starts a change or
  // stores a target zoom.
  map->SetView(2, -2.0f, Position::FromDoubles(1, 2, 3), 1.0f, nullptr);
  EXPECT_FLOAT_EQ(map->GetDuration(), 0.0f);
  EXPECT_FLOAT_EQ(map->GetTargetZoom(), 0.0f);
}

using StarMapDeathTest = StarMapTest;

TEST_F(StarMapDeathTest, ACurrentWorldThatIsNoStarSystemEndsTheGameWithTheFatalCode) {
  // The current star system is looked up by the world's name, so renaming the world makes the
  // lookup fail even though the map is centred on hyperspace.
  world->SetName("nowhere");
  EXPECT_EXIT(
      {
        plat::win::SetMessageBoxHook(
            [](const char*, const char* text) { std::fprintf(stderr, "box: %s\n", text); });
        map->SetCenterObject(hyperspace);
      },
      ::testing::ExitedWithCode(2), "box: Fatal error: current star system nowhere not found");
}

}  // namespace
