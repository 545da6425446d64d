// The campaign's last mission played to its end in this process, with keys and clicks only: the
// autopilot from the Aurin gate approach to the carrier, the three raider waves fought with
// missiles on the move, the captain's debriefing read slowly and answered in the conversation
// window, the campaign's end message, and the main menu, where New game starts the campaign
// again. The clock runs in fixed steps and the random generator is seeded.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cockpit/hud/message_window.h"
#include "engine/core/engine.h"
#include "tests/app/game_driver.h"
#include "tests/app/played_game_state.h"
#include "tests/app/played_keys.h"
#include "tests/support/test_paths.h"
#include "ui/widgets/image_widget.h"

namespace campaign_end {

// DirectInput scan codes of the keys the player presses.
using namespace played::keys;

// The text the screen shows in its middle now (a notice, a line of the end message); empty
// when none.
std::string ShownMessage() {
  return gEngine->screenMessages.empty() ? "" : gEngine->screenMessages.front().text.GetText();
}

TEST(CampaignEnd, TheLastMissionEndsWithTheDebriefingTheEndMessageAndTheMainMenu) {
  played::GameDriver game(testpaths::GameDir());
  ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
  // The last mission's campaign, started as New game starts the first.
  ASSERT_TRUE(game.StartCampaign("demo4"));
  game.RunFor(4 * kSecond);

  // To the carrier as the first mission taught: Y until Vessen Prime is the target, then the
  // autopilot (P) flies to its high orbit, where the carrier waits.
  for (int press = 0; press < 12 && played::PlayerTargetName() != "Vessen Prime"; ++press) {
    game.PressKey(kY);
  }
  ASSERT_EQ(played::PlayerTargetName(), "Vessen Prime");
  game.PressKey(kP);
  ASSERT_TRUE(
      game.RunUntil([&] { return played::ObjectiveCompleted("Reach the Vigilant at high orbit"); },
                    30 * kSecond));

  // The battle: hostile craft only (M), full throttle, then again and again the nearest raider
  // (U) under the missiles (2, SPACE held), until the last wave is broken.
  game.PressKey(kM);
  game.HoldKey(kA, 3 * kSecond);
  while (!played::ObjectiveCompleted("Hold the line at the Vigilant") &&
         game.NowMs() < 6 * 60 * kSecond) {
    ASSERT_TRUE(game.Flying()) << "the player's craft was shot down";
    game.PressKey(kU);
    game.PressKey(kTwo);
    game.HoldKey(kSpace, 8 * kSecond);
  }
  ASSERT_TRUE(played::ObjectiveCompleted("Hold the line at the Vigilant"));

  // The debriefing, once the radio has said the battle is won: Skarn's fate first, then the
  // last words, which end the campaign.
  ASSERT_TRUE(game.RunUntil([&] { return game.Shows("Is Skarn finished?"); }, 60 * kSecond));
  // Radio lines sent now (a pilot still calling out a raider) wait behind the debriefing: none is
  // taken from the queue while it is open.
  const std::size_t waiting = gEngine->messageLines.size();
  game.RunFor(kSecond);
  EXPECT_GE(gEngine->messageLines.size(), waiting) << "radio lines wait behind the debriefing";
  // The captain speaks with her portrait: a captain's, in the Coalition's colour.
  const auto* window = static_cast<MessageWindow*>(gEngine->conversationWindow);
  EXPECT_EQ(window->GetPicture()->GetPicture(), gEngine->FindMaterial("captain-coalition"));
  // A player who reads slowly keeps the debriefing: more than a minute later it still waits for
  // the answers, and nothing of the end has come.
  game.RunFor(70 * kSecond);
  EXPECT_TRUE(game.Shows("Is Skarn finished?"));
  EXPECT_FALSE(played::ObjectiveCompleted("Report to Captain Marr"));
  EXPECT_EQ(ShownMessage(), "");
  ASSERT_TRUE(game.Click("Is Skarn finished?"));
  ASSERT_TRUE(
      game.RunUntil([&] { return game.Shows("Kestrel flight standing by."); }, 30 * kSecond));
  ASSERT_TRUE(game.Click("Kestrel flight standing by."));
  ASSERT_TRUE(game.RunUntil([&] { return played::ObjectiveCompleted("Report to Captain Marr"); },
                            30 * kSecond));

  // The end message, each of its lines in turn and in a bright colour; then the main menu, where
  // New game starts the campaign again.
  for (const char* line : {"The raid on Vessen is broken.", "The Vessen campaign is complete.",
                           "Thank you for flying, Kestrel Lead."}) {
    ASSERT_TRUE(game.RunUntil([&] { return ShownMessage() == line; }, 30 * kSecond)) << line;
    const Color& color = gEngine->screenMessages.front().color;
    EXPECT_GT(color.r + color.g + color.b, 1.5f) << line;
    EXPECT_FALSE(game.AtMainMenu());
  }
  ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 30 * kSecond));
  ASSERT_TRUE(game.Click("New game"));
  ASSERT_TRUE(game.RunUntil([&] { return game.Flying(); }, 30 * kSecond));
  EXPECT_NE(played::FindObjective("Patrol the Vessen system"), nullptr);
  EXPECT_EQ(played::FindObjective("Hold the line at the Vigilant"), nullptr);
  EXPECT_EQ(played::ConsoleProblemLines(), std::vector<std::string>());
}

}  // namespace campaign_end
