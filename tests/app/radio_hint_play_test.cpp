// The way a newcomer starts a mission: by doing what the radio says and nothing else. The opening
// radio lines of the escort and of the last stand name the target to step to with Y; P then flies
// there, and the mission's first step completes on arrival (the last stand's before its own
// 45-second fallback would).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/message_line.h"
#include "tests/app/game_driver.h"
#include "tests/app/played_game_state.h"
#include "tests/app/played_keys.h"
#include "tests/support/test_paths.h"

namespace radio_hint_play {

using namespace played::keys;
constexpr const char* kHintStart = "Press Y until ";
constexpr const char* kHintEnd = " is your target";

// The target a waiting radio line tells the player to step to with Y (its full name, without a
// leading "the "); empty when none does.
std::string HintedTarget() {
  for (const MessageLine* line : gEngine->messageLines) {
    const std::string text = line->text.GetText();
    const std::size_t start = text.find(kHintStart);
    const std::size_t end = text.find(kHintEnd);
    if (start != std::string::npos && end != std::string::npos && end > start) {
      const std::string name =
          text.substr(start + std::strlen(kHintStart), end - start - std::strlen(kHintStart));
      return name.starts_with("the ") ? name.substr(4) : name;
    }
  }
  return "";
}

struct HintCase {
  const char* campaign;
  const char* firstStep;  // the objective the hinted flight completes
};

class RadioHints : public ::testing::TestWithParam<HintCase> {};

TEST_P(RadioHints, TheFirstHintNamesATargetThatYReachesAndPFliesTo) {
  played::GameDriver game(testpaths::GameDir());
  ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
  ASSERT_TRUE(game.StartCampaign(GetParam().campaign));
  const std::uint32_t start = game.NowMs();

  std::string target;
  ASSERT_TRUE(game.RunUntil(
      [&] {
        target = HintedTarget();
        return !target.empty();
      },
      20 * kSecond))
      << "no radio line tells which target to step to";
  for (int press = 0; press < 16 && played::PlayerTargetName() != target; ++press) {
    game.PressKey(kY);
  }
  ASSERT_EQ(played::PlayerTargetName(), target) << "Y never steps to the hinted target";
  game.PressKey(kP);
  ASSERT_TRUE(game.RunUntil([&] { return played::ObjectiveCompleted(GetParam().firstStep); },
                            40 * kSecond));
  EXPECT_LT(game.NowMs() - start, 44 * kSecond);
  EXPECT_EQ(played::ConsoleProblemLines(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(DemoCampaign, RadioHints,
                         ::testing::Values(HintCase{"demo2",
                                                    "Meet the convoy at the Belvas gate approach"},
                                           HintCase{"demo4", "Reach the Vigilant at high orbit"}),
                         [](const ::testing::TestParamInfo<HintCase>& info) {
                           return std::string(info.param.campaign);
                         });

}  // namespace radio_hint_play
