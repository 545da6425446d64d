#include <gtest/gtest.h>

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
