#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "core/data_paths.h"
#include "engine/sound/music_manager.h"
#include "engine/sound/sound_driver.h"
#include "platform/sound/sound.h"
#include "platform/win/options.h"

namespace {

class SoundCommandsTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    savedSystem_ = engine->soundSystem;
    savedManager_ = engine->musicManager;
    engine->soundSystem = &system;
    engine->musicManager = &music;
  }
  void TearDown() override {
    delete engine->activeSoundDriver;
    engine->activeSoundDriver = nullptr;
    engine->soundSystem = savedSystem_;
    engine->musicManager = savedManager_;
    ConsoleFixture::TearDown();
  }

  SoundDriver system{nullptr};
  MusicManager music{&system};

 private:
  SoundDriver* savedSystem_ = nullptr;
  MusicManager* savedManager_ = nullptr;
};

TEST_F(SoundCommandsTest, LoadSfxRegistersSamplesWithTheDistanceSettings) {
  const std::vector<PrintedLine> printed = Run("loadsfx(3,laser,laser.wav)");
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0].text, "SFX: laser.wav laser");
  EXPECT_TRUE(SameColor(printed[0].color, kGreen));
  SoundSample* sample = system.GetSample(3);
  ASSERT_NE(sample, nullptr);
  EXPECT_STREQ(sample->name.GetText(), "laser");
  EXPECT_EQ(std::string(sample->file.GetText()), std::string(SoundPath().GetText()) + "laser.wav");
  EXPECT_FLOAT_EQ(sample->minDistance, 1.0f);
  EXPECT_FLOAT_EQ(sample->maxDistance, 20000.0f);

  Run("set(sfx_max_distance,500)");
  Run("loadsfx(4,hum,hum.wav)");
  ASSERT_NE(system.GetSample(4), nullptr);
  EXPECT_FLOAT_EQ(system.GetSample(4)->maxDistance, 500.0f);
  Run("loadsfx(5,boom,boom.wav,10,90)");
  ASSERT_NE(system.GetSample(5), nullptr);
  EXPECT_FLOAT_EQ(system.GetSample(5)->minDistance, 10.0f);
  EXPECT_FLOAT_EQ(system.GetSample(5)->maxDistance, 90.0f);
}

// The distances and the sixth number are read as ordinary decimal numbers: blanks before them
// are allowed, an exponent counts and the reading stops at the first character that cannot
// continue the number.
TEST_F(SoundCommandsTest, LoadSfxReadsTheDistancesAsDecimalNumbers) {
  Run("loadsfx(6,far,far.wav, 12.5,2e3)");
  SoundSample* sample = system.GetSample(6);
  ASSERT_NE(sample, nullptr);
  EXPECT_FLOAT_EQ(sample->minDistance, 12.5f);
  EXPECT_FLOAT_EQ(sample->maxDistance, 2000.0f);
  Run("loadsfx(7,near,near.wav,,abc)");
  ASSERT_NE(system.GetSample(7), nullptr);
  EXPECT_FLOAT_EQ(system.GetSample(7)->minDistance, 0.0f);
  EXPECT_FLOAT_EQ(system.GetSample(7)->maxDistance, 0.0f);
}

// Each restart shuts the running driver down first; an unknown type leaves none running.
TEST_F(SoundCommandsTest, SoundRestartReplacesTheActiveDriver) {
  plat::CurrentOptions().audio = "loopback";  // a device that plays only when asked to
  Run("snd_restart(fmod)");
  ASSERT_NE(engine->activeSoundDriver, nullptr);
  EXPECT_STREQ(engine->activeSoundDriver->GetName(), "zSound/FMod");
  EXPECT_EQ(music.GetSoundDriver(), engine->activeSoundDriver);
  const std::vector<PrintedLine> printed = Run("snd_restart");
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed[0].text, "Shutting down zSound/FMod sound system...");
  EXPECT_TRUE(SameColor(printed[0].color, kYellow));
  ASSERT_NE(engine->activeSoundDriver, nullptr);
  EXPECT_STREQ(engine->activeSoundDriver->GetName(), "zSound/DirectShow");

  const std::vector<PrintedLine> unknown = Run("snd_restart(FMOD)");
  ASSERT_EQ(unknown.size(), 2u);
  EXPECT_EQ(unknown[1].text, "Warning: zSound system not initialized, unknown type: FMOD");
  EXPECT_EQ(engine->activeSoundDriver, nullptr);
  EXPECT_EQ(music.GetSoundDriver(), nullptr);
  EXPECT_EQ(Texts(Run("bgmusic(theme.ogg)")),
            std::vector<std::string>{"Warning: No sound system has been initialized"});
  plat::sound::CloseDevice();
}

// With sound off (--nosound, --headless) the null driver stands in from the start: one line
// says so, and neither sample loads nor music try a device again (each try warned before).
TEST_F(SoundCommandsTest, WithSoundOffTheNullDriverPlaysNothingQuietly) {
  ASSERT_EQ(plat::CurrentOptions().audio, "none");
  for (const char* type : {"fmod", "directshow"}) {
    SCOPED_TRACE(type);
    const std::vector<std::string> printed =
        Texts(Run((std::string("snd_restart(") + type + ")").c_str()));
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.back(), "Sound is off (--nosound, --headless or OV_AUDIO=none).");
    ASSERT_NE(engine->activeSoundDriver, nullptr);
    EXPECT_STREQ(engine->activeSoundDriver->GetName(), "zSound/NULL driver");
    EXPECT_EQ(music.GetSoundDriver(), engine->activeSoundDriver);
    EXPECT_EQ(Texts(Run("loadsfx(3,laser,laser.wav)")),
              std::vector<std::string>{"SFX: laser.wav laser"});
    EXPECT_EQ(Texts(Run("bgmusic(theme.ogg)")), std::vector<std::string>{});
    EXPECT_FALSE(plat::sound::IsDeviceOpen());
  }
}

TEST_F(SoundCommandsTest, MusicStylesAndContext) {
  const std::vector<PrintedLine> printed = Run("loadmusicstyles(music.ini)");
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed[0].text, "Loading music styles from music.ini");
  EXPECT_TRUE(SameColor(printed[0].color, kGreen));
  EXPECT_EQ(music.GetStyleCount(), 1);

  std::vector<std::vector<std::int32_t>> requests;
  engine->actionCallback = [&](std::int32_t a, std::int32_t b, std::int32_t c) {
    requests.push_back({a, b, c});
  };
  Run("setcontext(game)");
  EXPECT_STREQ(music.GetWantedContext().GetText(), "game");
  EXPECT_EQ(requests, (std::vector<std::vector<std::int32_t>>{{-12, 0, 0}}));
}

}  // namespace
