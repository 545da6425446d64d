// A craft's engine hum, which the craft keeps going every frame, loops unbroken for as long as the
// craft flies and stops within a few frames once the craft is destroyed (a sound played once
// would run on to its end at the wreck, many seconds at the idle throttle's low pitch). Played in
// this process on the FMOD driver over a loopback device that mixes 20 ms at each pass, so that
// the sound plays in step with the game's clock: New game, then flight, then the player shot
// down.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/sound/sound_driver.h"
#include "platform/input/scripted_input.h"
#include "platform/sound/fmod3.h"
#include "platform/sound/sound.h"
#include "tests/app/game_driver.h"
#include "tests/app/played_flight.h"
#include "tests/app/played_keys.h"
#include "tests/support/test_paths.h"

namespace engine_hum {

using namespace played::keys;

// The player's engine sound, known by its owner and sample so that it is found after the craft.
struct Hum {
  std::int32_t owner = 0;
  const SoundSample* sample = nullptr;
};

// The channel that the device plays the hum on; null when none.
const SoundChannel* Playing(const Hum& hum) {
  for (const auto& c : gEngine->activeSoundDriver->channels) {
    if (c->inUse && c->owner == hum.owner && c->sample == hum.sample &&
        FSOUND_IsPlaying(c->fmodChannel)) {
      return c.get();
    }
  }
  return nullptr;
}

class EngineHum : public ::testing::Test {
 protected:
  static constexpr int kRate = 44100;
  static constexpr int kFramesPerPass =
      kRate * static_cast<int>(played::GameDriver::kStepMs) / 1000;

  // One pass of the game and the sound it made meanwhile; false once the game has ended.
  bool Pass() {
    if (!game_.Pass()) return false;
    plat::sound::Render(mix_.data(), kFramesPerPass);
    return true;
  }

  // New game until the player's engine hum plays.
  void SetUp() override {
    ASSERT_TRUE(game_.RunUntil([&] { return game_.AtMainMenu(); }, 60 * kSecond));
    ASSERT_STREQ(gEngine->activeSoundDriver->GetName(), "zSound/FMod");
    ASSERT_TRUE(game_.Click("New game"));
    ASSERT_TRUE(game_.RunUntil([&] { return game_.Flying(); }, 30 * kSecond));
    Craft* player = played::Player();
    ASSERT_NE(player, nullptr);
    hum_ = {player->GetId(), gEngine->activeSoundDriver->GetSample(player->engineSound)};
    ASSERT_NE(hum_.sample, nullptr);
    ASSERT_TRUE(game_.RunUntil([&] { return Playing(hum_) != nullptr; }, 5 * kSecond));
  }

  const bool loopback_ = (plat::sound::OpenLoopback(kRate), true);  // before the game opens it
  played::GameDriver game_{testpaths::GameDir()};
  std::vector<float> mix_ = std::vector<float>(2 * kFramesPerPass);
  Hum hum_;
};

TEST_F(EngineHum, PlaysUnbrokenOnOneChannelPastTheSamplesEnd) {
  // The sample lasts two seconds at pitch 1; the hum's pitch follows the throttle, down to 0.1.
  const float pitch = 0.5f * played::Player()->throttle + 0.1f;
  const auto heardMs = static_cast<std::uint32_t>(2.0f / pitch * 1000.0f) + kSecond;
  const SoundChannel* channel = Playing(hum_);
  const int handle = channel->fmodChannel;  // a sound started again gets a new handle
  const std::uint32_t start = game_.NowMs();
  while (game_.NowMs() - start < heardMs && played::Player() != nullptr) {
    ASSERT_TRUE(Pass());
    ASSERT_EQ(Playing(hum_), channel) << (game_.NowMs() - start) << " ms into the flight";
    ASSERT_EQ(channel->fmodChannel, handle) << (game_.NowMs() - start) << " ms into the flight";
  }
  EXPECT_GE(game_.NowMs() - start, heardMs) << "the player was lost before the hum was heard out";
}

TEST_F(EngineHum, StopsWithinAFewFramesOfTheCraftsDestruction) {
  {
    plat::input::ScriptedInput input;
    input.KeyDown(kLeftAlt);
    game_.PressKey(kK);
    input.KeyUp(kLeftAlt);
  }
  // Five driver updates after the last refresh, and a frame or two for the kill to land.
  for (int pass = 0; pass < 10 && Playing(hum_) != nullptr; ++pass) ASSERT_TRUE(Pass());
  ASSERT_EQ(Playing(hum_), nullptr) << "the hum plays on at the wreck";
  for (int pass = 0; pass < 150 && Pass(); ++pass) {
    ASSERT_EQ(Playing(hum_), nullptr) << "pass " << pass;
  }
}

}  // namespace engine_hum
