// The Engine's sound services and the drivers made with the Engine: samples by name, playing on
// the active driver, the drivers' lines on the Engine's console in their colours, music styles
// loaded from the game folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/data_paths.h"
#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "engine/ports/factories.h"
#include "engine/sound/music_manager.h"
#include "engine/sound/sound_driver.h"
#include "engine/sound/sound_driver_directshow.h"
#include "engine/sound/sound_driver_fmod.h"
#include "platform/fs/fs.h"
#include "platform/sound/fmod3.h"
#include "platform/sound/sound.h"
#include "platform/win/messagebox.h"
#include "platform/win/options.h"
#include "sound_stand_ins.h"
#include "tests/platform/sound/audio_fixture.h"
#include "tests/support/test_paths.h"

namespace engine_sound_test {
namespace {

// A started Engine on the null renderer in the test game folder (tests/data/engine_sound),
// with the loopback device selected.
class EngineSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedDirectory_ = plat::fs::CurrentDirectory();
    savedOptions_ = plat::CurrentOptions();
    plat::CurrentOptions().renderer = "null";
    plat::CurrentOptions().headless = true;
    plat::CurrentOptions().audio = "default";
    plat::sound::OpenLoopback(sound_test::kRate);
    plat::win::SetMessageBoxHook([](const char*, const char*) {});
    ASSERT_TRUE(plat::fs::SetCurrentDirectory(testpaths::TestData() + "/engine_sound"));
    engine_ = std::make_unique<Engine>(1024, 768);
    gEngine = engine_.get();
    engine_->SetVideoMode(false, "test");
    ASSERT_NE(engine_->console, nullptr);
    engine_->console->liveRedraw = false;
    engine_->console->loading = false;
  }

  void TearDown() override {
    delete engine_->activeSoundDriver;
    engine_->activeSoundDriver = nullptr;
    delete engine_->console;
    engine_->console = nullptr;
    engine_->ShutdownDevices();
    engine_.reset();
    gEngine = nullptr;
    Factories() = EngineFactories{};
    FSOUND_Close();
    plat::sound::CloseDevice();
    plat::win::SetMessageBoxHook(nullptr);
    plat::CurrentOptions() = savedOptions_;
    plat::fs::SetCurrentDirectory(savedDirectory_);
    SetBaseDataDirectory("");
  }

  // Makes the driver the active one, as snd_restart does, and sets it up; the lines it printed.
  std::vector<PrintedLine> Restart(SoundDriver* driver) {
    const std::int32_t first = engine_->console->GetLineCount();
    engine_->activeSoundDriver = driver;
    driver->Init();
    std::vector<PrintedLine> lines;
    for (std::int32_t i = first; i < engine_->console->GetLineCount(); ++i) {
      const ConsoleLine& line = engine_->console->GetLine(i);
      lines.push_back(PrintedLine{line.text.GetText(), line.color});
    }
    return lines;
  }

  std::unique_ptr<Engine> engine_;

 private:
  std::string savedDirectory_;
  plat::Options savedOptions_;
};

TEST_F(EngineSoundTest, AFreshEngineHasItsSoundSystemAndMusicButPlaysNothing) {
  ASSERT_NE(engine_->soundSystem, nullptr);
  EXPECT_STREQ(engine_->soundSystem->GetName(), "zSound/NULL driver");
  EXPECT_EQ(engine_->activeSoundDriver, nullptr);
  ASSERT_NE(engine_->musicManager, nullptr);
  EXPECT_EQ(engine_->musicManager->GetSoundDriver(), engine_->soundSystem);
  const std::int32_t id = engine_->soundSystem->AddSample("x.wav", "x", 0, 1.0f, 10.0f, 1.0f);
  EXPECT_EQ(engine_->PlaySound(id, 1.0f, 0.5f), -1);
}

TEST_F(EngineSoundTest, ASampleIdIsFoundByNameOnTheSoundSystem) {
  engine_->soundSystem->AddSample("laser.wav", "laser", 77, 1.0f, 10.0f, 1.0f);
  EXPECT_EQ(engine_->FindSampleId("laser"), 77);
  EXPECT_EQ(engine_->FindSampleId("Laser"), 0);
  EXPECT_EQ(engine_->FindSampleId(""), 0);
}

TEST_F(EngineSoundTest, TheDriversReportOnTheEnginesConsoleInTheirColours) {
  engine_->console->SetColor(Color(0.3f, 0.3f, 0.3f));
  EXPECT_EQ(Restart(new SoundDriverDirectShow(engine_.get(), engine_->soundSystem)),
            (std::vector<PrintedLine>{{"zSound/DirectShow: DirectSound: initialization OK", kGreen},
                                      {"zSound/DirectShow: initialization OK", kGreen}}));
  delete engine_->activeSoundDriver;
  plat::sound::OpenLoopback(sound_test::kRate);
  EXPECT_EQ(Restart(new SoundDriverFMod(engine_.get(), engine_->soundSystem, false)),
            (std::vector<PrintedLine>{{"zSound/FMod: initialization OK", kGreen}}));
  delete engine_->activeSoundDriver;
  EXPECT_EQ(
      Restart(new SoundDriverFMod(nullptr, engine_->soundSystem, false)),
      (std::vector<PrintedLine>{
          {"Warning: Could not initialize zSound/FMod: gamescreen is NULL", kWarningOrange}}));
  const Color after = engine_->console->GetColor();
  EXPECT_EQ(after.r, 0.3f);
  EXPECT_EQ(after.g, 0.3f);
}

TEST_F(EngineSoundTest, PlaySoundStartsTheSampleOnTheActiveDriver) {
  sound_test::TempFolder folder;  // the game folder's sound files
  std::filesystem::create_directories(folder.Path("sound"));
  sound_test::WriteTone(folder.Path("sound/hum.wav"), sound_test::Tone());
  SetBaseDataDirectory(folder.Path("").c_str());
  const std::int32_t id = engine_->soundSystem->AddSample("hum.wav", "hum", 0, 1.0f, 10.0f, 1.0f);
  Restart(new SoundDriverFMod(engine_.get(), engine_->soundSystem, false));
  EXPECT_EQ(engine_->PlaySound(id, 1.0f, 0.5f), 0);
  engine_->activeSoundDriver->Update(0.0f);
  EXPECT_GT(sound_test::RenderRms(sound_test::kRate / 10).Sum(), 0.01);
  delete engine_->activeSoundDriver;
  engine_->activeSoundDriver = nullptr;
}

TEST_F(EngineSoundTest, MusicStylesLoadIntoTheEnginesMusicManager) {
  engine_->LoadMusicStyles("music_styles.ini");
  ASSERT_EQ(engine_->musicManager->GetStyleCount(), 3);
  EXPECT_STREQ(engine_->musicManager->GetStyle(0).name.GetText(), "calm");
}

}  // namespace
}  // namespace engine_sound_test
