// The crafts of the world simulation after the player leaves the home system and comes back:
// New game, J through the Aurin gate into hyperspace and J back through the Vessen portal. The
// simulation takes its units' crafts out of the world on leaving and makes them again on return;
// each comes back as the craft it was.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ai/affiliation.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "objects/model_object.h"
#include "platform/win/messagebox.h"
#include "tests/app/game_driver.h"
#include "tests/app/played_flight.h"
#include "tests/app/played_game_state.h"
#include "tests/app/played_keys.h"
#include "tests/support/test_paths.h"
#include "world/dimension.h"

namespace world_sim_return_play {

using namespace played::keys;

// What makes a craft the craft it is.
struct CraftLook {
  std::string config;
  std::string fullName;
  std::string side;
  std::vector<std::string> models;
  bool operator==(const CraftLook&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CraftLook& look) {
  out << "config '" << look.config << "', '" << look.fullName << "', side '" << look.side
      << "', models";
  for (const std::string& model : look.models) out << " '" << model << "'";
  return out;
}

// The world simulation's crafts in the current world, by name.
std::map<std::string, CraftLook> UnitCrafts() {
  std::map<std::string, CraftLook> crafts;
  Dimension* world = played::World();
  for (std::int32_t i = 0; world && i < world->GetTableCount(); ++i) {
    Craft* craft = AsCraftObject(world->GetObjectAt(i));
    if (!craft || !craft->simUnit || craft == played::Player()) continue;
    CraftLook look{craft->configName.GetText(), craft->GetFullName(), "", {}};
    if (craft->GetAffiliation()) look.side = craft->GetAffiliation()->GetName();
    for (std::int32_t m = 0; m < craft->GetModelCount(); ++m) {
      look.models.emplace_back(craft->GetModel(m)->GetName());
    }
    crafts[craft->GetName()] = look;
  }
  return crafts;
}

// T to the gate of that full name and J; true once the player flies in the world beyond.
bool JumpThrough(played::GameDriver& game, const char* gate, const char* world) {
  if (!played::StepTargetTo(game, kT, gate)) return false;
  game.PressKey(kJ);
  return game.RunUntil(
      [&] { return game.Flying() && played::World()->GetName() == std::string(world); },
      10 * kSecond);
}

// The texts of the boxes shown while it lives.
struct BoxRecorder {
  BoxRecorder() {
    plat::win::SetMessageBoxHook(
        [this](const char*, const char* text) { texts.emplace_back(text); });
  }
  ~BoxRecorder() { plat::win::SetMessageBoxHook({}); }
  std::vector<std::string> texts;
};

TEST(WorldSimReturnPlay, UnitCraftsComeBackAsTheCraftsTheyWere) {
  BoxRecorder boxes;
  played::GameDriver game(testpaths::GameDir());
  ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
  ASSERT_TRUE(game.StartCampaign("demo"));
  game.RunFor(3 * kSecond);
  const std::map<std::string, CraftLook> before = UnitCrafts();
  ASSERT_FALSE(before.empty());
  for (const auto& [name, look] : before) {
    EXPECT_FALSE(look.config.empty()) << name;
    EXPECT_FALSE(look.models.empty()) << name;
  }

  // Y to the gate's approach, the autopilot (P) with time running fast (F8).
  ASSERT_TRUE(played::StepTargetTo(game, kY, "Aurin gate approach"));
  game.PressKey(kP);
  game.PressKey(kF8);
  ASSERT_TRUE(game.RunUntil(
      [] {
        return played::Distance(played::Named("jp1np")->GetPosition(),
                                played::Player()->GetPosition()) < 3000.0f;
      },
      120 * kSecond));
  ASSERT_TRUE(JumpThrough(game, "Aurin gate", "hyperspace"));
  game.RunFor(2 * kSecond);
  ASSERT_TRUE(JumpThrough(game, "Vessen", "vessen"));
  game.RunFor(2 * kSecond);
  const std::map<std::string, CraftLook> after = UnitCrafts();
  for (const auto& [name, look] : before) {
    const auto again = after.find(name);
    ASSERT_NE(again, after.end()) << name << " was not made again";
    EXPECT_EQ(again->second, look) << name;
  }
  EXPECT_EQ(played::ConsoleProblemLines(), std::vector<std::string>());
  EXPECT_EQ(boxes.texts, std::vector<std::string>());
}

}  // namespace world_sim_return_play
