// The FMOD back end heard through the loopback device: set-up and its report lines, samples,
// one-shot and owner-keyed channels with their volume, pan and pitch, channel ageing, looping,
// positioned sound on the right side in both 3D modes, and streamed music.
#include <cmath>
#include <memory>
#include <string>

#include "engine/sound/sound_driver_fmod.h"
#include "platform/sound/fmod3.h"
#include "platform/sound/sound.h"
#include "sound_fixture.h"

namespace engine_sound_test {
namespace {

using sound_test::RenderFrames;
using sound_test::Silent;
using sound_test::ToneHz;

class FModDriverTest : public SoundDriverTest {
 protected:
  void TearDown() override {
    driver_.reset();
    SoundDriverTest::TearDown();
  }

  // Makes the driver over the sound system in the test world and sets it up.
  SoundDriverFMod& Start(bool hardware = false) {
    driver_ = std::make_unique<SoundDriverFMod>(Host(), soundSystem_.get(), hardware);
    driver_->world = &world_;
    driver_->Init();
    return *driver_;
  }

  // Registers a generated tone on the sound system; its id.
  std::int32_t Register(const std::string& name, const Tone& tone, float maxDistance = 1000.0f) {
    return soundSystem_->AddSample(WriteSound(name, tone).c_str(), name.c_str(), 0, 1.0f,
                                   maxDistance, 1.0f);
  }

  std::int32_t ChannelsInUse() const {
    std::int32_t count = 0;
    for (const auto& c : driver_->channels) count += c->inUse ? 1 : 0;
    return count;
  }

  // A one-shot on a free channel, started by one update; the level it is heard at.
  Levels HearOneShot(std::int32_t id, float volume, float pan) {
    const std::int32_t channel = driver_->PlayOnFreeChannel(id, volume, pan);
    EXPECT_GE(channel, 0);
    driver_->Update(0.0f);
    const Levels heard = Listen();
    driver_->StopChannel(channel);
    driver_->Update(0.0f);
    return heard;
  }

  // Renders in 50 ms blocks with a driver update after each; the audible seconds.
  double AudibleSeconds(double maxSeconds) {
    double audible = 0.0;
    for (int i = 0; i < static_cast<int>(std::lround(maxSeconds * 20)); ++i) {
      if (!Silent(Listen(0.05))) audible += 0.05;
      driver_->Update(0.0f);
    }
    return audible;
  }

  std::unique_ptr<SoundDriverFMod> driver_;
};

// ---- Set-up ----------------------------------------------------------------------------------

TEST_F(FModDriverTest, SetUpReportsAndLoadsTheSamplesRegisteredBeforeIt) {
  const std::int32_t id = Register("hum.wav", Tone());
  SoundDriverFMod& driver = Start();
  EXPECT_TRUE(driver.initialised);
  EXPECT_STREQ(driver.GetName(), "zSound/FMod");
  EXPECT_EQ(TakeLines(), (std::vector<PrintedLine>{{"zSound/FMod: initialization OK", kGreen}}));
  ASSERT_EQ(driver.fmodSamples.size(), 1u);
  const FModSample& copy = *driver.fmodSamples[0];
  EXPECT_EQ(copy.id, id);
  EXPECT_STREQ(copy.name.GetText(), "");
  EXPECT_NE(copy.handle, nullptr);
  EXPECT_EQ(driver.GetSample(id), &copy);
}

TEST_F(FModDriverTest, AFailedSetUpIsReportedAndPlaysNothing) {
  const struct {
    const char* name;
    bool hasEngine;
    const char* audio;
    const char* line;
  } cases[] = {
      {"without an Engine", false, "loopback",
       "Warning: Could not initialize zSound/FMod: gamescreen is NULL"},
      {"without a device", true, "none", "Warning: Error initializing output device.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SelectAudio(c.audio);
    state_.hasEngine = c.hasEngine;
    const std::int32_t id = Register(std::string(c.name) + ".wav", Tone());
    SoundDriverFMod& driver = Start();
    EXPECT_FALSE(driver.initialised);
    std::vector<PrintedLine> lines = TakeLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), (PrintedLine{c.line, kWarningOrange}));

    const std::int32_t channel = driver.PlayOnFreeChannel(id, 1.0f, 0.5f);
    driver.Update(0.0f);
    EXPECT_EQ(channel, 0);
    EXPECT_FALSE(driver.channels[0]->inUse);
    EXPECT_TRUE(Silent(Listen()));
    driver_.reset();
  }
}

TEST_F(FModDriverTest, SamplesRegisteredBeforeASuccessfulSetUpPlayAfterIt) {
  SelectAudio("none");
  SoundDriverFMod& driver = Start();
  const std::int32_t early = Register("early.wav", Tone());  // the set-up is retried and fails
  EXPECT_FALSE(driver.initialised);
  SelectAudio("loopback");
  Register("late.wav", Tone());  // the set-up is retried and succeeds
  ASSERT_TRUE(driver.initialised);
  const SoundSample* copy = driver.GetSample(early);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(static_cast<const FModSample*>(copy)->handle, nullptr);
  EXPECT_GT(HearOneShot(early, 1.0f, 0.5f).Sum(), 0.01);
}

TEST_F(FModDriverTest, RegistrationsThroughTheActiveDriverReachTheSoundSystemAndLoadAtOnce) {
  SoundDriverFMod& driver = Start();
  const std::int32_t id =
      driver.AddSample(WriteSound("x.wav", Tone()).c_str(), "x", 0, 1.0f, 10.0f, 1.0f);
  EXPECT_EQ(soundSystem_->FindSample("x", "")->id, id);
  ASSERT_NE(driver.GetSample(id), nullptr);
  EXPECT_NE(static_cast<FModSample*>(driver.GetSample(id))->handle, nullptr);
  // A file that does not load keeps a silent copy; its channel is freed by the next update.
  const std::int32_t broken = driver.AddSample("missing.wav", "missing", 0, 1.0f, 10.0f, 1.0f);
  ASSERT_NE(driver.GetSample(broken), nullptr);
  EXPECT_EQ(static_cast<FModSample*>(driver.GetSample(broken))->handle, nullptr);
  EXPECT_EQ(driver.PlayOnFreeChannel(broken, 1.0f, 0.5f), 0);
  driver.Update(0.0f);
  EXPECT_EQ(ChannelsInUse(), 0);
}

// ---- Channels --------------------------------------------------------------------------------

TEST_F(FModDriverTest, AOneShotIsHeardWithItsPanFromItsStart) {
  const std::int32_t id = Register("hum.wav", Tone().Seconds(2.0));
  Start();
  const Levels centre = HearOneShot(id, 1.0f, 0.5f);
  ASSERT_GT(centre.Sum(), 0.01);
  EXPECT_NEAR(centre.left / centre.right, 1.0, 0.05);
  const struct {
    float pan;
    bool right;
    float sameAs;  // a pan that must sound the same (clamped to 0..1)
  } cases[] = {{0.0f, false, -0.2f}, {0.2f, false, 0.2f}, {0.8f, true, 0.8f}, {1.0f, true, 1.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pan);
    const Levels heard = HearOneShot(id, 1.0f, c.pan);
    if (c.right) {
      EXPECT_GT(heard.right, 1.5 * heard.left);
    } else {
      EXPECT_GT(heard.left, 1.5 * heard.right);
    }
    const Levels same = HearOneShot(id, 1.0f, c.sameAs);
    EXPECT_NEAR(same.left, heard.left, 0.01 * heard.Sum());
    EXPECT_NEAR(same.right, heard.right, 0.01 * heard.Sum());
  }
}

TEST_F(FModDriverTest, AOneShotIsHeardAtItsVolumeTimesTheEffectsVolume) {
  const std::int32_t id = Register("hum.wav", Tone().Seconds(2.0));
  Start();
  // FMOD's volume byte is volume x 255 x effects volume (0.5), clamped.
  const double full = HearOneShot(id, 2.0f, 0.5f).Sum();  // byte 255
  ASSERT_GT(full, 0.01);
  const struct {
    float volume;
    double byte;
  } cases[] = {{1.0f, 127}, {0.5f, 63}, {0.25f, 31}, {4.0f, 255}, {0.0f, 0}, {-1.0f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.volume);
    EXPECT_NEAR(HearOneShot(id, c.volume, 0.5f).Sum() / full, c.byte / 255.0, 0.01);
  }
}

TEST_F(FModDriverTest, APlainSamplePlaysOnceAndItsChannelIsFreed) {
  const std::int32_t id = Register("blip.wav", Tone().Seconds(0.2));
  SoundDriverFMod& driver = Start();
  const std::int32_t channel = driver.PlayOnFreeChannel(id, 1.0f, 0.5f);
  ASSERT_EQ(channel, 0);
  EXPECT_TRUE(driver.channels[0]->inUse);
  EXPECT_NEAR(AudibleSeconds(0.6), 0.2, 0.051);
  EXPECT_FALSE(driver.channels[0]->looping);
  EXPECT_FALSE(driver.channels[0]->inUse);
  EXPECT_EQ(driver.channels[0]->sample, nullptr);
}

TEST_F(FModDriverTest, ALoopingSoundLastsWhileItsOwnerRefreshesItAndStopsFiveUpdatesLater) {
  // A 0.2 s sound whose "smpl" loop covers its middle.
  const std::int32_t id =
      Register("engine.wav", Tone().Seconds(0.2).SmplLoop(std::pair{2205, 6615}));
  SoundDriverFMod& driver = Start();
  // Each frame the owner refreshes it and the driver updates.
  for (int frame = 0; frame < 20; ++frame) {  // one second
    driver.PlaySample(id, 7, 0.5f, 1.0f, 1.0f);
    driver.Update(0.0f);
    ASSERT_FALSE(Silent(Listen(0.05))) << "frame " << frame;
  }
  EXPECT_EQ(ChannelsInUse(), 1);
  EXPECT_TRUE(driver.channels[0]->looping);
  EXPECT_EQ(driver.channels[0]->owner, 7);

  // The last frame's update was the first without a refresh after it.
  for (int update = 2; update <= 4; ++update) {
    driver.Update(0.0f);
    EXPECT_TRUE(driver.channels[0]->inUse) << "update " << update;
  }
  EXPECT_FALSE(Silent(Listen(0.05)));
  driver.Update(0.0f);
  EXPECT_EQ(ChannelsInUse(), 0);
  EXPECT_TRUE(Silent(Listen(0.05)));
}

// A game that ends stops its world's sounds at once: an engine hum of a plain (not looping)
// sample at the lowest throttle's pitch would play on for ten times its length, a shot's sound
// and an owner's 2D tone to their ends. A menu's click and the music play on.
TEST_F(FModDriverTest, StoppingTheWorldsSoundsEndsPositionedAndOwnedOnesAndKeepsClicksAndMusic) {
  const std::string music = WriteMusic("theme.wav", Tone().Hz(440).Seconds(3.0).Channels(2));
  const std::int32_t hum = Register("engine.wav", Tone().Hz(200).Seconds(2.0));
  const std::int32_t click = Register("click.wav", Tone().Hz(1000).Seconds(2.0));
  SoundDriverFMod& driver = Start();
  const auto playWorldSounds = [&] {
    driver.PlaySample3D(hum, 5, state_.camera, Vector{}, 0.1f, 1.0f);  // an idle engine
    driver.PlayOnFreeChannel3D(hum, state_.camera, Vector{}, 1.0f);    // a shot
    driver.PlaySample(hum, 9, 0.5f, 1.0f, 1.0f);                       // a lock tone
    driver.Update(0.0f);
  };
  playWorldSounds();
  ASSERT_EQ(ChannelsInUse(), 3);
  ASSERT_FALSE(Silent(Listen(0.05)));
  driver.StopWorldSounds();
  EXPECT_EQ(ChannelsInUse(), 0);
  EXPECT_TRUE(Silent(Listen(0.05)));
  for (int update = 0; update < 10; ++update) driver.Update(0.0f);
  EXPECT_TRUE(Silent(Listen(0.05)));

  // An owner of the next game with the same id starts its sound afresh: it is heard.
  driver.PlaySample3D(hum, 5, state_.camera, Vector{}, 1.0f, 1.0f);
  driver.Update(0.0f);
  EXPECT_FALSE(Silent(Listen(0.05)));

  playWorldSounds();
  const std::int32_t clickChannel = driver.PlayOnFreeChannel(click, 1.0f, 0.5f);
  ASSERT_GE(clickChannel, 0);
  driver.PlayMusic(music.c_str());
  driver.Update(0.0f);
  driver.StopWorldSounds();
  driver.Update(0.0f);
  EXPECT_EQ(ChannelsInUse(), 1);
  EXPECT_TRUE(driver.channels[static_cast<std::size_t>(clickChannel)]->inUse);
  EXPECT_TRUE(driver.IsMusicPlaying());
  EXPECT_FALSE(Silent(Listen(0.05)));
}

TEST_F(FModDriverTest, AnOwnersRefreshChangesVolumePanAndPitchOfItsOneChannel) {
  const std::int32_t id = Register("hum.wav", Tone().Hz(1000).Seconds(3.0));
  SoundDriverFMod& driver = Start();
  driver.PlaySample(id, 3, 0.0f, 1.0f, 1.0f);
  driver.PlaySample(id, 4, 1.0f, 1.0f, 1.0f);  // another owner: another channel
  driver.Update(0.0f);
  EXPECT_EQ(ChannelsInUse(), 2);
  driver.StopChannel(1);
  driver.Update(0.0f);

  const Levels left = Listen();
  EXPECT_GT(left.left, 1.5 * left.right);
  driver.PlaySample(id, 3, 1.0f, 0.5f, 1.0f);
  Settle();
  const Levels right = Listen();
  EXPECT_GT(right.right, 1.5 * right.left);
  EXPECT_NEAR(right.Sum() / left.Sum(), 63.0 / 127.0, 0.02);

  const struct {
    float factor;
    double hz;  // pitches outside 0.05 .. 10 are ignored
  } pitches[] = {{2.0f, 2000}, {0.5f, 500}, {20.0f, 500}, {1.0f, 1000}, {0.01f, 1000}};
  for (const auto& p : pitches) {
    SCOPED_TRACE(p.factor);
    driver.PlaySample(id, 3, 0.0f, 1.0f, p.factor);
    Settle();
    EXPECT_NEAR(ToneHz(RenderFrames(kRate / 5)), p.hz, p.hz * 0.03);
  }
  EXPECT_EQ(ChannelsInUse(), 1);
}

TEST_F(FModDriverTest, EveryChannelBusyAnswersMinusOneAndOutOfRangeIndexesDoNothing) {
  const std::int32_t id = Register("hum.wav", Tone());
  SoundDriverFMod& driver = Start();
  for (std::int32_t i = 0; i < SoundDriverFMod::kChannelCount; ++i) {
    ASSERT_EQ(driver.PlayOnFreeChannel(id, 0.1f, 0.5f), i);
  }
  EXPECT_EQ(driver.PlayOnFreeChannel(id, 0.1f, 0.5f), -1);
  driver.PlaySample(id, 9, 0.5f, 1.0f, 1.0f);
  for (std::int32_t index : {-1, 256, 100000}) {
    driver.SetPan(index, 0.0f);
    driver.SetVolume(index, 1.0f);
    driver.SetFrequency(index, 2.0f);
    driver.StopChannel(index);
    driver.KeepChannelAlive(index);
    driver.RestartChannel(index);
    driver.Set3DAttributes(index, Vector{}, Vector{});
  }
  EXPECT_EQ(ChannelsInUse(), SoundDriverFMod::kChannelCount);
}

// ---- Positioned sound ------------------------------------------------------------------------

class FModPositionTest : public FModDriverTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FModPositionTest, APositionedSoundIsHeardOnTheSideItComesFrom) {
  const std::int32_t id = Register("hum.wav", Tone().Seconds(3.0));
  SoundDriverFMod& driver = Start(GetParam());
  state_.camera = Position::FromDoubles(25000.0, -300.0, 70000.0);
  const struct {
    const char* name;
    Vector offset;  // from the camera
    Vector forward;
    Vector up;
    bool right;
  } cases[] = {
      {"to the right (+x)", {50, 0, 0}, {0, 0, 1}, {0, 1, 0}, true},
      {"to the left (-x)", {-50, 0, 0}, {0, 0, 1}, {0, 1, 0}, false},
      {"ahead and right", {30, 0, 40}, {0, 0, 1}, {0, 1, 0}, true},
      {"behind and right", {30, 0, -40}, {0, 0, 1}, {0, 1, 0}, true},
      {"facing +x, +z is left", {0, 0, 50}, {1, 0, 0}, {0, 1, 0}, false},
      {"facing -z, +x is left", {50, 0, 0}, {0, 0, -1}, {0, 1, 0}, false},
      {"upside down, +x is left", {50, 0, 0}, {0, 0, 1}, {0, -1, 0}, false},
  };
  std::int32_t owner = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state_.forward = c.forward;
    state_.up = c.up;
    const Position at = state_.camera + Position::FromVector(c.offset);
    driver.PlaySample3D(id, ++owner, at, Vector{}, 1.0f, 1.0f);
    driver.Update(0.0f);
    const Levels heard = Listen();
    ASSERT_GT(heard.Sum(), 0.001);
    if (c.right) {
      EXPECT_GT(heard.right, 1.5 * heard.left);
    } else {
      EXPECT_GT(heard.left, 1.5 * heard.right);
    }
    for (std::int32_t i = 0; i < 4; ++i) driver.StopChannel(i);
    driver.Update(0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(SoftwareAndHardware3D, FModPositionTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Hardware" : "Software"; });

TEST_F(FModDriverTest, SoftwarePositionedSoundFadesToSilenceAtItsMaximumDistance) {
  const std::int32_t id = Register("hum.wav", Tone().Seconds(3.0), 100.0f);
  SoundDriverFMod& driver = Start();
  state_.camera = Position::FromDoubles(-5000.0, 0.0, 12345.0);
  auto heardAt = [&](float distance, std::int32_t owner) {
    driver.PlaySample3D(id, owner, state_.camera + Position::FromDoubles(0.0, 0.0, distance),
                        Vector{}, 1.0f, 1.0f);
    driver.Update(0.0f);
    const Levels heard = Listen();
    for (std::int32_t i = 0; i < 4; ++i) driver.StopChannel(i);
    driver.Update(0.0f);
    return heard.Sum();
  };
  // At the listener: volume x 0.25 x 255, as a one-shot at volume 0.5 and centre pan.
  const double atListener = heardAt(0.0f, 1);
  EXPECT_NEAR(atListener / HearOneShot(id, 0.5f, 0.5f).Sum(), 1.0, 0.02);
  // Half way: (1 - 0.25) of it, in whole volume steps.
  EXPECT_NEAR(heardAt(50.0f, 2) / atListener, 47.0 / 63.0, 0.02);
  EXPECT_LT(heardAt(100.0f, 3), 1e-4);
  // Beyond the maximum distance nothing starts.
  driver.PlaySample3D(id, 4, state_.camera + Position::FromDoubles(0.0, 100.5, 0.0), Vector{}, 1.0f,
                      1.0f);
  EXPECT_EQ(ChannelsInUse(), 0);
  // Without a world nothing starts either.
  driver.world = nullptr;
  driver.PlaySample3D(id, 5, state_.camera, Vector{}, 1.0f, 1.0f);
  EXPECT_EQ(ChannelsInUse(), 0);
}

TEST_F(FModDriverTest, APositionedSoundFollowsTheCameraAsItMoves) {
  const std::int32_t id = Register("hum.wav", Tone().Seconds(3.0));
  SoundDriverFMod& driver = Start();
  const Position source = Position::FromDoubles(100.0, 0.0, 0.0);
  driver.PlaySample3D(id, 1, source, Vector{}, 1.0f, 1.0f);
  driver.Update(0.0f);
  const Levels before = Listen();
  EXPECT_GT(before.right, 1.5 * before.left);
  state_.camera = Position::FromDoubles(200.0, 0.0, 0.0);  // the camera flies past it
  driver.PlaySample3D(id, 1, source, Vector{}, 1.0f, 1.0f);
  driver.Update(0.0f);
  const Levels after = Listen();
  EXPECT_GT(after.left, 1.5 * after.right);
  EXPECT_EQ(ChannelsInUse(), 1);
}

// ---- Music -----------------------------------------------------------------------------------

TEST_F(FModDriverTest, MusicPlaysOnceAndReportsWhileItPlays) {
  const std::string path = WriteMusic("theme.wav", Tone().Seconds(0.5).Channels(2));
  SoundDriverFMod& driver = Start();
  TakeLines();
  driver.PlayMusic(path.c_str());
  EXPECT_EQ(TakeLines(), (std::vector<PrintedLine>{{"zSound/FMod: playing " + path, kGreen}}));
  EXPECT_TRUE(driver.IsMusicPlaying());
  EXPECT_NEAR(AudibleSeconds(1.0), 0.5, 0.11);
  EXPECT_FALSE(driver.IsMusicPlaying());
}

TEST_F(FModDriverTest, TheEmptyPathStopsTheMusicSilentlyAndAMissingFileIsReported) {
  const std::string path = WriteMusic("theme.wav", Tone().Seconds(2.0).Channels(2));
  SoundDriverFMod& driver = Start();
  driver.PlayMusic(path.c_str());
  TakeLines();
  driver.PlayMusic("");
  EXPECT_TRUE(TakeLines().empty());
  EXPECT_EQ(driver.musicStream, nullptr);
  EXPECT_FALSE(driver.IsMusicPlaying());
  EXPECT_TRUE(Silent(Listen()));

  driver.PlayMusic("sound\\music\\nothing.ogg");
  EXPECT_EQ(TakeLines(), (std::vector<PrintedLine>{{"Warning: File not found\n", kWarningOrange}}));
  EXPECT_FALSE(driver.IsMusicPlaying());
}

TEST_F(FModDriverTest, MusicIsHeardAtTheMusicVolumeFromItsStartAndFollowsIt) {
  const std::string path = WriteMusic("theme.wav", Tone().Seconds(3.0).Channels(2));
  SoundDriverFMod& driver = Start();
  driver.SetMusicVolume(0.0f);
  driver.PlayMusic(path.c_str());
  EXPECT_TRUE(Silent(Listen(0.05)));
  driver.SetMusicVolume(1.0f);
  driver.Update(0.0f);
  Settle();
  const double full = Listen(0.05).Sum();
  ASSERT_GT(full, 0.01);
  driver.SetMusicVolume(0.5f);
  Settle();
  EXPECT_NEAR(Listen(0.05).Sum() / full, 1.0, 0.02);  // heard at the next update
  driver.Update(0.0f);
  Settle();
  EXPECT_NEAR(Listen(0.05).Sum() / full, 127.0 / 255.0, 0.02);
}

TEST_F(FModDriverTest, PausingStopsOnlyTheMusic) {
  const std::string path = WriteMusic("theme.wav", Tone().Hz(440).Seconds(3.0).Channels(2));
  const std::int32_t effect = Register("hum.wav", Tone().Seconds(3.0));
  SoundDriverFMod& driver = Start();
  driver.PlayMusic(path.c_str());
  const double music = Listen(0.05).Sum();
  ASSERT_GT(music, 0.01);
  driver.SetPaused(true);
  EXPECT_TRUE(driver.paused);
  EXPECT_TRUE(Silent(Listen(0.05)));
  driver.PlayOnFreeChannel(effect, 1.0f, 0.5f);
  driver.Update(0.0f);
  const double effectOnly = Listen(0.05).Sum();
  EXPECT_GT(effectOnly, 0.01);
  driver.SetPaused(false);
  const double both = Listen(0.05).Sum();
  EXPECT_GT(both, 0.95 * music);
  EXPECT_GT(both, effectOnly);
}

// ---- Replacing the driver --------------------------------------------------------------------

TEST_F(FModDriverTest, AReplacedDriverStopsItsSoundsAndClosesTheDevice) {
  const std::string path = WriteMusic("theme.wav", Tone().Seconds(3.0).Channels(2));
  const std::int32_t id = Register("hum.wav", Tone().Seconds(3.0));
  SoundDriverFMod& driver = Start();
  driver.PlayMusic(path.c_str());
  driver.PlaySample(id, 1, 0.5f, 1.0f, 1.0f);
  driver.Update(0.0f);
  ASSERT_FALSE(Silent(Listen()));
  ASSERT_TRUE(plat::sound::IsDeviceOpen());

  driver_.reset();
  EXPECT_FALSE(plat::sound::IsDeviceOpen());
  EXPECT_EQ(soundSystem_->secondaryDriver, nullptr);

  // The next driver sets FMOD up again.
  SelectAudio("loopback");
  TakeLines();
  Start();
  EXPECT_EQ(TakeLines(), (std::vector<PrintedLine>{{"zSound/FMod: initialization OK", kGreen}}));
  EXPECT_GT(HearOneShot(id, 1.0f, 0.5f).Sum(), 0.01);
}

}  // namespace
}  // namespace engine_sound_test
