// The player's target around a docking in the carrier: New game (the fighter starts beside the
// carrier Vigilant), Y until the carrier is the target, B; the carrier's tractor arm draws the
// fighter in and the carrier becomes the player's craft; then the fighter is launched again, as
// the cargo window's Launch button does. Neither craft may come out of it targeting the carrier
// (the carrier itself, or the carrier the fighter just left). And the carrier answers B on the
// radio, as the player waits for its tractor: it takes the fighter aboard, and a B while it
// draws the fighter in hears that it is at work already.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cockpit/cockpit_state.h"
#include "cockpit/hud/status_window.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/input/message_line.h"
#include "tests/app/game_driver.h"
#include "tests/app/played_game_state.h"
#include "tests/app/played_keys.h"
#include "tests/support/test_paths.h"

namespace docking_target {

using namespace played::keys;
constexpr std::int32_t kLaunch = 1004;  // the item action of the cargo window's Launch button
constexpr const char* kCarrier = "patrol1";
constexpr const char* kFighter = "plyr1";

Craft* Player() { return AsCraftObject(gEngine->playerCraft); }

std::string NameOf(const zObject* object) { return object ? object->GetName() : ""; }

std::string TargetName() { return NameOf(Player() ? Player()->GetTarget() : nullptr); }

// The right status panel shows the player's target (none: nothing).
std::string ShownTarget() {
  return NameOf(TargetStatusPanel ? TargetStatusPanel->GetShownObject() : nullptr);
}

TEST(DockingTarget, NeitherTheCarrierNorTheLaunchedFighterTargetsTheCarrier) {
  played::GameDriver game(testpaths::GameDir());
  ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
  ASSERT_TRUE(game.Click("New game"));
  ASSERT_TRUE(game.RunUntil([&] { return game.Flying(); }, 30 * kSecond));
  game.RunFor(8 * kSecond);
  Craft* fighter = Player();
  ASSERT_EQ(NameOf(fighter), kFighter);
  for (int press = 0; press < 20 && TargetName() != kCarrier; ++press) {
    game.PressKey(kY);
    game.RunFor(200);
  }
  ASSERT_EQ(TargetName(), kCarrier);

  game.PressKey(kB);
  ASSERT_TRUE(game.RunUntil([&] { return NameOf(Player()) == kCarrier; }, 60 * kSecond));
  for (int frame = 0; frame < 100; ++frame) {
    ASSERT_TRUE(game.Pass());
    ASSERT_NE(TargetName(), kCarrier) << frame;
    ASSERT_NE(ShownTarget(), kCarrier) << frame;
  }

  fighter->SendMessage(nullptr, kLaunch, 1, 0, 0, 0, 0);
  ASSERT_TRUE(game.RunUntil([&] { return Player() == fighter; }, 5 * kSecond));
  for (int frame = 0; frame < 100; ++frame) {
    ASSERT_TRUE(game.Pass());
    ASSERT_NE(TargetName(), kCarrier) << frame;
    ASSERT_NE(ShownTarget(), kCarrier) << frame;
  }
  EXPECT_EQ(played::ConsoleProblemLines(), std::vector<std::string>());
}

// The radio lines queued with the speaker's name, each once, in the order they came.
class SpeakerLines {
 public:
  explicit SpeakerLines(std::string speaker) : speaker_(std::move(speaker)) {}
  void Listen() {
    for (const MessageLine* line : gEngine->messageLines) {
      const std::string text = line->text.GetText();
      if (!line->speaker || speaker_ != line->speaker->GetName().GetText()) continue;
      if (seen_.insert(text).second) lines_.push_back(text);
    }
  }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::string speaker_;
  std::set<std::string> seen_;
  std::vector<std::string> lines_;
};

TEST(DockingTarget, TheCarrierAnswersBOnTheRadioWhileItDrawsTheFighterIn) {
  played::GameDriver game(testpaths::GameDir());
  ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
  SpeakerLines control("Vigilant Control");
  game.Watch([&] { control.Listen(); });
  ASSERT_TRUE(game.Click("New game"));
  ASSERT_TRUE(game.RunUntil([&] { return game.Flying(); }, 30 * kSecond));
  game.RunFor(8 * kSecond);
  for (int press = 0; press < 20 && TargetName() != kCarrier; ++press) {
    game.PressKey(kY);
    game.RunFor(200);
  }
  ASSERT_EQ(TargetName(), kCarrier);

  // Each B: a line of the carrier's own that it had not said before.
  std::vector<std::string> answers;
  for (int press = 0; press < 2; ++press) {
    const std::size_t before = control.Lines().size();
    game.PressKey(kB);
    EXPECT_TRUE(game.RunUntil([&] { return control.Lines().size() > before; }, 2 * kSecond))
        << "no answer to B number " << press + 1;
    if (control.Lines().size() > before) answers.push_back(control.Lines().back());
    // Still being drawn in at the second press.
    ASSERT_EQ(NameOf(Player()), kFighter);
  }
  ASSERT_EQ(answers.size(), 2U);
  EXPECT_NE(answers[0], answers[1]);
  EXPECT_TRUE(game.RunUntil([&] { return NameOf(Player()) == kCarrier; }, 60 * kSecond));
  EXPECT_EQ(played::ConsoleProblemLines(), std::vector<std::string>());
}

}  // namespace docking_target
