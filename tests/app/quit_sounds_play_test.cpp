// Quitting a game to the main menu stops the old world's sounds at once: the crafts' engine hums
// (a plain sample at the idle throttle's low pitch plays for many seconds), shots and
// explosions. Played in this process on the FMOD driver over OpenAL's silent device: New game,
// a few seconds of flight among the carrier and the wing, then Quit to main menu from F11's
// in-game menu or from the death menu.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/core/engine.h"
#include "engine/sound/sound_driver.h"
#include "platform/sound/fmod3.h"
#include "tests/app/game_driver.h"
#include "tests/app/played_flight.h"
#include "tests/app/played_keys.h"
#include "tests/support/test_paths.h"

namespace quit_sounds {

using namespace played::keys;

// The channels of the world's sounds (positioned or kept going by an owner) that the device
// still plays.
int WorldSoundsPlaying() {
  int playing = 0;
  for (const auto& c : gEngine->activeSoundDriver->channels) {
    if (c->inUse && (c->is3D || c->owner != 0) && FSOUND_IsPlaying(c->fmodChannel)) ++playing;
  }
  return playing;
}

struct QuitCase {
  const char* name;
  std::function<bool(played::GameDriver&)> toQuitButton;  // brings "Quit to main menu" up
};

void PrintTo(const QuitCase& quit, std::ostream* out) { *out << quit.name; }

class QuitSounds : public ::testing::TestWithParam<QuitCase> {};

TEST_P(QuitSounds, QuitToMainMenuStopsTheOldWorldsSoundsAtOnce) {
  played::GameDriver game(testpaths::GameDir());
  ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
  ASSERT_STREQ(gEngine->activeSoundDriver->GetName(), "zSound/FMod");
  ASSERT_TRUE(game.Click("New game"));
  ASSERT_TRUE(game.RunUntil([&] { return game.Flying(); }, 30 * kSecond));
  ASSERT_TRUE(game.RunUntil([] { return WorldSoundsPlaying() > 0; }, 5 * kSecond));

  ASSERT_TRUE(GetParam().toQuitButton(game));
  ASSERT_TRUE(game.RunUntil([&] { return WorldSoundsPlaying() > 0; }, kSecond));
  ASSERT_TRUE(game.Click("Quit to main menu"));
  // From the pass that ended the game on, through the main menu's first seconds.
  for (int pass = 0; pass < 100 && game.Pass(); ++pass) {
    ASSERT_EQ(WorldSoundsPlaying(), 0) << "pass " << pass;
  }
  EXPECT_TRUE(game.AtMainMenu());
}

INSTANTIATE_TEST_SUITE_P(Menus, QuitSounds,
                         ::testing::Values(QuitCase{"InGameMenu",
                                                    [](played::GameDriver& game) {
                                                      game.PressKey(kF11);
                                                      return game.RunUntil(
                                                          [&] {
                                                            return game.Shows("Quit to main menu");
                                                          },
                                                          kSecond);
                                                    }},
                                           QuitCase{"DeathMenu", played::ShotDown}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace quit_sounds
