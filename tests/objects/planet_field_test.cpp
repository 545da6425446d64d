// Planets (scale, scan, pull and friction, the surface) and object fields (active target,
// creation, recycling scan).
#include <gtest/gtest.h>

#include <set>

#include "objects/model_object.h"
#include "objects/object_field.h"
#include "objects/planet.h"
#include "tests/objects/effects_fixture.h"

namespace {

using PlanetTest = EffectsTest;
using FieldTest = EffectsTest;

// Measured afresh on a throwaway object that joins no world, so the planet sizes below are checked
// as multiples of the model's real radius and keep holding if the box model changes.
float BoxRadius() {
  WorldObject box("", "config=objects.box");
  box.GetModel(0)->ComputeRadius();
  return box.GetModel(0)->GetRadius();
}

TEST_F(PlanetTest, ScaleFollowsTheRadiusKey) {
  const float model = BoxRadius();
  ASSERT_GT(model, 0.0f);
  Planet plain("p1", "config=objects.world_planet");
  // No "radius": four times the model's own size.
  EXPECT_FLOAT_EQ(plain.GetPlanetRadius(), model * 4.0f);
  EXPECT_FLOAT_EQ(plain.GetRadius(), model * 4.0f);
  // The range comes from the unscaled model, not from the planet: 0.05 against 4 model radii makes
  // it one eightieth of the planet radius.
  EXPECT_FLOAT_EQ(plain.GetAtmosphereRange(), model * 0.05f);
  EXPECT_TRUE(plain.HasAtmosphere());
  EXPECT_TRUE(plain.IsPlanet());
  ASSERT_NE(plain.GetAtmosphereElement(), nullptr);
  EXPECT_TRUE(plain.GetAtmosphereElement()->IsEnabled());
  // "radius" 2: 500 units, times four.
  Planet sized("p2", "config=objects.sized_planet");
  EXPECT_NEAR(sized.GetPlanetRadius(), 2000.0f, 0.01f);
  EXPECT_FALSE(sized.HasAtmosphere());
  EXPECT_EQ(sized.GetAtmosphereElement(), nullptr);
}

// The planet is updated directly, not through the world, so each pass of the loop is exactly one
// scan step. The balls only lengthen the table and sit far out.
TEST_F(PlanetTest, TwoTableEntriesAreScannedPerFrame) {
  auto* planet = new Planet("p", "config=objects.world_planet");
  planet->JoinDimension(world);
  for (int i = 0; i < 6; ++i) AddBall(0, 0, 100000 + i);
  const std::int32_t count = world->GetTableCount();
  std::int32_t expected = 0;
  for (int frame = 0; frame < 6; ++frame) {
    planet->Update(0.02f);
    expected += 2;
    // The comparison is strict: a cursor equal to the count stands for one frame and restarts in
    // the next. With 8 entries it would run 2, 4, 6, 8, 0, 2; with 7 it would run 2, 4, 6, 0, 2,
    // 4.
    if (expected > count) expected = 0;
    EXPECT_EQ(planet->GetScanCursor(), expected);
  }
}

TEST_F(PlanetTest, TheAtmospherePullsBurnsAndDestroysAtTheSurface) {
  auto* planet = new Planet("p", "config=objects.world_planet");
  planet->JoinDimension(world);
  const float range = planet->GetAtmosphereRange();
  WorldObject* rock = AddObject("objects.box");
  rock->SetHitpoints(1000.0f);
  // Contact is between surfaces, so the rock's own radius is added to the planet's.
  const double surface = planet->GetPlanetRadius() + rock->GetRadius();
  rock->SetPosition(Position::FromDoubles(0, 0, surface + range * 0.5));
  // Pickup, pull and friction must all happen within this one update. The 1000 hitpoints leave
  // room for friction damage without killing the rock, so its later death can only come from the
  // surface.
  planet->Update(0.1f);
  ASSERT_EQ(planet->GetTracked().size(), 1u);
  // Pulled toward the centre, damaged by friction.
  EXPECT_LT(rock->GetVelocityRef().z, 0.0f);
  EXPECT_LT(rock->GetHitpoints(), 1000.0f);
  EXPECT_FALSE(rock->IsDying());

  // At the surface it is destroyed and no longer tracked.
  rock->SetPosition(Position::FromDoubles(0, 0, surface - 1.0));
  planet->Update(0.1f);
  EXPECT_TRUE(rock->IsDying());
  EXPECT_TRUE(planet->GetTracked().empty());

  // Out of range: the handle leaves the list.
  WorldObject* passer = AddObject("objects.box");
  passer->SetPosition(Position::FromDoubles(0, 0, surface + range * 0.5));
  // Pickup waits for the cursor, so up to four updates, eight entries, are allowed. Stopping at
  // the first hit keeps the passer from being pulled longer than needed. Leaving the list, below,
  // must take a single update.
  for (int i = 0; i < 4 && planet->GetTracked().empty(); ++i) planet->Update(0.1f);
  ASSERT_EQ(planet->GetTracked().size(), 1u);
  passer->SetPosition(Position::FromDoubles(0, 0, surface + range * 10.0));
  planet->Update(0.1f);
  EXPECT_TRUE(planet->GetTracked().empty());
}

TEST_F(PlanetTest, PlanetsLeaveEachOtherAlone) {
  auto* first = new Planet("a", "config=objects.world_planet");
  auto* second = new Planet("b", "config=objects.world_planet");
  first->JoinDimension(world);
  second->JoinDimension(world);
  // Four updates visit up to eight entries, enough to reach the second planet, so the empty list
  // means it was rejected and not merely missed. Both share one configuration and are never moved,
  // so distance cannot be the reason.
  for (int i = 0; i < 4; ++i) first->Update(0.1f);
  EXPECT_TRUE(first->GetTracked().empty());
}

TEST_F(FieldTest, TheActiveTargetFallsWithDistance) {
  struct Case {
    const char* text;
    double cameraZ;
    float expected;
  };
  // Without an orbit the target is density / (1 + decay * distance / 1000): at 1000 units, 100 / 2
  // = 50. With the belt, a camera at 2500 is 1500 away, one whole step, hence 100 / 2; at 3000 it
  // is two steps, hence 100 / 3.
  for (const Case& c :
       {Case{"density=100|decay=1", 0, 100.0f}, Case{"density=100|decay=1", 1000, 50.0f},
        Case{"density=100", 1000, 100.0f}, Case{"decay=1", 0, 0.0f},
        // A belt of radius 1000 around the sun at the centre: whole steps of 1000 / decay
        // from the belt divide the count by 2, 3 ...
        Case{"density=100|decay=1|orbit=0.001", 1000, 100.0f},
        Case{"density=100|decay=1|orbit=0.001", 2500, 50.0f},
        Case{"density=100|decay=1|orbit=0.001", 3000, 100.0f / 3.0f}}) {
    SCOPED_TRACE(c.text);
    world->SetCameraOffset(Position::FromDoubles(0, 0, c.cameraZ));
    ObjectField field("f", c.text);
    EXPECT_FLOAT_EQ(field.GetActiveTarget(), 0.0f);  // in no world
    field.JoinDimension(world);
    EXPECT_FLOAT_EQ(field.GetActiveTarget(), c.expected);
    // The field is a local while the world lives on into the next case, so it leaves the world
    // before it is destroyed.
    field.DetachFromDimension();
  }
}

TEST_F(FieldTest, ChildrenAreMadeTenAFrameAndVisitedThirtyAFrame) {
  auto* field = new ObjectField("f", "config=objects.boxfield");
  field->JoinDimension(world);
  ASSERT_NE(field->GetPrototype(), nullptr);
  field->Update(0.02f);
  EXPECT_EQ(field->GetChildCount(), 10);
  for (int i = 1; i < 30; ++i) field->Update(0.02f);
  EXPECT_EQ(field->GetChildCount(), 300);
  // All 300 are reached within ten frames, then the cursor starts over.
  std::set<std::int32_t> cursors;
  // Each cursor is read before its update. Ten readings in steps of 30 cover one full round of 300
  // from whatever point it starts, so the set must hold 0, 30, up to 270.
  for (int i = 0; i < 10; ++i) {
    cursors.insert(field->GetScanCursor());
    field->Update(0.02f);
  }
  EXPECT_EQ(cursors.size(), 10u);
  EXPECT_EQ(*cursors.begin(), 0);
  EXPECT_EQ(*cursors.rbegin(), 270);
  EXPECT_GT(field->GetActiveCount(), 0);
  EXPECT_LE(field->GetActiveCount(), 300);
}

// Density and range alone create nothing, since there is no prototype to make children from; the
// absent decay key reads as 0.
TEST_F(FieldTest, AFieldWithoutAnObjectMakesNothing) {
  auto* field = new ObjectField("f", "density=10|create-range=100");
  field->JoinDimension(world);
  field->Update(0.02f);
  EXPECT_EQ(field->GetChildCount(), 0);
  EXPECT_FLOAT_EQ(field->GetDecay(), 0.0f);
}

}  // namespace
