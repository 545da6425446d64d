#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "craft/shield_generator.h"
#include "craft/weapon.h"
#include "engine/console/console.h"
#include "engine/sound/sound_driver.h"
#include "object/type_codes.h"
#include "objects/clone_object.h"
#include "objects/light.h"
#include "platform/random/random.h"
#include "tests/craft/craft_fixture.h"

namespace {

using CraftUpdateTest = CraftTest;

Vector Nose(const Rotation& r) {
  Vector v(0.0f, 0.0f, 1.0f);
  v.Rotate(r);
  return v;
}

// The lights among the craft's children, in child order.
std::vector<Light*> ChildLights(Craft* craft) {
  std::vector<Light*> lights;
  for (zObject* child : craft->children) {
    if (child && child->GetTypeCode() == kTypeLight) lights.push_back(static_cast<Light*>(child));
  }
  return lights;
}

TEST_F(CraftUpdateTest, FlareEntriesBecomeLightsAtTheModelsPointsMovingWithTheCraft) {
  const std::int32_t mark = engine->console->GetLineCount();
  Craft* craft = AddCraft("crafts.flared", 100, 0, 0);
  const std::vector<Light*> lights = ChildLights(craft);
  ASSERT_EQ(lights.size(), 2u);
  EXPECT_FLOAT_EQ(lights[0]->GetColor().g, 0.5f);
  EXPECT_FLOAT_EQ(lights[0]->GetIntensity(), 2.0f);
  EXPECT_FLOAT_EQ(lights[1]->GetColor().b, 1.0f);
  EXPECT_FLOAT_EQ(lights[1]->GetIntensity(), 1.0f);
  for (Light* light : lights) {
    EXPECT_TRUE(world->IsInTable(light));
    EXPECT_FALSE(light->HasReflection());
  }
  EXPECT_NEAR(lights[0]->GetPosition().x.ToDouble(), 101.0, 1e-3);
  EXPECT_NEAR(lights[1]->GetPosition().x.ToDouble(), 102.0, 1e-3);
  // A point the model lacks is a console line, not a light.
  EXPECT_EQ(engine->console->GetLine(engine->console->GetLineCount() - 1).text,
            "Warning: Flare point \"nowhere\" is not in the model of Flared craft: no flare");
  EXPECT_GT(engine->console->GetLineCount(), mark);

  // Turned a quarter about y and moved, the craft carries its flares along.
  craft->SetPosition(Position::FromDoubles(0, 500, 0));
  craft->SetDirection(Rotation(Vector(0, 1, 0), std::numbers::pi_v<float> / 2.0f));
  world->Update(0.02f);
  const Position at = lights[1]->GetPosition();
  EXPECT_NEAR(at.y.ToDouble(), 500.0, 1e-2);
  EXPECT_NEAR(std::hypot(at.x.ToDouble(), at.z.ToDouble()), 2.0, 1e-2);
  EXPECT_NEAR(at.x.ToDouble(), 0.0, 1e-2);

  // A copy makes lights of its own; the head's "refl" makes every flare reflect.
  Craft* copy = AsCraftObject(CloneObject(craft, nullptr));
  copy->JoinDimension(world);
  const std::vector<Light*> copied = ChildLights(copy);
  ASSERT_EQ(copied.size(), 2u);
  EXPECT_NE(copied[0], lights[0]);
  const std::vector<Light*> reflecting = ChildLights(AddCraft("crafts.reflflared"));
  ASSERT_EQ(reflecting.size(), 2u);
  for (Light* light : reflecting) EXPECT_TRUE(light->HasReflection());
}

// The flare lights of a craft and the console lines its loading printed.
std::string DescribeFlares(Craft* craft, Console& console, std::int32_t mark) {
  std::string out;
  for (Light* light : ChildLights(craft)) {
    const Color c = light->GetColor();
    const Vector offset = WorldUnitsBetween(light->GetPosition(), craft->GetPosition());
    char line[200];
    std::snprintf(line, sizeof line, "light %.3f %.3f %.3f int %.3f refl %d at %.3f %.3f %.3f\n",
                  c.r, c.g, c.b, light->GetIntensity(), light->HasReflection() ? 1 : 0, offset.x,
                  offset.y, offset.z);
    out += line;
  }
  for (std::int32_t i = mark; i < console.GetLineCount(); ++i) {
    out += std::string(console.GetLine(i).text.GetText()) + "\n";
  }
  return out;
}

// A copy, of a loaded craft or of a prototype that never loaded (a factory's), makes the lights
// and prints the warnings that a craft built from the file makes and prints.
TEST_F(CraftUpdateTest, CopiesMakeTheFlareLightsAndWarningsOfACraftBuiltFromTheFile) {
  for (const char* config : {"crafts.flared", "crafts.reflflared"}) {
    SCOPED_TRACE(config);
    Console& console = *engine->console;
    std::int32_t mark = console.GetLineCount();
    Craft* built = AddCraft(config, 100, 0, 0);
    const std::string expected = DescribeFlares(built, console, mark);
    ASSERT_NE(expected.find("light"), std::string::npos);
    auto* prototype = new Craft("", (std::string("config=") + config).c_str(), nullptr);
    for (Craft* source : {prototype, built}) {
      mark = console.GetLineCount();
      Craft* copy = AsCraftObject(CloneObject(source, nullptr));
      copy->SetPosition(Position::FromDoubles(-300, 20, 0));
      copy->JoinDimension(world);
      EXPECT_EQ(DescribeFlares(copy, console, mark), expected);
    }
    // Into the world, which deletes it with the cameras it made (a prototype of the game lives
    // as long as the program).
    prototype->JoinDimension(world);
  }
}

TEST_F(CraftUpdateTest, DrawsComeInOrderShieldThenTheLeadFactorsTestAndGoal) {
  // A seed whose second draw passes the 0.1 test.
  std::uint32_t seed = 1;
  for (;; ++seed) {
    plat::Srand(seed);
    plat::Rand();
    if (static_cast<float>(plat::Rand()) / 32767.0f < 0.1f) break;
  }
  plat::Srand(seed);
  const int r0 = plat::Rand();
  plat::Rand();
  const int r1 = plat::Rand();
  const int r2 = plat::Rand();
  Ball* target = AddBall(100, 0, 0);
  plat::Srand(seed);
  Craft* craft = AddCraft("crafts.bare");
  EXPECT_FLOAT_EQ(craft->GetShieldGenerator()->GetRechargeTimer(), r0 / 32767.0f);
  craft->SetTarget(target, false);
  craft->Update(0.5f);
  EXPECT_FLOAT_EQ(craft->wanderCurrent, 1.0f);
  EXPECT_FLOAT_EQ(craft->wanderGoal, (r1 / 16383.0f - 1.0f) + 0.4f + (r2 / 32767.0f) * 0.5f);
}

TEST_F(CraftUpdateTest, TheAfterburnerRunsDown) {
  Craft* craft = AddCraft();
  craft->afterburnerLevel = 0.4f;
  craft->Update(0.02f);
  EXPECT_FLOAT_EQ(craft->afterburnerLevel, 0.39f);
  craft->afterburnerLevel = 1.0f;
  craft->Update(0.02f);
  EXPECT_FLOAT_EQ(craft->afterburnerLevel, 0.99999f);
  craft->Update(0.5f);
  EXPECT_FLOAT_EQ(craft->afterburnerLevel, 0.99999f - 0.25f);
  craft->Update(5.0f);
  EXPECT_FLOAT_EQ(craft->afterburnerLevel, 0.0f);
}

TEST_F(CraftUpdateTest, AFarCraftCatchesUpAfterTwelveSeconds) {
  Craft* craft = AddCraft();
  Ball* target = AddBall(100, 0, 0);
  craft->SetTarget(target, false);
  craft->wanderCurrent = 0.2f;
  craft->wanderGoal = 1.7f;
  craft->lastUpdateTime = 0.0f;
  engine->gameTime = 12.0f;
  craft->UpdateInactive();
  EXPECT_FLOAT_EQ(craft->lastUpdateTime, 12.0f);
  EXPECT_FLOAT_EQ(craft->wanderCurrent, 1.7f);
}

TEST_F(CraftUpdateTest, AMountTracksAtItsSpeedAndLandsOnTheAim) {
  for (float seconds : {0.5f, 1.0f}) {
    Craft mount;
    mount.trackSpeed = 0.5f;
    mount.frameAngleLow = 0.0f;
    mount.frameAngleHigh = 6.2831855f;
    const Vector start = Nose(mount.GetDirection());
    mount.TrackDirection(Vector(1.0f, 0.0f, 0.0f), seconds);
    const Vector nose = Nose(mount.GetDirection());
    const float turned = start.GetAngleTo(nose);
    EXPECT_NEAR(turned, std::numbers::pi_v<float> / 2.0f * seconds, 1e-4f) << seconds;
    if (seconds == 1.0f) {
      // A whole step lands on the aim: straight along the cross axis, angle 0 of the swivel.
      EXPECT_NEAR(nose.GetAngleTo(Nose(Rotation(mount.frameUp, -1.5707964f))), 0.0f, 1e-4f);
    }
  }
}

TEST_F(CraftUpdateTest, ATargetThatIsGoneOrUnseenIsDropped) {
  Craft* craft = AddCraft();
  Ball* target = AddBall(100, 0, 0);
  craft->SetTarget(target, false);
  craft->LateUpdate(0.1f);
  EXPECT_EQ(craft->GetTarget(), target);
  delete target;
  craft->LateUpdate(0.1f);
  EXPECT_EQ(craft->targetHandle.id, -1);
  Ball* far = AddBall(1e7, 0, 0);
  craft->SetTarget(far, false);
  craft->LateUpdate(0.1f);
  EXPECT_EQ(craft->targetHandle.id, -1);
}

TEST_F(CraftUpdateTest, AnArmedMountGoesToBattleStationsAfterItsActivationTime) {
  Craft* ship = AddCraft("crafts.ship");
  Craft* turret = AsCraftObject(ship->FindChild("turret1"));
  ASSERT_NE(turret, nullptr);
  Ball* target = AddBall(0, 200, 0);
  turret->SetTarget(target, false);
  turret->Update(1.0f);
  EXPECT_FALSE(turret->battleStations);
  turret->Update(1.0f);
  EXPECT_TRUE(turret->battleStations);
  EXPECT_FLOAT_EQ(turret->activationTimer, 2.0f);
}

}  // namespace

namespace {

TEST_F(CraftUpdateTest, AMountsAimIsClampedToItsLimits) {
  Craft mount;
  mount.trackSpeed = 10.0f;
  mount.frameAngleLow = 1.0f;
  mount.frameAngleHigh = 2.0f;
  // Straight along the cross axis is angle 0: below the low limit, so the aim takes angle 1.
  mount.TrackDirection(Vector(1.0f, 0.0f, 0.0f), 1.0f);
  const Rotation expected = Rotation(mount.frameUp, 1.0f - 1.5707964f);
  EXPECT_NEAR(Nose(mount.GetDirection()).GetAngleTo(Nose(expected)), 0.0f, 1e-4f);
}

TEST_F(CraftUpdateTest, AMountWithoutAnActiveWeaponAimsAheadWhileItHoldsAWeapon) {
  // A gun without a shot type is held but never active: the mount then aims from where it will
  // be to where the target will be; without any weapon, at where the target is. The list changes
  // by adding the gun, taking it off and copying the mount.
  engine->frameSeconds = 0.5f;
  Craft* mount = AddCraft();
  mount->mounted = true;
  mount->battleStations = true;
  mount->trackSpeed = 100.0f;
  Ball* target = AddBall(0, 0, 100);
  target->SetVelocity(Vector(10.0f, 0.0f, 0.0f));
  const auto aimedAhead = [&](Craft* craft) {
    craft->SetTarget(target, false);
    craft->SetDirection(Rotation(0.0f, 0.0f, 0.0f));
    craft->LateUpdate(0.02f);
    const Vector nose = Nose(craft->GetDirection());
    // Ahead: 8 frames of 0.5 s at 10 units a second, 40 units across 100.
    const bool ahead = nose.GetAngleTo(Vector(40.0f, 0.0f, 100.0f).GetNormalized()) < 1e-3f;
    const bool now = nose.GetAngleTo(Vector(0.0f, 0.0f, 1.0f)) < 1e-3f;
    EXPECT_NE(ahead, now);
    return ahead;
  };
  EXPECT_FALSE(aimedAhead(mount));
  auto* gun = new Weapon("gun|", mount, 0, 0, 0, 0, 0, 1, 0);
  ASSERT_EQ(mount->weapons.size(), 1u);
  ASSERT_EQ(mount->GetActiveWeapon(), nullptr);
  EXPECT_TRUE(aimedAhead(mount));
  Craft* copy = AsCraftObject(CloneObject(mount, nullptr));
  ASSERT_NE(copy, nullptr);
  copy->JoinDimension(world);
  EXPECT_TRUE(aimedAhead(copy));
  mount->RemoveChild(gun);
  delete gun;
  EXPECT_TRUE(mount->weapons.empty());
  EXPECT_FALSE(aimedAhead(mount));
}

TEST_F(CraftUpdateTest, TheIdleSoundPlaysWithinAThousandRadii) {
  engine->soundSystem->AddSample("craft_idle.wav", "craft_idle", 77, 1.0f, 1000.0f, 0.0f);
  Craft* near = AddCraft("crafts.idler", 0, 0, 100);
  near->CallSyncModels(0.0f);
  near->Update(0.02f);
  ASSERT_FALSE(sound.samples.empty());
  EXPECT_EQ(sound.samples.back(), 77);
  sound.samples.clear();
  Craft* far = AddCraft("crafts.idler", 0, 0, 1e7);
  far->CallSyncModels(0.0f);
  far->Update(0.02f);
  EXPECT_TRUE(sound.samples.empty());
}

TEST_F(CraftUpdateTest, ThePlayersArrivalNamesThePlaceBeforeTheEvent) {
  Ball* place = AddBall(500, 0, 0, 1.0f, "beacon");
  place->SetNavigable(true);
  world->RebuildObjectLists();
  Craft* craft = AddCraft(nullptr, 0, 0, 0);
  engine->playerCraft = craft;
  craft->arrivalPending = true;
  craft->Update(0.02f);
  EXPECT_FALSE(craft->arrivalPending);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "player_arrive");
  EXPECT_DOUBLE_EQ(variables.GetNumber("player_arrive_to"), place->GetId());
  EXPECT_STREQ(variables.GetText("player_arrive_to_name").GetText(), "beacon");
  engine->playerCraft = nullptr;
}

}  // namespace
