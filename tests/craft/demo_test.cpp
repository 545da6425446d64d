#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/config_block.h"
#include "craft/autopilot_drive.h"
#include "craft/cargo_bay.h"
#include "craft/craft_engine.h"
#include "craft/craft_factories.h"
#include "craft/hyperdrive.h"
#include "craft/hyperspace_tunnel.h"
#include "craft/shield_generator.h"
#include "craft/targeting_computer.h"
#include "craft/tractor_beam.h"
#include "engine/sound/sound_driver.h"
#include "objects/clone_object.h"
#include "objects/object_info.h"
#include "tests/craft/demo_fixture.h"
#include "world/dimension.h"
#include "world/galaxy.h"
#include "world/nav_point.h"
#include "world/star_system.h"
#include "world/world_factories.h"

namespace {

TEST_F(CraftDemoTest, TheCarrierBringsItsTurretDeviceAndCamerasIntoTheWorld) {
  // The idle sound as autoexec.cfg registers it.
  const std::int32_t idle =
      engine->soundSystem->AddSample("craft_idle.wav", "craft_idle", 0, 1.0f, 10000.0f, 0.0f);
  Craft* carrier = Place("carrier1", "crafts.carrier", 0);
  ASSERT_NE(carrier, nullptr);
  for (const char* part : {"turret1", "pd1", "ta1", "ta2", "camera_1", "camera_2"}) {
    auto* object = AsWorld(carrier->FindChild(part));
    ASSERT_NE(object, nullptr) << part;
    EXPECT_EQ(object->GetParent(), carrier) << part;
    EXPECT_TRUE(world->IsInTable(object)) << part;
  }
  // The two tractor arms share one prototype but keep their own names.
  EXPECT_NE(carrier->FindChild("ta1"), carrier->FindChild("ta2"));
  Craft* turret = AsCraftObject(world->FindObjectByName("turret1"));
  ASSERT_NE(turret, nullptr);
  EXPECT_TRUE(turret->mounted);
  EXPECT_TRUE(turret->parentComposite);
  Craft* device = AsCraftObject(world->FindObjectByName("pd1"));
  ASSERT_NE(device, nullptr);
  EXPECT_STREQ(device->GetFullName(), "Point defence");
  EXPECT_EQ(carrier->scoopPointCount, 2);
  EXPECT_EQ(carrier->cargoInputPointCount, 4);
  ASSERT_NE(carrier->GetShieldGenerator(), nullptr);
  EXPECT_FLOAT_EQ(carrier->GetShieldHp(), 5000.0f);
  EXPECT_EQ(carrier->idleSound, idle);
}

// Every craft's status window names its own weapon groups, whichever craft was built first.
TEST_F(CraftDemoTest, EachCraftKeepsTheCardsOfItsOwnWeaponGroups) {
  double x = 0;
  for (const char* config : kBundledCrafts) {
    SCOPED_TRACE(config);
    Craft* craft = Place("craft", config, x += 5000);
    ASSERT_NE(craft->configBlocks, nullptr);
    int cards = 0;
    for (const auto* node = craft->configBlocks->FirstNode(); node; node = node->next) {
      ConfigBlock* block = node->value;
      const String* name = block ? block->FindByName("name") : nullptr;
      if (!name || std::string(name->GetText()).rfind("weapon-group-", 0) != 0) continue;
      const auto group = static_cast<std::size_t>(std::stoi(name->GetText() + 13));
      ASSERT_LT(group, craft->weaponGroups.size());
      ASSERT_NE(craft->weaponGroups[group], nullptr);
      EXPECT_STREQ(craft->weaponGroups[group]->GetDescription().GetText(),
                   block->FindByName("description")->GetText());
      ++cards;
    }
    EXPECT_GT(cards, 0);
  }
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

using HyperdriveDemoTest = CraftDemoTest;

TEST_F(HyperdriveDemoTest, TheFighterHopsAcrossTheProvingGroundInFivePlusTwoSeconds) {
  Craft* fighter = Place("fighter1", "crafts.fighter", 0);
  world->SetCameraTarget(fighter, 0, 0);
  fighter->Update(0.02f);
  ASSERT_NE(fighter->autopilotDrive, nullptr);
  ASSERT_NE(fighter->hyperdriveUnit, nullptr);
  ASSERT_EQ(fighter->engines.size(), 2u);
  auto* main = AsEngine(fighter->engines[0]);
  ASSERT_NE(main, nullptr);
  EXPECT_NE(main->GetFlameEffect(), nullptr);
  EXPECT_NE(main->GetFlameLight(), nullptr);
  EXPECT_TRUE(fighter->afterburnerAvailable);

  const Position destination = Position::FromDoubles(0, 0, 3.0e6);
  fighter->autopilotDrive->SetDestination(destination);
  fighter->autopilotDrive->Engage();
  Hyperdrive* drive = fighter->hyperdriveUnit;
  float t = 0.0f, hopStart = -1.0f, hopEnd = -1.0f;
  bool enginesOffDuringHop = true, tunnelShown = false;
  for (int frame = 0; frame < 1000 && hopEnd < 0.0f; ++frame) {
    fighter->Update(0.02f);
    fighter->LateUpdate(0.02f);
    t += 0.02f;
    if (drive->GetState() != Hyperdrive::kIdle && hopStart < 0.0f) hopStart = t;
    if (drive->GetState() == Hyperdrive::kTravel) {
      enginesOffDuringHop = enginesOffDuringHop && !main->IsDeviceActive();
      tunnelShown = tunnelShown || (drive->GetFirstTunnel() && drive->GetFirstTunnel()->IsShown());
    }
    if (hopStart >= 0.0f && drive->GetState() == Hyperdrive::kIdle) hopEnd = t;
  }
  ASSERT_GE(hopStart, 0.0f);
  ASSERT_GE(hopEnd, 0.0f);
  EXPECT_NEAR(hopEnd - hopStart, 7.0f, 0.1f);
  EXPECT_TRUE(enginesOffDuringHop);
  EXPECT_TRUE(tunnelShown);
  EXPECT_TRUE(main->IsDeviceActive());
  EXPECT_EQ(fighter->autopilotDrive->GetState(), AutopilotDrive::kIdle);
  EXPECT_LT(fighter->GetDistanceToPosition(destination), 1000.0);
  EXPECT_EQ(drive->GetFirstTunnel(), nullptr);
  // The entry and exit clouds stand in the world with the generated cloud model, as scenery no
  // one can target (their inner name would be the label).
  std::int32_t clouds = 0;
  for (std::int32_t i = 0; i < world->GetTableCount(); ++i) {
    WorldObject* object = world->GetObjectAt(i);
    if (object && std::string(object->GetName()) == "hspcp" && object->GetModelCount() > 0) {
      EXPECT_EQ(object->GetTargetable(), 0);
      ++clouds;
    }
  }
  EXPECT_EQ(clouds, 2);
}

// The built galaxy with the proving ground loaded; its player fighter, made the player's.
class AutopilotDemoTest : public CraftDemoTest {
 protected:
  void SetUp() override {
    CraftDemoTest::SetUp();
    RegisterCraftFactories(Factories());
    engine->galaxy = CreateGalaxy();
    Dimension* start = StarSystemDimension("provingground");
    fighter = AsCraftObject(start->FindObjectByName("plyr2"));
    ASSERT_NE(fighter, nullptr);
    engine->playerCraft = fighter;
    fighter->Update(0.0f);
    ASSERT_NE(fighter->autopilotDrive, nullptr);
  }
  void TearDown() override {
    engine->playerCraft = nullptr;
    engine->pendingDimension = nullptr;
    delete engine->galaxy;
    engine->galaxy = nullptr;
    DeleteWorlds();
    CraftDemoTest::TearDown();
  }
  // Flies the route to the system; whether the fighter hopped through hyperspace on the way.
  bool Fly(const char* system) {
    AutopilotDrive* drive = fighter->autopilotDrive;
    drive->EngageTowards(FindStarSystem(system));
    EXPECT_EQ(drive->GetTargetSystem(), FindStarSystem(system));
    bool hoppedInHyperspace = false;
    for (int frame = 0; frame < 20000 && drive->GetState() != AutopilotDrive::kIdle; ++frame) {
      fighter->Update(0.1f);
      fighter->LateUpdate(0.1f);
      Dimension* where = fighter->GetWorld();
      hoppedInHyperspace =
          hoppedInHyperspace || (where && where->hyperspace &&
                                 fighter->hyperdriveUnit->GetState() == Hyperdrive::kTravel);
    }
    EXPECT_EQ(drive->GetState(), AutopilotDrive::kIdle);
    return hoppedInHyperspace;
  }
  Craft* fighter = nullptr;
};

TEST_F(AutopilotDemoTest, TheRouteFromTheProvingGroundToBelvasPassesThroughHyperspace) {
  EXPECT_TRUE(Fly("belvas"));
  auto* arrived = static_cast<Dimension*>(engine->pendingDimension);
  ASSERT_NE(arrived, nullptr);
  EXPECT_STREQ(arrived->GetName(), "belvas");
  EXPECT_EQ(fighter->GetWorld(), arrived);
  // The player hears where the route ended.
  ASSERT_FALSE(engine->screenMessages.empty());
}

TEST_F(AutopilotDemoTest, AGateStraightToTheTargetIsTakenWithoutHyperspace) {
  // The demo galaxy's gates lead into hyperspace: the Proving Ground's gate is made one that leads
  // straight to Vessen, as a star-system file may write it.
  JumpPoint* gate = AsJumpPoint(fighter->GetWorld()->FindObjectByName("jp1"));
  ASSERT_NE(gate, nullptr);
  gate->destinationSystem = FindStarSystem("vessen");
  gate->destinationSystemName = "vessen";
  gate->destinationJumpPointName = "jp1";
  EXPECT_FALSE(Fly("vessen"));
  auto* arrived = static_cast<Dimension*>(engine->pendingDimension);
  ASSERT_NE(arrived, nullptr);
  EXPECT_STREQ(arrived->GetName(), "vessen");
  EXPECT_EQ(fighter->GetWorld(), arrived);
}

}  // namespace

namespace {

using WeaponDemoTest = CraftDemoTest;

TEST_F(WeaponDemoTest, TheFightersCannonHitsTheRaidersShieldThenItsHull) {
  Craft* fighter = Place("fighter1", "crafts.fighter", 0);
  Craft* raider = Place("raider1", "crafts.raider", 0);
  raider->SetPosition(Position::FromDoubles(0, 0, 400));
  ASSERT_EQ(fighter->weapons.size(), 4u);
  fighter->battleStations = true;
  fighter->SetTarget(raider, false);
  // One gun: one hit at a time (the second cannon and the groupless chin gun stand aside).
  fighter->weapons[1]->group = 9;
  fighter->weapons[3]->group = 9;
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

namespace {

using BlastDemoTest = CraftDemoTest;

// A nav beacon marks a place that objectives and the autopilot name: the blast of a craft up to
// the freighter exploding right on it (crafts pass through beacons) leaves it standing, also at
// 200 frames a second (a blast strikes once a frame).
TEST_F(BlastDemoTest, ANavBeaconOutlastsTheBlastOfACraftExplodingOnIt) {
  const char* configs[] = {"crafts.raider",       "crafts.marauder", "crafts.fighter",
                           "crafts.heavyfighter", "crafts.bomber",   "crafts.freighter"};
  constexpr float kDt = 0.005f;
  double x = 0;
  for (const char* config : configs) {
    SCOPED_TRACE(config);
    // Each pair far from the others' blasts.
    x += 100000;
    auto* beacon = new NavPoint("nav1", "config=items.nav_beacon");
    beacon->SetPosition(Position::FromDoubles(x, 0, 0));
    beacon->JoinDimension(world);
    world->Update(kDt);
    world->UpdateVisuals(kDt);
    const float whole = beacon->GetHitpoints();
    Craft* craft = Place("boom", config, x);
    craft->ApplyDamage(Vector(), 1.0e9f, Vector(0, 0, 1), nullptr, WorldObject::kDamageShot);
    for (int frame = 0; frame < static_cast<int>(4.0f / kDt); ++frame) {
      world->Update(kDt);
      world->UpdateVisuals(kDt);
      world->LateUpdate(kDt);
    }
    EXPECT_LT(beacon->GetHitpoints(), whole) << "no blast reached the beacon";
    EXPECT_GT(beacon->GetHitpoints(), 0.0f);
    EXPECT_TRUE(world->IsInTable(beacon));
  }
}

}  // namespace

namespace {

using CloneDemoTest = CraftDemoTest;

// What a player and a script see of an object and its parts (children, then a craft's engines
// and the devices in its fields): names, class, the numbers the status windows show, the size,
// the symbols in their walk order.
void Describe(zObject* object, const std::string& indent, std::string& out) {
  out += indent + object->GetName() + " '" + object->GetFullName() + "' type " +
         std::to_string(object->GetTypeCode());
  if (WorldObject* world = AsWorld(object)) {
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, " hp %.2f/%.2f mass %.2f radius %.3f",
                  world->GetHitpoints(), world->GetMaxHitpoints(), world->GetMass(),
                  world->GetRadius());
    out += numbers;
    out += std::string(" '") + world->GetTypeName().GetText() + "'";
  }
  if (Craft* craft = AsCraftObject(object)) {
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, " shield %.2f weapons %zu engines %zu firepower %.2f",
                  craft->GetShieldHp(), craft->weapons.size(), craft->engines.size(),
                  static_cast<double>(craft->firepower));
    out += numbers;
  }
  out += "\n";
  for (const auto& [name, index] : object->WalkNames()) {
    out += indent + "  $" + name.GetText() + " = " + object->GetTextAt(index).GetText() + "\n";
  }
  for (zObject* child : object->children) {
    if (child) Describe(child, indent + "  ", out);
  }
  Craft* craft = AsCraftObject(object);
  if (!craft) return;
  for (CraftComponent* engine : craft->engines) Describe(engine, indent + "  engine ", out);
  // The devices the craft keeps in fields of its own.
  if (craft->GetShieldGenerator()) Describe(craft->GetShieldGenerator(), indent + "  shield ", out);
  if (craft->GetTargetingComputer()) {
    Describe(craft->GetTargetingComputer(), indent + "  targeting ", out);
  }
  if (TractorBeam* beam = craft->tractorBeam) {
    Describe(beam, indent + "  beam ", out);
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, " power %.2f range %.2f effect '%s'\n", beam->GetPower(),
                  beam->GetRange(), beam->GetEffectName().GetText());
    out += indent + numbers;
  }
  for (CargoBay* bay : craft->cargoBays) {
    Describe(bay, indent + "  bay ", out);
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, " capacity %.2f load %.2f docked %d\n",
                  bay->GetCapacity(), bay->GetLoad(), bay->GetDockedCount());
    out += indent + numbers;
  }
}

std::string Describe(zObject* object) {
  std::string out;
  Describe(object, "", out);
  return out;
}

// A ship block or a loadout clones the file's prototype; the clone shows what a craft built
// from the file itself shows, parts, symbols and all.
TEST_F(CloneDemoTest, AClonedCraftShowsWhatOneBuiltFromItsFileShows) {
  double x = 0;
  for (const char* config : kBundledCrafts) {
    SCOPED_TRACE(config);
    auto* built = new Craft("ship", (std::string("config=") + config).c_str(), nullptr);
    built->SetPosition(Position::FromDoubles(x += 50000, 0, 0));
    built->JoinDimension(world);
    Craft* copy = Place("ship", config, x += 50000);
    EXPECT_EQ(Describe(copy), Describe(built));
  }
}

}  // namespace
