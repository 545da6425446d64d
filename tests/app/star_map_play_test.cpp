// The demo galaxy's way between star systems, played in this process with keys and clicks: every
// gate leads into hyperspace at its own system's portal and every portal out to its system's
// "jp1"; and the third mission's pursuit as its radio lines teach it: T and J through the Aurin
// gate into hyperspace, the function panel's tactical button opens the star map, a click on
// Aurin (in the raiders' ring) targets its portal, "Engage autopilot" flies there, which finds
// the raider fleet, and J jumps on into Aurin, where the autopilot flies to the field edge and
// the raider fleet stands; then the way home through hyperspace into the last mission. Kestrel
// Two keeps the promise she makes at the gate. The clock runs in fixed steps and the random
// generator is seeded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ai/affiliation.h"
#include "ai/worldsim/affiliation_manager.h"
#include "ai/worldsim/fleet.h"
#include "ai/worldsim/sim_affiliation.h"
#include "ai/worldsim/sim_group.h"
#include "ai/worldsim/sim_unit.h"
#include "cockpit/cockpit_state.h"
#include "cockpit/maps/star_map.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/core/game_state.h"
#include "engine/input/message_line.h"
#include "object/type_codes.h"
#include "tests/app/game_driver.h"
#include "tests/app/played_game_state.h"
#include "tests/app/played_keys.h"
#include "tests/support/test_paths.h"
#include "world/dimension.h"
#include "world/galaxy.h"
#include "world/nav_point.h"
#include "world/star_system.h"

namespace star_map_play {

// DirectInput scan codes of the keys the player presses.
using namespace played::keys;

Dimension* CurrentWorld() { return gEngine ? AsDimension(gEngine->currentDimension) : nullptr; }

std::string CurrentWorldName() {
  Dimension* world = CurrentWorld();
  return world ? world->GetName() : "";
}

bool StarMapShown() { return GameState == kStateMapView && StateView == TheStarMap; }

// The radio lines queued for the player so far, each once, in order, with their speakers.
class Radio {
 public:
  void Listen() {
    for (const MessageLine* line : gEngine->messageLines) {
      const std::string text = line->text.GetText();
      const std::string speaker = line->speaker ? line->speaker->GetName().GetText() : "";
      if (std::find(texts_.begin(), texts_.end(), text) != texts_.end()) continue;
      texts_.push_back(text);
      speakers_.push_back(speaker);
    }
  }
  // The lines the speaker said.
  std::vector<std::string> From(const std::string& speaker) const {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < texts_.size(); ++i) {
      if (speakers_[i] == speaker) lines.push_back(texts_[i]);
    }
    return lines;
  }

 private:
  std::vector<std::string> texts_;
  std::vector<std::string> speakers_;
};

// The crafts of the side in the current world within the distance of the player's craft.
int SideCraftsNearPlayer(const char* side, double distance) {
  Dimension* world = CurrentWorld();
  auto* player = AsWorld(gEngine->playerCraft);
  int count = 0;
  for (std::int32_t i = 0; world && player && i < world->GetTableCount(); ++i) {
    Craft* craft = AsCraftObject(world->GetObjectAt(i));
    if (!craft || craft->GetParent() || !craft->GetAffiliation()) continue;
    if (std::string(craft->GetAffiliation()->GetName()) != side) continue;
    if (player->GetDistanceTo(craft) < distance) ++count;
  }
  return count;
}

// The distance from the player's craft to the object of that name in the current world; a huge
// one without either.
double DistanceToPlayer(const char* name) {
  Dimension* world = CurrentWorld();
  auto* player = AsWorld(gEngine->playerCraft);
  WorldObject* object = world ? AsWorld(world->FindObjectByName(name)) : nullptr;
  return object && player ? player->GetDistanceTo(object) : 1e30;
}

// The gates of each star system of the galaxy: every one leads into hyperspace and arrives at the
// portal named after its own system, which leads back out to the system's "jp1".
struct GalaxyRoute {
  const char* system;
  std::vector<const char*> gates;
};

class GalaxyRoutes : public ::testing::TestWithParam<GalaxyRoute> {};

TEST_P(GalaxyRoutes, GatesLeadIntoHyperspaceAndItsPortalLeadsBackToTheFirstGate) {
  const GalaxyRoute& route = GetParam();
  played::GameDriver game(testpaths::GameDir());
  ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
  Dimension* system = StarSystemDimension(route.system);
  ASSERT_NE(system, nullptr);
  Dimension* hyperspace = system->GetHyperspaceLink();
  ASSERT_NE(hyperspace, nullptr);
  EXPECT_TRUE(hyperspace->hyperspace);
  std::vector<std::string> gates;
  for (std::int32_t i = 0; i < system->GetTableCount(); ++i) {
    JumpPoint* gate = AsJumpPoint(system->GetObjectAt(i));
    if (!gate) continue;
    gates.emplace_back(gate->GetName());
    EXPECT_STREQ(gate->destinationSystemName.GetText(), "hyperspace") << gate->GetName();
    EXPECT_STREQ(gate->destinationJumpPointName.GetText(), route.system) << gate->GetName();
  }
  EXPECT_EQ(gates, std::vector<std::string>(route.gates.begin(), route.gates.end()));
  JumpPoint* portal = AsJumpPoint(hyperspace->FindObjectByName(route.system));
  ASSERT_NE(portal, nullptr);
  EXPECT_STREQ(portal->destinationSystemName.GetText(), route.system);
  EXPECT_STREQ(portal->destinationJumpPointName.GetText(), "jp1");
  EXPECT_NE(AsJumpPoint(system->FindObjectByName("jp1")), nullptr);
  EXPECT_EQ(played::ConsoleProblemLines(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(DemoGalaxy, GalaxyRoutes,
                         ::testing::Values(GalaxyRoute{"vessen", {"jp1", "jp2", "jp3"}},
                                           GalaxyRoute{"aurin", {"jp1", "jp2"}},
                                           GalaxyRoute{"belvas", {"jp1", "jp2"}},
                                           GalaxyRoute{"provingground", {"jp1"}}),
                         [](const auto& info) { return std::string(info.param.system); });

// Presses the key until the player's target has the full name; false when it never has.
bool TargetBy(played::GameDriver& game, int key, const std::string& fullName) {
  for (int press = 0; press < 20 && played::PlayerTargetName() != fullName; ++press) {
    game.PressKey(key);
  }
  return played::PlayerTargetName() == fullName;
}

TEST(StarMapPlay, ThePursuitFindsTheRaiderFleetOnTheStarMapAndJumpsOnIntoAurin) {
  played::GameDriver game(testpaths::GameDir());
  ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
  // The third mission's campaign, started as New game starts the first.
  ASSERT_TRUE(game.StartCampaign("demo3"));

  // The raid: hostile craft only (M), full throttle (A), then again and again the nearest raider
  // (U) under the missiles (2, SPACE held) until the relief comes.
  game.RunFor(3 * kSecond);
  game.PressKey(kM);
  game.HoldKey(kA, 3 * kSecond);
  const std::uint32_t raidEnd = game.NowMs() + 150 * kSecond;
  while (!played::ObjectiveCompleted("Hold out against the raiders") && game.NowMs() < raidEnd) {
    ASSERT_TRUE(game.Flying()) << "the player's craft was shot down at " << game.NowMs();
    game.PressKey(kU);
    game.PressKey(kTwo);
    game.HoldKey(kSpace, 4 * kSecond);
  }
  ASSERT_TRUE(played::ObjectiveCompleted("Hold out against the raiders"));
  game.PressKey(kM);

  // The Aurin gate approach by Y and the autopilot (P); time runs fast on the way (F8).
  ASSERT_TRUE(game.RunUntil(
      [&] { return played::ObjectiveOpen("Cruise to the Aurin gate approach"); }, 10 * kSecond));
  ASSERT_TRUE(TargetBy(game, kY, "Aurin gate approach"));
  game.PressKey(kP);
  game.PressKey(kF8);
  ASSERT_TRUE(
      game.RunUntil([&] { return played::ObjectiveCompleted("Cruise to the Aurin gate approach"); },
                    120 * kSecond));

  // T to the gate, J: into hyperspace, beside the Vessen portal. Kestrel Two said at the gate
  // what she does; she does it: she stays in Vessen.
  Radio radio;
  ASSERT_TRUE(game.RunUntil(
      [&] {
        radio.Listen();
        return played::ObjectiveOpen("Jump through the Aurin gate into hyperspace");
      },
      5 * kSecond));
  radio.Listen();
  ASSERT_TRUE(TargetBy(game, kT, "Aurin gate"));
  game.PressKey(kJ);
  ASSERT_TRUE(game.RunUntil(
      [&] {
        return played::ObjectiveCompleted("Jump through the Aurin gate into hyperspace") &&
               game.Flying() && CurrentWorldName() == "hyperspace";
      },
      10 * kSecond));
  EXPECT_EQ(CurrentWorld()->FindObjectByName("venn"), nullptr);
  auto* wing =
      dynamic_cast<SimGroup*>(CurrentWorldSimulation()->FindSimObjectByName("kestrel-wing"));
  ASSERT_NE(wing, nullptr);
  ASSERT_NE(wing->fleet, nullptr);
  EXPECT_EQ(wing->fleet->starSystem, FindStarSystem("vessen"));
  const std::vector<std::string> wingman = radio.From("Kestrel Two");
  ASSERT_FALSE(wingman.empty());
  for (const std::string& line : wingman) {
    EXPECT_EQ(line.find("behind you"), std::string::npos) << line;
    EXPECT_EQ(line.find("on your wing"), std::string::npos) << line;
  }
  EXPECT_NE(wingman.back().find("I hold this side"), std::string::npos) << wingman.back();
  ASSERT_TRUE(game.RunUntil(
      [&] {
        return played::ObjectiveOpen("Find the raider fleet on the star map and fly to its portal");
      },
      5 * kSecond));

  // The tactical button opens the star map in hyperspace. The raiders' home fleet is at Aurin,
  // which the map rings in their colour.
  ASSERT_TRUE(game.ClickStyled("button-fp-tactical"));
  ASSERT_TRUE(game.RunUntil(StarMapShown, 2 * kSecond));
  StarSystem* aurin = FindStarSystem("aurin");
  ASSERT_NE(aurin, nullptr);
  const SimAffiliation* raiders = nullptr;
  for (const SimAffiliation* side : CurrentWorldSimulation()->GetAffiliations()) {
    if (std::string(side->GetName()) == "raiders") raiders = side;
  }
  ASSERT_NE(raiders, nullptr);
  ASSERT_NE(raiders->homeFleet, nullptr);
  EXPECT_EQ(raiders->homeFleet->starSystem, aurin);

  // A click on Aurin's marker selects it and targets its portal; Engage autopilot flies there.
  game.RunFor(2 * kSecond);
  WorldObject* portal = AsWorld(CurrentWorld()->FindObjectByName("aurin"));
  ASSERT_NE(portal, nullptr);
  const Vector2D at = TheStarMap->ProjectToMap(portal->GetPosition());
  ASSERT_TRUE(game.ClickAt(static_cast<int>(at.x), static_cast<int>(at.y)));
  EXPECT_EQ(TheStarMap->GetSelected(), aurin);
  EXPECT_EQ(played::PlayerTargetName(), "Aurin");
  ASSERT_TRUE(game.Click("Engage autopilot"));
  EXPECT_FALSE(StarMapShown());
  game.PressKey(kF8);
  ASSERT_TRUE(game.RunUntil(
      [&] {
        return played::ObjectiveCompleted(
            "Find the raider fleet on the star map and fly to its portal");
      },
      120 * kSecond));

  // J at the portal: on into Aurin, at its first gate.
  game.PressKey(kJ);
  ASSERT_TRUE(game.RunUntil(
      [&] {
        return played::ObjectiveCompleted("Jump through the Aurin portal") && game.Flying() &&
               CurrentWorldName() == "aurin";
      },
      10 * kSecond));
  ASSERT_TRUE(played::ObjectiveOpen("Fly to the Aurin field edge, where the raiders gather"));

  // Y to the field edge, P and F8: Skarn's band circles there, units of the raiders' fleet.
  ASSERT_TRUE(TargetBy(game, kY, "Aurin field edge"));
  game.PressKey(kP);
  game.PressKey(kF8);
  ASSERT_TRUE(game.RunUntil(
      [&] {
        return played::ObjectiveCompleted("Fly to the Aurin field edge, where the raiders gather");
      },
      120 * kSecond));
  EXPECT_GE(SideCraftsNearPlayer("raiders", 10000.0), 6);
  Craft* skarn = AsCraftObject(CurrentWorld()->FindObjectByName("skarn"));
  ASSERT_NE(skarn, nullptr);
  ASSERT_NE(skarn->simUnit, nullptr);
  EXPECT_EQ(skarn->simUnit->fleet, raiders->homeFleet);
  ASSERT_TRUE(
      played::ObjectiveOpen("The fleet is bound for Vessen: back to Vessen through hyperspace"));

  // The way home as the radio tells it: Y to the Vessen gate approach and P, T to its gate and
  // J into hyperspace; there Vessen on the star map, Engage autopilot, and J at its portal. Back
  // in Vessen (at its Aurin gate) the pursuit is complete and the last mission begins.
  ASSERT_TRUE(TargetBy(game, kY, "Vessen gate approach"));
  game.PressKey(kP);
  game.PressKey(kF8);
  ASSERT_TRUE(game.RunUntil([&] { return DistanceToPlayer("jp2np") < 3000.0; }, 120 * kSecond));
  ASSERT_TRUE(TargetBy(game, kT, "Vessen gate"));
  game.PressKey(kJ);
  ASSERT_TRUE(game.RunUntil([&] { return game.Flying() && CurrentWorldName() == "hyperspace"; },
                            10 * kSecond));
  ASSERT_TRUE(game.ClickStyled("button-fp-tactical"));
  ASSERT_TRUE(game.RunUntil(StarMapShown, 2 * kSecond));
  ASSERT_TRUE(game.Click("View cluster"));
  game.RunFor(2 * kSecond);
  WorldObject* home = AsWorld(CurrentWorld()->FindObjectByName("vessen"));
  ASSERT_NE(home, nullptr);
  const Vector2D homeAt = TheStarMap->ProjectToMap(home->GetPosition());
  ASSERT_TRUE(game.ClickAt(static_cast<int>(homeAt.x), static_cast<int>(homeAt.y)));
  EXPECT_EQ(played::PlayerTargetName(), "Vessen");
  ASSERT_TRUE(game.Click("Engage autopilot"));
  game.PressKey(kF8);
  // J as soon as the portal is near, while the hop's last slide still carries the craft onto
  // it: the craft comes out at Vessen's first gate all the same.
  ASSERT_TRUE(game.RunUntil([&] { return DistanceToPlayer("vessen") < 3000.0; }, 120 * kSecond));
  game.PressKey(kJ);
  ASSERT_TRUE(game.RunUntil(
      [&] {
        return played::ObjectiveCompleted("Pursue the raiders into Aurin") && game.Flying() &&
               CurrentWorldName() == "vessen";
      },
      10 * kSecond));
  ASSERT_TRUE(game.RunUntil(
      [&] { return played::FindObjective("Hold the line at the Vigilant") != nullptr; },
      10 * kSecond));
  EXPECT_LT(DistanceToPlayer("jp1"), 5000.0);
  // Kestrel Two, who held Vessen as a unit of the world simulation, flies there again: once.
  int kestrelTwos = 0;
  for (std::int32_t i = 0; i < CurrentWorld()->GetTableCount(); ++i) {
    const WorldObject* object = CurrentWorld()->GetObjectAt(i);
    if (object && object->GetTypeCode() == kTypeCraft &&
        std::string(object->GetFullName()) == "Kestrel Two") {
      ++kestrelTwos;
    }
  }
  EXPECT_EQ(kestrelTwos, 1);
  EXPECT_NE(CurrentWorld()->FindObjectByName("venn"), nullptr);
  EXPECT_EQ(played::ConsoleProblemLines(), std::vector<std::string>());
}

}  // namespace star_map_play
