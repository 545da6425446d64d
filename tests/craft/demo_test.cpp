#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/sound_driver.h"
#include "objects/clone_object.h"
#include "tests/craft/demo_fixture.h"

namespace {

TEST_F(CraftDemoTest, TheCarrierBringsItsTurretDeviceAndCamerasIntoTheWorld) {
  // The idle sound as autoexec.cfg registers it.
  const std::int32_t idle =
      engine->soundSystem->AddSample("craft_idle.wav", "craft_idle", 0, 1.0f, 10000.0f, 0.0f);
  Craft* carrier = Place("carrier1", "crafts.carrier", 0);
  ASSERT_NE(carrier, nullptr);
  for (const char* part : {"turret1", "pd1", "camera_1", "camera_2"}) {
    auto* object = AsWorld(carrier->FindChild(part));
    ASSERT_NE(object, nullptr) << part;
    EXPECT_EQ(object->GetParent(), carrier) << part;
    EXPECT_TRUE(world->IsInTable(object)) << part;
  }
  Craft* turret = AsCraftObject(world->FindObjectByName("turret1"));
  ASSERT_NE(turret, nullptr);
  EXPECT_TRUE(turret->mounted);
  EXPECT_TRUE(turret->parentComposite);
  Craft* device = AsCraftObject(world->FindObjectByName("pd1"));
  ASSERT_NE(device, nullptr);
  EXPECT_STREQ(device->GetFullName(), "Point defence");
  EXPECT_EQ(carrier->scoopPointCount, 2);
  EXPECT_EQ(carrier->cargoInputPointCount, 3);
  ASSERT_NE(carrier->GetShieldGenerator(), nullptr);
  EXPECT_FLOAT_EQ(carrier->GetShieldHp(), 5000.0f);
  EXPECT_EQ(carrier->idleSound, idle);
}

TEST_F(CraftDemoTest, RaidersGivenACommanderHoldPositionsOneAndTwo) {
  Craft* leader = Place("raider1", "crafts.raider", 0);
  Craft* second = Place("raider2", "crafts.raider", 100);
  Craft* third = Place("raider3", "crafts.raider", 200);
  second->InitWingCommander(leader);
  third->InitWingCommander(leader);
  EXPECT_EQ(second->wingPosition, 1);
  EXPECT_EQ(third->wingPosition, 2);
  EXPECT_EQ(leader->wingPosition, 0);
}

}  // namespace

namespace {

using WeaponDemoTest = CraftDemoTest;

TEST_F(WeaponDemoTest, TheFightersCannonHitsTheRaidersShieldThenItsHull) {
  Craft* fighter = Place("fighter1", "crafts.fighter", 0);
  Craft* raider = Place("raider1", "crafts.raider", 0);
  raider->SetPosition(Position::FromDoubles(0, 0, 400));
  ASSERT_EQ(fighter->weapons.size(), 3u);
  fighter->battleStations = true;
  fighter->SetTarget(raider, false);
  // One gun: one hit at a time.
  fighter->weapons[1]->group = 9;
  const float shield = raider->GetShieldHp();
  ASSERT_GT(shield, 0.0f);
  // Each frame: the raider's shield and hull as the cannon's hits leave them.
  bool shieldTookHits = false;
  bool hullHitWhole = false;
  float hull = raider->GetHitpoints();
  float shieldLeft = shield;
  for (int frame = 0; frame < 500 && !hullHitWhole; ++frame) {
    world->Update(0.02f);
    world->UpdateVisuals(0.02f);
    fighter->FireWeaponGroup(0, Craft::kSelectAll);
    world->LateUpdate(0.02f);
    const float nowHull = raider->GetHitpoints();
    const float nowShield = raider->GetShieldHp();
    if (nowHull == hull && nowShield < shieldLeft) shieldTookHits = true;
    // Once the shield is down a bolt's 100 go to the hull whole.
    if (nowHull < hull) {
      EXPECT_TRUE(shieldTookHits);
      EXPECT_NEAR(std::fmod(hull - nowHull, 100.0f), 0.0f, 1e-3f);
      hullHitWhole = true;
    }
    hull = nowHull;
    shieldLeft = nowShield;
  }
  EXPECT_TRUE(shieldTookHits);
  EXPECT_TRUE(hullHitWhole);
}

}  // namespace

namespace {

TEST_F(WeaponDemoTest, TheCarriersTurretFiresItsBeamByItselfAtBattleStations) {
  Craft* carrier = Place("carrier1", "crafts.carrier", 0);
  Craft* raider = Place("raider1", "crafts.raider", 0);
  // Level with the turret, which turns only about its vertical axis.
  raider->SetPosition(Position::FromDoubles(400, 21, 1500));
  Craft* turret = AsCraftObject(carrier->FindChild("turret1"));
  ASSERT_NE(turret, nullptr);
  ASSERT_EQ(turret->weapons.size(), 1u);
  Weapon* beam = turret->weapons[0];
  EXPECT_TRUE(beam->isBeam);
  // The carrier's list holds its turret's beam and its point-defence gun.
  EXPECT_EQ(carrier->weapons.size(), 2u);
  carrier->SetTarget(raider, true);
  carrier->SendMessage(nullptr, Craft::kArmMounts, 3, 1, Craft::kSelectMounted, 0, 0);
  EXPECT_EQ(beam->autoMode, 1);
  const float shield = raider->GetShieldHp();
  bool fired = false;
  for (int frame = 0; frame < 600 && !fired; ++frame) {
    world->Update(0.02f);
    world->UpdateVisuals(0.02f);
    world->LateUpdate(0.02f);
    fired = beam->currentShot != nullptr;
  }
  EXPECT_TRUE(fired);
  for (int frame = 0; frame < 20; ++frame) {
    world->Update(0.02f);
    world->UpdateVisuals(0.02f);
    world->LateUpdate(0.02f);
  }
  EXPECT_LT(raider->GetShieldHp() + raider->GetHitpoints(), shield + 500.0f);
}

}  // namespace
