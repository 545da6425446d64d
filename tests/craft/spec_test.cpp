/*
 * Checks what AddCraft builds from a configuration name such as crafts.ship: the craft's own
 * values, its shield and weapon groups, its points and cameras, and the turrets and devices
 * mounted on it as children. Parts are reached through the craft's child list, by name or by
 * walking it. Trouble in a file is read back as console lines, except for the one fatal case,
 * which shows a message box and exits with code 2. The expected numbers mirror the configuration
 * files, so the two have to change together.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "craft/shield_generator.h"
#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "objects/object_info.h"
#include "objects/position_units.h"
#include "tests/craft/craft_fixture.h"

namespace {

using CraftSpecTest = CraftTest;

TEST_F(CraftSpecTest, TopLevelKeysAndTheShield) {
  Craft* ship = AddCraft("crafts.ship");
  EXPECT_FLOAT_EQ(ship->transmitterPower, 2500.0f);
  EXPECT_FLOAT_EQ(ship->turnRate, 2.0f);
  // The rank follows from the radius: a radius of 500 would give 0.005.
  EXPECT_FLOAT_EQ(ship->GetRank(), ship->GetRadius() / 100000.0f);
  // Without this check the line above would also pass with a radius and rank of 0.
  EXPECT_GT(ship->GetRank(), 0.0f);
  ShieldGenerator* shield = ship->GetShieldGenerator();
  ASSERT_NE(shield, nullptr);
  EXPECT_EQ(shield->GetOwner(), ship);
  EXPECT_FLOAT_EQ(shield->GetCapacity(), 100.0f);
  EXPECT_FLOAT_EQ(shield->GetRechargeTime(), 10.0f);
  // A new shield is split evenly: a capacity of 100 puts 50 at the rear and 50 at the front.
  EXPECT_FLOAT_EQ(shield->GetRear(), 50.0f);
  EXPECT_FLOAT_EQ(shield->GetFront(), 50.0f);

  Craft* bare = AddCraft("crafts.bare");
  // This craft has a generator too, only with a capacity of 0.
  ASSERT_NE(bare->GetShieldGenerator(), nullptr);
  EXPECT_FLOAT_EQ(bare->GetShieldGenerator()->GetCapacity(), 0.0f);
  EXPECT_FLOAT_EQ(bare->GetShieldGenerator()->GetStrength(), 0.0f);
  // With a capacity of 0 the inverse is held at 1, so there is no division by zero behind it.
  EXPECT_FLOAT_EQ(bare->GetShieldGenerator()->GetInverseCapacity(), 1.0f);
  EXPECT_FLOAT_EQ(bare->GetRank(), 0.0f);
}

TEST_F(CraftSpecTest, WeaponGroupsArePlacedByNumberAndShared) {
  Craft* ship = AddCraft("crafts.ship");
  // The array reaches up to the highest slot in use, 9, which makes ten entries. Slots without a
  // group stay null, so code walking the array has to check each entry.
  ASSERT_EQ(ship->weaponGroups.size(), 10u);
  ASSERT_NE(ship->weaponGroups[0], nullptr);
  ASSERT_NE(ship->weaponGroups[1], nullptr);
  EXPECT_STREQ(ship->weaponGroups[0]->GetDescription().GetText(), "Group zero.");
  EXPECT_STREQ(ship->weaponGroups[1]->GetDescription().GetText(), "Group five.");
  for (std::size_t i = 2; i < 9; ++i) EXPECT_EQ(ship->weaponGroups[i], nullptr) << i;
  EXPECT_STREQ(ship->weaponGroups[9]->GetDescription().GetText(), "Group nine.");
  Craft* second = AddCraft("crafts.ship");
  // Pointers are compared here, not texts: two crafts of one configuration hold the same group
  // object, so a change made through one craft shows in the other.
  EXPECT_EQ(second->weaponGroups[9], ship->weaponGroups[9]);
}

// A group number far beyond the others would size the group array from it (2000000000 entries);
// numbers above 1023 are left out with a console line, 1023 itself is placed.
TEST_F(CraftSpecTest, AWeaponGroupAboveTheLastIsLeftOut) {
  Craft* craft = AddCraft("crafts.fargroups");
  // Slots 0 to 1023 make 1024 entries; the group numbered 2000000000 adds none.
  ASSERT_EQ(craft->weaponGroups.size(), 1024u);
  EXPECT_STREQ(craft->weaponGroups[0]->GetDescription().GetText(), "Group one.");
  EXPECT_STREQ(craft->weaponGroups[1023]->GetDescription().GetText(), "The last one.");
  bool warned = false;
  // All console lines are searched, since the warning may stand anywhere among those written so
  // far. The text has to match exactly, with both the number and the block's name in it.
  for (std::int32_t i = 0; i < engine->console->GetLineCount(); ++i) {
    warned |= engine->console->GetLine(i).text ==
              "Warning: Weapon group 2000000000 (\"weapon-group-2000000000\") is above 1023: the "
              "block is left out";
  }
  EXPECT_TRUE(warned);
}

TEST_F(CraftSpecTest, TheTurretIsAPartOfTheModelMountedOnItsAxis) {
  Craft* ship = AddCraft("crafts.ship");
  Craft* turret = AsCraftObject(ship->FindChild("turret1"));
  ASSERT_NE(turret, nullptr);
  EXPECT_TRUE(turret->mounted);
  EXPECT_EQ(turret->mountedMode, 1);
  EXPECT_TRUE(turret->parentComposite);
  // As a part of the parent the turret turns with it; the frame angles, frame axes and track speed
  // below are its own.
  EXPECT_TRUE(turret->GetAlignToParent());
  EXPECT_FLOAT_EQ(turret->frameAngleLow, -1.0f);
  EXPECT_FLOAT_EQ(turret->frameAngleHigh, 1.0f);
  EXPECT_FLOAT_EQ(turret->trackSpeed, 0.5f);
  EXPECT_FLOAT_EQ(turret->activationTime, 2.0f);
  EXPECT_FLOAT_EQ(turret->frameUp.y, 1.0f);
  EXPECT_FLOAT_EQ(turret->frameForward.z, 1.0f);
  EXPECT_EQ(turret->GetModelCount(), 1);
  const Vector at = WorldUnitsBetween(turret->GetPositionRef(), Position());
  EXPECT_FLOAT_EQ(at.y, 6.0f);
  // A mounted turret is also entered in the world's table, just as the devices and cameras below
  // are.
  EXPECT_TRUE(world->IsInTable(turret));
}

TEST_F(CraftSpecTest, PointsTakeFourOfAKindAndOnlyPointHelpers) {
  Craft* ship = AddCraft("crafts.ship");
  // The count bounds the array: with 4 points, index 3 is the last one that may be read.
  EXPECT_EQ(ship->scoopPointCount, 4);
  EXPECT_FLOAT_EQ(ship->scoopPoints[3].x, 4.0f);
  EXPECT_EQ(ship->cargoInputPointCount, 1);
  EXPECT_FLOAT_EQ(ship->cargoInputPoints[0].x, 1.0f);
}

TEST_F(CraftSpecTest, DevicesAreClonesOfOneSharedPrototype) {
  Craft* twins = AddCraft("crafts.twins");
  std::vector<Craft*> devices;
  for (zObject* child : twins->children) {
    Craft* device = AsCraftObject(child);
    // The child list also holds objects that are not crafts, for which AsCraftObject gives null,
    // so that is tested before the mounted flag is read.
    if (device && device->mounted) devices.push_back(device);
  }
  ASSERT_EQ(devices.size(), 2u);
  // The prototype is kept by the engine under "device-" followed by the configuration name. It is
  // not mounted itself: the craft's devices must be different objects that carry its values.
  zObject* prototype = engine->FindNamedEntry("device-crafts.pod");
  ASSERT_NE(prototype, nullptr);
  for (Craft* device : devices) {
    EXPECT_NE(device, prototype);
    EXPECT_STREQ(device->GetFullName(), "Test pod");
    // The second block's own keys are not read: both take the prototype's.
    EXPECT_FLOAT_EQ(device->trackSpeed, 1.0f);
    EXPECT_FLOAT_EQ(device->frameUp.y, -1.0f);
    const Vector at = WorldUnitsBetween(device->GetPositionRef(), Position());
    EXPECT_FLOAT_EQ(at.y, -5.0f);
    EXPECT_TRUE(world->IsInTable(device));
  }
}

TEST_F(CraftSpecTest, CamerasSplitTheirNameAndConfiguration) {
  Craft* ship = AddCraft("crafts.ship");
  // A camera is looked up by the name part alone; the configuration split off from it is no longer
  // in the object's name.
  WorldObject* first = AsWorld(ship->FindChild("camera_1"));
  WorldObject* second = AsWorld(ship->FindChild("camera_2"));
  // A helper named "camera_" is shorter than a camera name: it is taken as it is.
  WorldObject* shortName = AsWorld(ship->FindChild("camera_"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(shortName, nullptr);
  EXPECT_TRUE(world->IsInTable(first));
  const Vector at = WorldUnitsBetween(first->GetPositionRef(), Position());
  EXPECT_FLOAT_EQ(at.y, 2.0f);
  EXPECT_FLOAT_EQ(at.z, 10.0f);
  EXPECT_FLOAT_EQ(WorldUnitsBetween(second->GetPositionRef(), Position()).z, -10.0f);
}

// The turrets and devices mounted on the craft.
std::vector<Craft*> MountedParts(Craft* craft) {
  std::vector<Craft*> parts;
  for (zObject* child : craft->children) {
    Craft* part = AsCraftObject(child);
    // Only direct children are looked at. Parts mounted on a part take a second call with that
    // part, as the cycle test below makes.
    if (part && part->mounted) parts.push_back(part);
  }
  return parts;
}

// A turret or device naming a craft whose file is being built higher up would build the chain
// again without end: it is left out with a console line naming both files, and the rest of the
// craft is built.
TEST_F(CraftSpecTest, APartNamingACraftBeingBuiltIsLeftOut) {
  const std::string tail = ", a craft already being built: the part is left out";
  struct Case {
    const char* config;
    std::vector<std::string> warnings;
    std::size_t parts;  // turrets and devices kept
  };
  // In the last case cyclea mounts a part built from cycleb, and both the cannon and the device of
  // cycleb name cyclea again. Those two are left out, each with its warning, while the part itself
  // stays: two warnings, one part kept.
  const Case cases[] = {
      // Names differing in case name one file.
      {"crafts.selfdevice",
       {"Warning: Device \"pd1\" in crafts.selfdevice names crafts.SelfDevice" + tail},
       0},
      {"crafts.selfcannon",
       {"Warning: Cannon \"turret1\" in crafts.selfcannon names crafts.selfcannon" + tail},
       0},
      // Through a second file: that file's craft is built without its parts.
      {"crafts.cyclea",
       {"Warning: Cannon \"turret1\" in crafts.cycleb names crafts.cyclea" + tail,
        "Warning: Device \"pd1\" in crafts.cycleb names crafts.cyclea" + tail},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    // Remembers where the console stands, so that warnings of earlier cases are not counted for
    // this one.
    const std::int32_t mark = engine->console->GetLineCount();
    Craft* craft = AddCraft(c.config);
    std::vector<std::string> warnings;
    for (std::int32_t i = mark; i < engine->console->GetLineCount(); ++i) {
      const std::string line = engine->console->GetLine(i).text.GetText();
      // Searching backwards from position 0 can only match at the start of the line, so this keeps
      // lines that begin with the prefix and drops other output.
      if (line.rfind("Warning: ", 0) == 0) warnings.push_back(line);
    }
    EXPECT_EQ(warnings, c.warnings);
    // The cargo bay shows that the rest of the craft was built after the part was left out.
    ASSERT_EQ(craft->cargoBays.size(), 1u);
    const std::vector<Craft*> parts = MountedParts(craft);
    ASSERT_EQ(parts.size(), c.parts);
    // A part that was kept has none of its own, so the chain ends after one level.
    for (Craft* part : parts) EXPECT_TRUE(MountedParts(part).empty());
  }
}

TEST_F(CraftSpecTest, ACannonWithoutAModelIsSkipped) {
  Craft* bare = AddCraft("crafts.bare");
  for (zObject* child : bare->children) EXPECT_EQ(AsCraftObject(child), nullptr);
}

// The box keeps its words first and then says which helper of which model, named in which file.
TEST_F(CraftSpecTest, ACameraHelperOfTheWrongKindEndsTheGame) {
  // In this style the test program is started again for the death test, so the child process does
  // not inherit threads in an unknown state.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The statement runs in the child process, so neither the hook nor the exit touches the other
  // tests. The pattern is matched against what the child writes to stderr, which is why the hook
  // prints the box's caption and text there.
  EXPECT_EXIT(
      {
        plat::win::SetMessageBoxHook([](const char* caption, const char* text) {
          fprintf(stderr, "box: %s / %s\n", caption, text);
        });
        AddCraft("crafts.badcamera");
      },
      ::testing::ExitedWithCode(2),
      R"(box: Helper type error / expecting vector / point \(the helper "camera_1[^"]*" of the )"
      R"(model badcamera, named in scripts\\crafts\\badcamera\.ini\))");
}

}  // namespace
