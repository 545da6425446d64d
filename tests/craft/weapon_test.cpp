/*
 * Exercises Weapon on its own and through the Craft that carries it: key defaults, battery, fire
 * requests, bolts, beams, aiming, cloning and the craft's weapon list. A weapon's frame has two
 * passes: Update recharges the battery, fades a beam that is no longer fired and raises requests
 * in auto mode, and LateUpdate acts on the pending request. Messages therefore go in between the
 * two, as FireOnce does. Tests that call Fire directly skip both passes, so they set the cooldown
 * and battery themselves. The craft keeps a list of weapons, an active weapon, a range and a
 * firepower, which must follow as weapons and turrets come and go.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "craft/shot.h"
#include "craft/shot_type.h"
#include "craft/weapon.h"
#include "objects/clone_object.h"
#include "objects/light.h"
#include "tests/craft/craft_fixture.h"
#include "world/prefetch_ahead.h"

namespace {

// Weapons on a craft at battle stations in the test world, with the test folder's shot types.
class WeaponTest : public CraftTest {
 protected:
  void SetUp() override {
    CraftTest::SetUp();
    engine->renderer->CreateMaterial("testline");
  }

  // A craft without models (nothing blocks its guns), ready to fire.
  Craft* Gunship(double x = 0, double z = 0) {
    Craft* craft = AddCraft(nullptr, x, 0, z);
    craft->battleStations = true;
    return craft;
  }

  // A weapon on the craft 5 ahead of its centre, its muzzle along +z.
  Weapon* Mount(Craft* craft, const std::string& keys, std::int32_t group = 0) {
    // The three numbers after the craft are the offset and the next three the muzzle direction.
    // The group argument holds only if the keys name no group.
    auto* weapon = new Weapon(("gun|" + keys).c_str(), craft, 0, 0, 5, 0, 0, 1, group);
    weapon->JoinDimension(world);
    return weapon;
  }

  // One frame of the weapon's two passes with a fire request.
  void FireOnce(Weapon* weapon, float dt = 0.02f) {
    weapon->Update(dt);
    // The request goes out after Update, so that LateUpdate of the same frame still finds it, and
    // it names the weapon's own group so that it matches.
    weapon->SendMessage(nullptr, Weapon::kFireRequest, 1, weapon->group, Weapon::kFireAlways, 0, 0);
    weapon->LateUpdate(dt);
  }
};

TEST_F(WeaponTest, KeysGiveTheBatteryCostAndSpeedTheirDefaults) {
  struct Case {
    const char* keys;
    float costFactor, battery, rate, inverseSpeed, speed;
  };
  // Efficiency enters as 1 / (|efficiency| + 0.001), so 0 gives 1000 and -4 gives 1 / 4.001. The
  // recharge time gets the same 0.001, making 50 / 2.001 of a 50 battery over 2 s. The inverse
  // speed is 1 / speed only for the positive key; the other rows give 1e-7, even the one whose
  // speed ends as 5.
  const Case cases[] = {
      {"shottype=testbolt|shotspeed=1000", 2.0f, 800.0f, 200.0f, 0.001f, 1000.0f},
      {"shottype=testbolt|efficiency=0", 1.0f / 0.001f, 800.0f, 200.0f, 1e-7f, 1.0f},
      {"shottype=testbolt|efficiency=-4|battery=50|battery-recharge-time=2", 1.0f / 4.001f, 50.0f,
       50.0f / 2.001f, 1e-7f, 1.0f},
      {"shotspeed=0", 2.0f, 1000.0f, 200.0f, 1e-7f, 0.0f},
      {"shottype=testbolt|shotspeed=-5", 2.0f, 800.0f, 200.0f, 1e-7f, 5.0f},
  };
  Craft* craft = Gunship();
  for (const Case& c : cases) {
    Weapon* weapon = Mount(craft, c.keys);
    EXPECT_FLOAT_EQ(weapon->energyCostFactor, c.costFactor) << c.keys;
    EXPECT_FLOAT_EQ(weapon->batteryLevel, c.battery) << c.keys;
    EXPECT_FLOAT_EQ(weapon->batteryCapacity, c.battery) << c.keys;
    EXPECT_FLOAT_EQ(weapon->rechargeRate, c.rate) << c.keys;
    EXPECT_FLOAT_EQ(weapon->inverseShotSpeed, c.inverseSpeed) << c.keys;
    EXPECT_FLOAT_EQ(weapon->shotSpeed, c.speed) << c.keys;
  }
  // A negative speed turns the muzzle around.
  EXPECT_LT(Mount(craft, "shottype=testbolt|shotspeed=-5")->muzzleVelocity.z, 0.0f);
}

TEST_F(WeaponTest, AWeaponStartsOnALineAndItsFrameFieldsFillOneLine) {
  // Made by the reader's constructor and by cloning, weapons are read by every pass of a frame.
  Craft* craft = Gunship();
  Weapon* made = Mount(craft, "shottype=testbolt");
  // The copy never joins the world, so the test owns it; it is deleted at the end of the body,
  // before the fixture is torn down.
  const std::unique_ptr<Weapon> copy(static_cast<Weapon*>(CloneObject(made, craft)));
  for (Weapon* weapon : {made, copy.get()}) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(weapon) % 64, 0u);
    // The end pointer is one past fireRequested, so that field is covered too. The mask has one
    // bit for each cache line touched, and a single bit means that the fields from shotType to
    // fireRequested share one line. A field added between them can break this.
    const std::uint32_t own =
        prefetch_ahead::LinesSpanning(weapon, &weapon->shotType, &weapon->fireRequested + 1);
    EXPECT_EQ(std::popcount(own), 1);
  }
}

TEST_F(WeaponTest, TheIdIsTheFireGroupAndTheKeyOverridesTheArgument) {
  Craft* craft = Gunship();
  Weapon* weapon = Mount(craft, "shottype=testbolt|group=3", 1);
  EXPECT_EQ(weapon->GetId(), 3);
  // Weapon's GetId hides the object's own id behind the fire group; the qualified call still
  // reaches the object's.
  EXPECT_NE(weapon->zObject::GetId(), 3);
  EXPECT_EQ(Mount(craft, "shottype=testbolt", 2)->GetId(), 2);
}

TEST_F(WeaponTest, TheBatteryRechargesInSteps) {
  Craft* craft = Gunship();
  Weapon* weapon = Mount(craft, "shottype=testbolt");
  weapon->batteryLevel = 0.0f;
  // The step timer collects 0.2 s frames until it passes 0.5 s; the step then pays the whole
  // collected time and keeps the excess.
  for (int i = 0; i < 3; ++i) {
    weapon->Update(0.2f);
    EXPECT_FLOAT_EQ(weapon->batteryLevel, 0.0f) << i;
  }
  // After three frames the timer stands at 0.6 s, but the step is paid only at the start of the
  // fourth, whose own 0.2 s is not collected. The battery gains 200 x 0.6 = 120, and 0.6 - 0.5
  // leaves 0.1 on the timer.
  weapon->Update(0.2f);
  EXPECT_FLOAT_EQ(weapon->batteryLevel, 200.0f * 0.6f);
  EXPECT_NEAR(weapon->rechargeStepTimer, 0.1f, 1e-6f);
  // A full battery does not advance the timer.
  weapon->batteryLevel = weapon->batteryCapacity;
  weapon->Update(0.2f);
  EXPECT_NEAR(weapon->rechargeStepTimer, 0.1f, 1e-6f);
}

TEST_F(WeaponTest, FireRequestsFollowTheGroupAndTheMode) {
  struct Case {
    std::int32_t weaponGroup, autoMode, group, mode;
    bool fires;
  };
  // Mode -1 fires whether or not the weapon is in auto mode, -2 only when it is not, and 7 does
  // not fire. A weapon of group -1 answers a request for group 5, but the reverse does not hold: a
  // request for group -1 does not reach a weapon of group 2.
  const Case cases[] = {
      {0, 0, 0, -1, true},  {0, 0, 1, -1, false},  {2, 0, -1, -1, false},
      {-1, 0, 5, -1, true}, {-1, 0, -1, -2, true}, {0, 1, 0, -2, false},
      {0, 1, 0, -1, true},  {0, 0, 0, -2, true},   {0, 0, 0, 7, false},
  };
  Craft* craft = Gunship();
  for (const Case& c : cases) {
    // A new weapon for each case, since a request left pending by an earlier one would hide a
    // refusal.
    Weapon* weapon = Mount(craft, "shottype=testbolt", c.weaponGroup);
    weapon->autoMode = c.autoMode;
    weapon->SendMessage(nullptr, Weapon::kFireRequest, 1, c.group, c.mode, 0, 0);
    EXPECT_EQ(weapon->fireRequested, c.fires)
        << c.weaponGroup << " " << c.autoMode << " " << c.group << " " << c.mode;
  }
  Weapon* weapon = Mount(craft, "shottype=testbolt");
  weapon->SendMessage(nullptr, Weapon::kAutoMode, 3, 1, -3, 0, 0);
  EXPECT_EQ(weapon->autoMode, 1);
}

TEST_F(WeaponTest, ABoltFiresOnlyAtBattleStationsWhenTheCooldownIsExactlyZero) {
  Craft* craft = Gunship();
  Weapon* weapon = Mount(craft, "shottype=testbolt|shotspeed=1000|recharge=0.5");
  craft->battleStations = false;
  FireOnce(weapon);
  EXPECT_EQ(world->GetActiveShotCount(), 0);
  // The refused request is dropped, so the gun does not go off by itself once the craft reaches
  // battle stations.
  EXPECT_FALSE(weapon->fireRequested);

  craft->battleStations = true;
  weapon->cooldown = 1e-6f;
  // Fire is called without Update, so the cooldown is still 1e-6 when it is tested: even that
  // little blocks the shot.
  weapon->Fire(0.02f);
  EXPECT_EQ(world->GetActiveShotCount(), 0);
  weapon->cooldown = 0.0f;
  FireOnce(weapon);
  ASSERT_EQ(world->GetActiveShotCount(), 1);
  EXPECT_FLOAT_EQ(weapon->cooldown, 0.5f);
  EXPECT_FLOAT_EQ(weapon->batteryLevel, 800.0f - 200.0f);
  ASSERT_NE(weapon->currentShot, nullptr);
  EXPECT_FLOAT_EQ(weapon->currentShot->course.z, 1000.0f);

  // Not enough energy drops the request without a shot.
  weapon->cooldown = 0.0f;
  // The shot above cost 200, so 199 is just too little.
  weapon->batteryLevel = 199.0f;
  weapon->Fire(0.02f);
  EXPECT_EQ(world->GetActiveShotCount(), 1);
}

TEST_F(WeaponTest, AGunFiringIntoItsOwnHullWaitsUpToTwoSeconds) {
  Craft* craft = AddCraft("crafts.armed");
  craft->battleStations = true;
  // Behind the hull, the muzzle through it.
  auto* weapon = new Weapon("gun|shottype=testbolt", craft, 0, 0, -20, 0, 0, 1, 0);
  weapon->JoinDimension(world);
  FireOnce(weapon);
  EXPECT_EQ(world->GetActiveShotCount(), 0);
  // The wait differs from run to run, so only its range can be checked. The battery stays at its
  // full 800: a blocked shot costs nothing.
  EXPECT_GE(weapon->cooldown, 0.0f);
  EXPECT_LE(weapon->cooldown, 2.0f);
  EXPECT_FLOAT_EQ(weapon->batteryLevel, 800.0f);
}

TEST_F(WeaponTest, AnAutoModeBoltHoldsFireOutsideItsCone) {
  // Targets 0.9 and 1.0 rad off the muzzle.
  for (float angle : {0.9f, 1.0f}) {
    Craft* craft = Gunship();
    Weapon* weapon = Mount(craft, "shottype=testbolt|shotspeed=1000");
    weapon->autoMode = 1;
    // The target lies 1000 away, turned from +z by the angle: about (783, 0, 622) for 0.9 rad.
    Ball* target = AddBall(1000.0 * std::sin(angle), 0, 1000.0 * std::cos(angle), 5.0f);
    craft->SetTarget(target, false);
    weapon->Update(0.02f);
    // In auto mode Update raises the request by itself at both angles; the cone is tested only
    // when LateUpdate comes to fire.
    EXPECT_TRUE(weapon->fireRequested) << angle;
    weapon->LateUpdate(0.02f);
    EXPECT_EQ(world->GetActiveShotCount(), angle < Weapon::kAutoCone ? 1 : 0) << angle;
    if (angle > Weapon::kAutoCone) {
      // Holding fire starts no cooldown, so the gun can fire as soon as a target enters the cone.
      EXPECT_EQ(weapon->cooldown, 0.0f);
    }
    // The bolt of the first round must go, or the second round would count it.
    world->Clear();
  }
}

TEST_F(WeaponTest, ABeamLivesWhileFiredAndFadesWhenLetGo) {
  Craft* craft = Gunship();
  Weapon* weapon = Mount(craft, "shottype=shots.beam|shotspeed=800|recharge=2");
  ASSERT_TRUE(weapon->isBeam);
  FireOnce(weapon);
  Shot* beam = weapon->currentShot;
  ASSERT_NE(beam, nullptr);
  // A beam is the weapon's child while it lives, and it does not age by itself: the weapon decides
  // how long it lasts.
  EXPECT_EQ(beam->GetParent(), weapon);
  EXPECT_FALSE(beam->aging);
  EXPECT_FALSE(beam->launchPending);
  // Held: life 0.3 after every refresh.
  FireOnce(weapon);
  EXPECT_FLOAT_EQ(beam->lifeLeft, 0.3f);
  EXPECT_EQ(weapon->currentShot, beam);
  // Let go: 0.1 a frame, whatever the frame time, then released with the full cooldown.
  weapon->Update(0.5f);
  EXPECT_NEAR(beam->lifeLeft, 0.2f, 1e-6f);
  int frames = 1;
  // One fading frame has passed and about two more use up the remaining 0.2. The bound of 5 leaves
  // room for rounding, and the 10 ends the loop if the beam is never released.
  while (weapon->currentShot && frames < 10) {
    weapon->Update(0.02f);
    ++frames;
  }
  EXPECT_LE(frames, 5);
  EXPECT_EQ(weapon->currentShot, nullptr);
  EXPECT_FLOAT_EQ(weapon->cooldown, 2.0f);
  EXPECT_TRUE(beam->aging);
}

TEST_F(WeaponTest, ABeamHeldPastItsLifetimeCoolsForMostOfItsRecharge) {
  Craft* craft = Gunship();
  Weapon* weapon = Mount(craft, "shottype=shots.beam|shotspeed=800|recharge=2");
  FireOnce(weapon);
  // Set by hand to spare 3.5 s of frames. The request still goes out below, so the beam ends
  // because of its age and not because it was let go.
  weapon->beamTime = 3.5f;  // past the type's lifetime of 3 s
  weapon->SendMessage(nullptr, Weapon::kFireRequest, 1, 0, -1, 0, 0);
  weapon->LateUpdate(0.02f);
  EXPECT_EQ(weapon->currentShot, nullptr);
  // The cooldown falls between 75% and 100% of the recharge of 2 s, unlike the full 2 s after a
  // beam is let go.
  EXPECT_GE(weapon->cooldown, 1.5f);
  EXPECT_LE(weapon->cooldown, 2.0f);
}

TEST_F(WeaponTest, TheFirstShotDrawsThreeSpreadAngles) {
  Craft* craft = Gunship();
  Weapon* weapon = Mount(craft, "shottype=testbolt|shotspeed=1000|accuracy=0.5|aim-amount=0");
  plat::Srand(7);
  weapon->Fire(0.02f);
  ASSERT_NE(weapon->currentShot, nullptr);
  // The draw that follows Fire marks how far the generator has moved. Replaying the seed with
  // three draws and meeting the same value next shows that Fire took exactly three.
  const int next = plat::Rand();
  plat::Srand(7);
  const float spread = 0.5f * 0.005f;
  float angles[3];
  // Dividing by 16383 and subtracting 1 maps a draw of 0 to 32767 onto about -1 to 1, so each
  // angle stays within about 0.0025.
  for (float& a : angles) a = (static_cast<float>(plat::Rand()) / 16383.0f - 1.0f) * spread;
  EXPECT_EQ(plat::Rand(), next);
  const Rotation expected(angles[0], angles[1], angles[2]);
  EXPECT_FLOAT_EQ(weapon->spreadRotation.x, expected.x);
  EXPECT_FLOAT_EQ(weapon->spreadRotation.w, expected.w);
  // A bolt weapon keeps its spread (its last shot stays its current shot): no more draws.
  weapon->cooldown = 0.0f;
  plat::Srand(7);
  weapon->Fire(0.02f);
  const int after = plat::Rand();
  plat::Srand(7);
  EXPECT_EQ(plat::Rand(), after);
}

TEST_F(WeaponTest, ChooseApproachSideReadsTheAxesAndPositions) {
  // Outside a world the axes follow the direction at once.
  std::vector<std::unique_ptr<Ball>> balls;
  // The vector owns the balls, and callers get plain pointers. Those stay valid as it grows,
  // because only the unique_ptrs move and not the balls.
  auto place = [&balls](double x, double y, const Rotation& r) {
    balls.push_back(std::make_unique<Ball>());
    balls.back()->SetPosition(Position::FromDoubles(x, y, 0));
    balls.back()->SetDirection(r);
    return balls.back().get();
  };
  const Rotation ahead;
  const Rotation reversed(Vector(0, 1, 0), 3.1415927f);
  const Rotation reversedUpsideDown = reversed * Rotation(Vector(0, 0, 1), 3.1415927f);
  // A roll leaves the forward axes aligned and parts the up axes by 0.5 rad, whose cosine is about
  // 0.88.
  const Rotation tilted(Vector(0, 0, 1), 0.5f);  // a roll: f stays 1 > u
  EXPECT_EQ(ChooseApproachSide(nullptr, place(0, 0, ahead)), 0);
  EXPECT_EQ(ChooseApproachSide(place(0, 0, ahead), place(0, 0, reversed)), 1);
  EXPECT_EQ(ChooseApproachSide(place(0, 0, ahead), place(0, 0, reversedUpsideDown)), 3);
  // Both facing the same way: with f <= u the x coordinates decide.
  EXPECT_EQ(ChooseApproachSide(place(10, 0, ahead), place(0, 0, ahead)), 1);
  EXPECT_EQ(ChooseApproachSide(place(-10, 0, ahead), place(0, 0, ahead)), 2);
  // Rolled: f stays 1, u drops, and the heights decide.
  Ball* low = place(0, -5, tilted);
  EXPECT_EQ(ChooseApproachSide(place(0, 5, ahead), low), 3);
  EXPECT_EQ(ChooseApproachSide(place(0, -10, ahead), low), 4);
  // Any other case draws 1, 2 or 3, and 4 only for the largest draw.
  Ball* side = place(0, 0, Rotation(Vector(0, 1, 0), 1.5707964f));
  // With this seed the first draw is the largest one, the only way to get 4 here. A change to the
  // generator would need another seed.
  plat::Srand(30091);
  EXPECT_EQ(ChooseApproachSide(place(0, 0, ahead), side), 4);
  plat::Srand(1);
  const std::int32_t drawn = ChooseApproachSide(place(0, 0, ahead), side);
  EXPECT_GE(drawn, 1);
  EXPECT_LE(drawn, 3);
}

TEST_F(WeaponTest, ACloneCopiesTheWeaponAndSharesTheShotType) {
  Craft* craft = Gunship();
  Weapon* weapon = Mount(craft, "shottype=testbolt|shotspeed=700|recharge=0.25|group=4|flame=2");
  weapon->batteryLevel = 123.0f;
  weapon->autoMode = 1;
  ASSERT_NE(weapon->flameLight, nullptr);
  auto* copy = static_cast<Weapon*>(CloneObject(weapon, craft));
  ASSERT_NE(copy, nullptr);
  copy->JoinDimension(world);
  EXPECT_EQ(copy->GetTypeCode(), kTypeWeapon);
  EXPECT_EQ(copy->GetShotType(), weapon->GetShotType());
  EXPECT_EQ(copy->group, 4);
  EXPECT_FLOAT_EQ(copy->shotSpeed, 700.0f);
  EXPECT_FLOAT_EQ(copy->recharge, 0.25f);
  EXPECT_FLOAT_EQ(copy->batteryLevel, 123.0f);
  // Auto mode is not copied, though the battery level is: the copy starts with it off.
  EXPECT_EQ(copy->autoMode, 0);
  ASSERT_NE(copy->flameLight, nullptr);
  EXPECT_NE(copy->flameLight, weapon->flameLight);
  // Each weapon needs a flame light of its own, since the light is a child of the weapon and moves
  // with it.
  EXPECT_EQ(copy->flameLight->GetParent(), copy);
  EXPECT_FLOAT_EQ(copy->flameLevel, 2.0f);
}

TEST_F(WeaponTest, TheReaderMountsAWeaponOnEveryShotSourceWithAHelper) {
  Craft* craft = AddCraft("crafts.armed");
  ASSERT_EQ(craft->weapons.size(), 3u);
  for (Weapon* weapon : craft->weapons) {
    EXPECT_STREQ(weapon->GetName(), "ss");
    EXPECT_EQ(weapon->GetParent(), craft);
    EXPECT_TRUE(world->IsInTable(weapon));
  }
  EXPECT_FLOAT_EQ(craft->weapons[0]->mountOffset.x, 3.0f);
  EXPECT_EQ(craft->weapons[2]->group, 2);
  // The last weapon built becomes the active one: a beam reaches its shot speed.
  EXPECT_EQ(craft->GetActiveWeapon(), craft->weapons[2]);
  EXPECT_FLOAT_EQ(craft->weaponRange, 800.0f);
  // Building a weapon makes it active without selecting its group: the active one is of group 2
  // while the selected group is still 0.
  EXPECT_EQ(craft->selectedWeaponGroup, 0);
}

TEST_F(WeaponTest, FirepowerIsRecomputedFromZeroOnEveryChange) {
  Craft* craft = AddCraft("crafts.armed");
  // Two bolts of 100 every 0.5 s and a beam of 50.
  EXPECT_FLOAT_EQ(craft->firepower, 450.0f);
  // The craft's weapons are offered again, first through the craft and then one alone. Entries
  // already in the list must not be added or counted twice.
  craft->AddWeaponsOf(craft);
  craft->AddWeaponsOf(craft->weapons[0]);
  EXPECT_FLOAT_EQ(craft->firepower, 450.0f);
  Weapon* beam = craft->weapons[2];
  // Deleting the weapon takes it off the list, clears the active weapon, which it was, and brings
  // the firepower down by its 50.
  delete beam;
  EXPECT_EQ(craft->weapons.size(), 2u);
  EXPECT_EQ(craft->GetActiveWeapon(), nullptr);
  EXPECT_FLOAT_EQ(craft->firepower, 400.0f);
}

TEST_F(WeaponTest, SelectingAnUnknownIdKeepsTheActiveWeapon) {
  Craft* craft = AddCraft("crafts.armed");
  craft->SelectWeaponById(0);
  EXPECT_EQ(craft->GetActiveWeapon(), craft->weapons[0]);
  EXPECT_FLOAT_EQ(craft->weaponRange, 1000.0f * 2.0f);
  craft->SelectWeaponById(7);
  // The unknown id is still stored as the selected group, so afterwards the selected group and the
  // active weapon need not agree.
  EXPECT_EQ(craft->selectedWeaponGroup, 7);
  EXPECT_EQ(craft->GetActiveWeapon(), craft->weapons[0]);
}

TEST_F(WeaponTest, TurretWeaponsJoinTheCarriersList) {
  Craft* carrier = AddCraft();
  auto* turret = new Craft();
  auto* inactive = new Craft();
  inactive->JoinDimension(world);
  // An inactive craft's weapons stay out of the carrier's list, which is why it holds two entries
  // below and not three.
  inactive->active = 0;
  Mount(turret, "shottype=testbolt");
  Mount(turret, "shottype=testbolt", 1);
  Mount(inactive, "shottype=testbolt");
  turret->SetMountedMode(true);
  EXPECT_EQ(turret->GetActiveWeapon(), turret->weapons[0]);
  turret->SetParent(carrier);
  inactive->SetParent(carrier);
  EXPECT_EQ(carrier->weapons.size(), 2u);
  EXPECT_EQ(carrier->weapons[1], turret->weapons[1]);
  turret->SetParent(nullptr);
  EXPECT_TRUE(carrier->weapons.empty());
  EXPECT_FLOAT_EQ(carrier->firepower, 0.0f);
  // A weapon or a turret that goes away leaves no dangling entry in the carrier's list.
  turret->SetParent(carrier);
  // The weapon sits in both the turret's list and the carrier's, and its deletion must clear it
  // from both. Deleting the turret then does the same for the weapon that is left.
  delete turret->weapons[0];
  ASSERT_EQ(carrier->weapons.size(), 1u);
  delete turret;
  EXPECT_TRUE(carrier->weapons.empty());
}

TEST_F(WeaponTest, TheActiveWeaponClimbsToAMountedParentOnly) {
  for (const bool mounted : {true, false}) {
    Craft* parent = AddCraft();
    parent->mounted = mounted;
    auto* turret = new Craft();
    turret->SetParent(parent);
    Weapon* gun = Mount(turret, "shottype=testbolt|shotspeed=300|lifetime=2");
    // Clears whatever mounting the gun may have made active, so that the checks below see only
    // what the turret passes up.
    parent->SetActiveWeapon(nullptr);
    turret->SetActiveWeapon(gun);
    EXPECT_EQ(turret->GetActiveWeapon(), gun);
    EXPECT_EQ(parent->GetActiveWeapon() == gun, mounted) << mounted;
    EXPECT_FLOAT_EQ(parent->weaponRange, mounted ? turret->weaponRange : 0.0f) << mounted;
    delete turret;
  }
}

TEST_F(WeaponTest, ACloneOfAnArmedCraftFightsLikeItsSource) {
  Craft* craft = AddCraft("crafts.armed");
  // Selects a weapon other than the last one built, which is active by default. The copy can then
  // match only if it carries the choice over, and it must point to its own first weapon, not to
  // the source's.
  craft->SelectWeaponById(0);
  auto* copy = AsCraftObject(CloneObject(craft, nullptr));
  ASSERT_NE(copy, nullptr);
  copy->JoinDimension(world);
  ASSERT_EQ(copy->weapons.size(), 3u);
  EXPECT_NE(copy->weapons[0], craft->weapons[0]);
  EXPECT_EQ(copy->weapons[0]->GetParent(), copy);
  EXPECT_FLOAT_EQ(copy->firepower, craft->firepower);
  EXPECT_EQ(copy->GetActiveWeapon(), copy->weapons[0]);
  EXPECT_FLOAT_EQ(copy->weaponRange, craft->weaponRange);
}

TEST_F(WeaponTest, APlayersWeaponWithoutACompleteLockAimsAtTheMouse) {
  Craft* craft = Gunship();
  craft->SetPlayerControlled(true);
  Weapon* weapon = Mount(craft, "shottype=testbolt|shotspeed=1000|aim-amount=0.1");
  Ball* target = AddBall(0, 0, 1000, 5.0f);
  craft->SetTarget(target, false);
  weapon->Fire(0.02f);
  ASSERT_NE(weapon->currentShot, nullptr);
  EXPECT_TRUE(weapon->aimPointValid);
  EXPECT_EQ(weapon->aimPoint, engine->GetMouseAimPosition());
  // Without the player flag the same weapon leads its target.
  craft->SetPlayerControlled(false);
  // The first shot started the cooldown, which would block the second.
  weapon->cooldown = 0.0f;
  weapon->Fire(0.02f);
  // Neither craft nor target moves, so the leading point is the target's own position.
  EXPECT_EQ(weapon->aimPoint, target->GetPosition());
}

TEST_F(WeaponTest, LeavingTheWorldDropsTheLiveBeamButNoOtherWeaponsShot) {
  Craft* craft = Gunship();
  Weapon* first = Mount(craft, "shottype=testbolt|shotspeed=1000");
  Weapon* second = Mount(craft, "shottype=testbolt|shotspeed=1000");
  first->Fire(0.02f);
  Shot* bolt = first->currentShot;
  ASSERT_NE(bolt, nullptr);
  // The weapon is not told: its currentShot still points to the released entry, which the pool may
  // give to another weapon.
  bolt->Release();
  // The pool hands the same entry to the next shot.
  second->Fire(0.02f);
  ASSERT_EQ(second->currentShot, bolt);
  // Leaving the world clears the stale pointer but must not release the entry, which is now the
  // second weapon's live bolt.
  first->JoinDimension(nullptr);
  EXPECT_EQ(first->currentShot, nullptr);
  EXPECT_TRUE(bolt->inUse);
  // A beam weapon hands its live beam back to the pool.
  Weapon* beamer = Mount(craft, "shottype=shots.beam|shotspeed=800");
  beamer->Fire(0.02f);
  Shot* beam = beamer->currentShot;
  ASSERT_NE(beam, nullptr);
  beamer->JoinDimension(nullptr);
  EXPECT_FALSE(beam->inUse);
  EXPECT_EQ(beam->GetParent(), nullptr);
  // Out of the world, the two weapons are no world's to delete.
  delete first;
  delete beamer;
}

}  // namespace
