// The generated sounds, read with the sound layer's decoder.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/tools/game_files.h"

namespace {

struct SoundCase {
  const char* file;  // below the game folder's "sound" folder
  int channels;
  double minSeconds, maxSeconds;
};
void PrintTo(const SoundCase& c, std::ostream* out) { *out << c.file; }

class Sound : public testing::TestWithParam<SoundCase> {};

TEST_P(Sound, IsAudibleCleanPcmWav) {
  const SoundCase& c = GetParam();
  const std::string path = (gamefiles::GameDir() / "sound" / c.file).string();
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
  EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  EXPECT_EQ(info.samplerate, 44100);
  EXPECT_EQ(info.channels, c.channels);
  const double seconds = double(info.frames) / info.samplerate;
  EXPECT_GE(seconds, c.minSeconds);
  EXPECT_LE(seconds, c.maxSeconds);

  std::vector<float> samples(size_t(info.frames) * info.channels);
  ASSERT_EQ(sf_readf_float(file, samples.data(), info.frames), info.frames);
  sf_close(file);
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  EXPECT_GT(peak, 0.2f);   // heard
  EXPECT_LT(peak, 0.99f);  // never clipped
  // Starts and ends at rest: no click when it starts, stops or starts again.
  for (int ch = 0; ch < info.channels; ++ch) {
    EXPECT_LT(std::abs(samples[ch]), 0.02f);
    EXPECT_LT(std::abs(samples[samples.size() - info.channels + ch]), 0.02f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, Sound,
    testing::Values(
        SoundCase{"ui_click.wav", 1, 0.01, 0.1}, SoundCase{"ui_confirm.wav", 1, 0.1, 0.5},
        SoundCase{"ui_denied.wav", 1, 0.2, 0.6},
        // The hits and explosions the game plays by number.
        SoundCase{"hull_hit1.wav", 1, 0.2, 1}, SoundCase{"hull_hit3.wav", 1, 0.2, 1},
        SoundCase{"beam_hit.wav", 1, 0.2, 1}, SoundCase{"blast_hit.wav", 1, 0.2, 1},
        SoundCase{"explosion1.wav", 1, 1, 4}, SoundCase{"explosion7.wav", 1, 1, 4},
        SoundCase{"music/ambient-drift.wav", 2, 20, 30},
        SoundCase{"music/ambient-tension.wav", 2, 20, 30},
        // The radio's blips and the menu, battle and victory music.
        SoundCase{"radio_open.wav", 1, 0.1, 0.5}, SoundCase{"radio_close.wav", 1, 0.1, 0.5},
        SoundCase{"music/menu-theme.wav", 2, 20, 30}, SoundCase{"music/battle.wav", 2, 20, 30},
        SoundCase{"music/victory.wav", 2, 20, 30},
        // The rapid gun's shot, short enough to repeat a dozen times a second.
        SoundCase{"rapid.wav", 1, 0.03, 0.08}),
    [](const auto& info) {
      std::string name = info.param.file;
      name = name.substr(name.rfind('/') + 1);
      name = name.substr(0, name.find('.'));
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

// The sounds an owner keeps going every frame (a craft's hum, a beam, hyperspace) carry a "smpl"
// loop that the game takes as looping: from a frame after the first to the end, with no seam
// where the end runs on into the start. The sounds played once carry none, so the game plays
// them to their end.
struct LoopCase {
  const char* file;  // below the game folder's "sound" folder
  bool loops;
};
void PrintTo(const LoopCase& c, std::ostream* out) { *out << c.file; }

class SoundLoop : public testing::TestWithParam<LoopCase> {};

TEST_P(SoundLoop, LoopsWhenKeptGoingAndOnlyThen) {
  const LoopCase& c = GetParam();
  const std::string path = (gamefiles::GameDir() / "sound" / c.file).string();
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
  SF_INSTRUMENT instrument{};
  const bool marked =
      sf_command(file, SFC_GET_INSTRUMENT, &instrument, sizeof(instrument)) == SF_TRUE &&
      instrument.loop_count > 0;
  std::vector<float> samples(size_t(info.frames));
  ASSERT_EQ(info.channels, 1);
  ASSERT_EQ(sf_readf_float(file, samples.data(), info.frames), info.frames);
  sf_close(file);
  ASSERT_EQ(marked, c.loops);
  if (!c.loops) return;

  const auto start = static_cast<size_t>(instrument.loops[0].start);
  const auto end = static_cast<size_t>(instrument.loops[0].end);  // excluded
  EXPECT_EQ(instrument.loops[0].mode, SF_LOOP_FORWARD);
  EXPECT_GT(start, 0u);
  EXPECT_EQ(end, samples.size());
  ASSERT_LT(start, end);
  // The joint steps no further than the sound steps anywhere in its loop.
  float largestStep = 0;
  for (size_t i = start + 1; i < end; ++i) {
    largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
  }
  EXPECT_LE(std::abs(samples[start] - samples[end - 1]), largestStep);
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, SoundLoop,
    testing::Values(LoopCase{"engine.wav", true}, LoopCase{"afterburner.wav", true},
                    LoopCase{"craft_idle.wav", true}, LoopCase{"tractor_hum.wav", true},
                    LoopCase{"beam.wav", true}, LoopCase{"hyperspace_travel.wav", true},
                    LoopCase{"hyperspace_enter.wav", false}, LoopCase{"hyperspace_exit.wav", false},
                    LoopCase{"alarm.wav", false}, LoopCase{"cannon.wav", false},
                    LoopCase{"missile.wav", false}, LoopCase{"explosion1.wav", false},
                    LoopCase{"ui_lock.wav", false}),
    [](const auto& info) {
      std::string name = info.param.file;
      return name.substr(0, name.find('.'));
    });

}  // namespace
