// A mission that loads itself from its "player_jump" event, played in this process on a copy of
// the bundled game folder: the player's J through a gate loads it once more (the copy it loads
// takes the next jump, not this one), and the game flies on into hyperspace.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "objects/world_object.h"
#include "script/call_dispatch.h"
#include "tests/app/game_driver.h"
#include "tests/app/game_run.h"
#include "tests/app/played_game_state.h"
#include "tests/app/played_keys.h"
#include "tests/support/test_paths.h"
#include "world/dimension.h"

namespace mission_cycle_play {

using namespace played::keys;

// The script function "exec", and the test's guard against a game that loads without end: past
// this many calls it does nothing, so that such a game fails the test instead of hanging.
constexpr std::int32_t kFnExec = 39;
constexpr int kMaxExecs = 200;
ScriptFunctionHandler gExec = nullptr;
int gExecs = 0;
void GuardedExec(ScriptCallFrame& frame) {
  if (++gExecs <= kMaxExecs) gExec(frame);
}

int ConsoleLinesStarting(const std::string& start) {
  int count = 0;
  const Console& console = *gEngine->console;
  for (std::int32_t i = 0; i < console.GetLineCount(); ++i) {
    if (std::string(console.GetLine(i).text.GetText()).rfind(start, 0) == 0) ++count;
  }
  return count;
}

std::string CurrentWorldName() {
  Dimension* world = gEngine ? AsDimension(gEngine->currentDimension) : nullptr;
  return world ? world->GetName() : "";
}

// Presses the key until the player's target has the full name; false when it never has.
bool TargetBy(played::GameDriver& game, int key, const std::string& fullName) {
  for (int press = 0; press < 20 && played::PlayerTargetName() != fullName; ++press) {
    game.PressKey(key);
  }
  return played::PlayerTargetName() == fullName;
}

TEST(MissionCyclePlay, AMissionThatLoadsItselfOnEachJumpLoadsOnceForTheJump) {
  namespace fs = std::filesystem;
  const fs::path folder = TempFile(".game");
  fs::remove_all(folder);
  fs::copy(testpaths::GameDir(), folder, fs::copy_options::recursive);
  std::ofstream(folder / "scripts/missions/selfjump.ini")
      << "type=objective\nname=again\ndescription=Jump again\nopen=1\n"
         "on_player_jump=call exec(\"loadmission(missions.selfjump)\");\n";
  {
    played::GameDriver game(folder.string());
    ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
    ASSERT_TRUE(game.Click("New game"));
    ASSERT_TRUE(game.RunUntil([&] { return game.Flying(); }, 30 * kSecond));
    gExec = GetScriptFunctionHandler(kFnExec);
    SetScriptFunctionHandler(kFnExec, GuardedExec);
    gEngine->ExecuteConsoleCommand("loadmission(missions.selfjump)");
    game.RunFor(kSecond);
    ASSERT_TRUE(played::ObjectiveOpen("Jump again"));

    // Put a short way off the Aurin gate, as its approach leaves the player; T targets the gate.
    Dimension* world = AsDimension(gEngine->currentDimension);
    WorldObject* gate = world ? AsWorld(world->FindObjectByName("jp1")) : nullptr;
    ASSERT_NE(gate, nullptr);
    AsWorld(gEngine->playerCraft)
        ->SetPosition(Position::AddVector(gate->GetPosition(), Vector(0.0f, 0.0f, -1500.0f)));
    game.RunFor(kSecond);
    ASSERT_TRUE(TargetBy(game, kT, "Aurin gate"));
    game.PressKey(kJ);
    EXPECT_TRUE(game.RunUntil([&] { return game.Flying() && CurrentWorldName() == "hyperspace"; },
                              10 * kSecond));
    game.RunFor(2 * kSecond);
    EXPECT_TRUE(game.Flying());
    SetScriptFunctionHandler(kFnExec, gExec);
    EXPECT_LE(gExecs, kMaxExecs) << "the mission loaded without end";
    EXPECT_EQ(ConsoleLinesStarting("Loading mission missions.selfjump"), 2);
  }
  fs::remove_all(folder);
}

}  // namespace mission_cycle_play
