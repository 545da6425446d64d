// A campaign loaded at the console (F10) over a running mission replaces that game, played in this
// process: nothing of the old world (crafts, their minds and labels, objectives) acts on, the
// player flies the new campaign's craft, and a death brings the death menu. The same after the
// death menu's Quit to main menu and the campaign loaded again from the console.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cockpit/cockpit_state.h"
#include "engine/core/engine.h"
#include "engine/core/game_state.h"
#include "mission/objective.h"
#include "object/type_codes.h"
#include "platform/input/scripted_input.h"
#include "tests/app/game_driver.h"
#include "tests/app/played_flight.h"
#include "tests/app/played_game_state.h"
#include "tests/app/played_keys.h"
#include "tests/support/test_paths.h"

namespace campaign_reload_play {

using namespace played::keys;

constexpr int kF10 = 68;
constexpr const char* kEscort = "Escort the convoy Tenacity";
constexpr const char* kHoldOut = "Hold out against the raiders";

// The highest object id among the current world's objects (ids are never reused, so every
// object made later has a higher one).
std::int32_t HighestWorldId() {
  std::int32_t highest = 0;
  Dimension* world = played::World();
  for (std::int32_t i = 0; world && i < world->GetTableCount(); ++i) {
    if (const zObject* object = world->GetObjectAt(i)) highest = std::max(highest, object->GetId());
  }
  return highest;
}

// The names of the current world's objects that belong to a craft or object made no later than
// the object `highest`: those of an older world. A part (a craft's weapon) counts as its top
// object's: a craft's parts may come from a prototype made once for every game.
std::vector<std::string> ObjectsUpTo(std::int32_t highest) {
  std::vector<std::string> old;
  Dimension* world = played::World();
  for (std::int32_t i = 0; world && i < world->GetTableCount(); ++i) {
    const zObject* object = world->GetObjectAt(i);
    if (!object || object->GetTypeCode() == kTypeShot) continue;  // the world's pooled shots
    const zObject* top = object;
    while (top->GetParent() && top->GetParent()->GetTypeCode() != kTypeDimension) {
      top = top->GetParent();
    }
    if (top->GetId() <= highest) old.emplace_back(object->GetName());
  }
  return old;
}

// The labels drawn in the last frame whose object is not one of the current world's.
int LabelsOfOtherWorlds() {
  int stray = 0;
  Dimension* world = played::World();
  for (std::int32_t i = 0; i < gEngine->labelCount; ++i) {
    ObjectHandle handle = gEngine->labelRects[static_cast<std::size_t>(i)].object;
    if (!world || !world->ResolveHandle(handle)) ++stray;
  }
  return stray;
}

// The console lines from `first` on that contain the text.
int LinesFrom(std::int32_t first, const std::string& text) {
  int count = 0;
  const Console& console = *gEngine->console;
  for (std::int32_t i = first; i < console.GetLineCount(); ++i) {
    if (std::string(console.GetLine(i).text.GetText()).find(text) != std::string::npos) ++count;
  }
  return count;
}

// The campaign typed at the console: F10, the command, F10 back.
void LoadAtConsole(played::GameDriver& game, const char* campaign) {
  game.PressKey(kF10);
  ASSERT_EQ(GameState, kStateConsole);
  gEngine->ExecuteConsoleCommand((std::string("loadcampaign(") + campaign + ")").c_str());
  game.PressKey(kF10);
}

// What the player sees once the campaign is loaded over an older world: its flight with the HUD
// and no letterbox, only its own objects, labels and objectives.
void ExpectOnlyTheNewGame(played::GameDriver& game, std::int32_t oldHighest,
                          std::int32_t firstLine) {
  ASSERT_TRUE(game.RunUntil([&] { return game.Flying(); }, 10 * kSecond));
  ASSERT_TRUE(game.RunUntil([] { return played::ObjectiveOpen(kHoldOut); }, 10 * kSecond));
  game.RunFor(3 * kSecond);
  EXPECT_TRUE(game.Flying());
  EXPECT_TRUE(HudVisible);
  ASSERT_NE(played::Player(), nullptr);
  EXPECT_GT(played::Player()->GetId(), oldHighest) << "the player flies the new world's craft";
  EXPECT_EQ(ObjectsUpTo(oldHighest), std::vector<std::string>());
  EXPECT_EQ(LabelsOfOtherWorlds(), 0);
  EXPECT_EQ(played::FindObjective(kEscort), nullptr);
  for (Objective* objective : played::ObjectivesFrom()) {
    EXPECT_EQ(LinesFrom(firstLine,
                        std::string("Event destroyed: ") + objective->GetDescription().GetText()),
              0)
        << objective->GetDescription().GetText();
  }
}

// Left Alt+K: the player's craft is destroyed.
void DieAndWaitForTheDeathMenu(played::GameDriver& game) {
  {
    plat::input::ScriptedInput input;
    input.KeyDown(kLeftAlt);
    game.PressKey(kK);
    input.KeyUp(kLeftAlt);
  }
  EXPECT_TRUE(game.RunUntil([&] { return game.Shows("Quit to main menu"); }, 15 * kSecond));
}

TEST(CampaignReloadPlay, ACampaignLoadedOverARunningMissionReplacesItsWorld) {
  played::GameDriver game(testpaths::GameDir());
  ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
  ASSERT_TRUE(game.StartCampaign("demo2"));
  ASSERT_TRUE(game.RunUntil([] { return played::ObjectiveOpen(kEscort); }, 10 * kSecond));
  game.RunFor(8 * kSecond);  // the escort's scripts wait and run on

  std::int32_t oldHighest = HighestWorldId();
  LoadAtConsole(game, "demo3");
  ExpectOnlyTheNewGame(game, oldHighest, 0);
  DieAndWaitForTheDeathMenu(game);

  // Quit to main menu, and the campaign once more from the console.
  oldHighest = HighestWorldId();
  ASSERT_TRUE(game.Click("Quit to main menu"));
  ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 10 * kSecond));
  const std::int32_t firstLine = gEngine->console->GetLineCount();
  LoadAtConsole(game, "demo3");
  ExpectOnlyTheNewGame(game, oldHighest, firstLine);
  DieAndWaitForTheDeathMenu(game);
  EXPECT_EQ(played::ConsoleProblemLines(), std::vector<std::string>());
}

}  // namespace campaign_reload_play
