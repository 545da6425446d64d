// The mix keeps headroom: the bundled game's sounds all started together at full volume (the
// loudest moment of a battle: its music, explosions, shots and hits at once) stay below full
// scale, where a 16-bit output clips; a sound heard alone keeps its level, before such a crowd
// and after it.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "audio_fixture.h"
#include "platform/sound/fmod3.h"
#include "tests/support/test_paths.h"

namespace sound_test {
namespace {

const std::filesystem::path kSound = std::filesystem::path(testpaths::GameDir()) / "sound";

// The peak of a sound file, 0..1.
double FilePeak(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return 0;
  std::vector<float> block(4096 * static_cast<std::size_t>(info.channels));
  double peak = 0;
  sf_count_t frames = 0;
  while ((frames = sf_readf_float(file, block.data(), 4096)) > 0) {
    for (sf_count_t i = 0; i < frames * info.channels; ++i) {
      peak = std::max(peak, static_cast<double>(std::fabs(block[static_cast<std::size_t>(i)])));
    }
  }
  sf_close(file);
  return peak;
}

// The sound files of a folder of the bundled game (not its subfolders), loudest first.
std::vector<std::string> ByLoudness(const std::filesystem::path& folder) {
  std::vector<std::pair<double, std::string>> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".wav") {
      files.emplace_back(FilePeak(entry.path().string()), entry.path().string());
    }
  }
  std::sort(files.begin(), files.end(), std::greater<>());
  std::vector<std::string> sorted;
  for (const auto& file : files) sorted.push_back(file.second);
  return sorted;
}

// The peak (0..1) of either output over the seconds, with FSOUND_Update every 50 ms as the
// game's frames call it.
double RenderPeak(double seconds) {
  double peak = 0;
  for (int block = 0; block < static_cast<int>(seconds * 20); ++block) {
    for (float s : RenderFrames(kRate / 20)) {
      peak = std::max(peak, static_cast<double>(std::fabs(s)));
    }
    FSOUND_Update();
  }
  return peak;
}

class MixHeadroomTest : public FsoundTest {
 protected:
  void SetUp() override {
    FsoundTest::SetUp();
    Reinit(128);
  }

  // Starts the effect at full volume at the pan; the channel.
  int PlayEffect(const std::string& file, int pan) {
    FSOUND_SAMPLE*& sample = loaded_[file];
    if (!sample) sample = FSOUND_Sample_Load(FSOUND_FREE, file.c_str(), FSOUND_2D, 0, 0);
    EXPECT_NE(sample, nullptr) << file;
    const int channel = FSOUND_PlaySoundEx(FSOUND_FREE, sample, nullptr, TRUE);
    EXPECT_GT(channel, 0) << file;
    EXPECT_TRUE(FSOUND_SetVolume(channel, 255));
    EXPECT_TRUE(FSOUND_SetPan(channel, pan));
    return channel;
  }

  std::map<std::string, FSOUND_SAMPLE*> loaded_;
};

// The crowd: the loudest music, and every bundled effect three times over, by turns hard left,
// in the middle and hard right, all started in the same frame.
TEST_F(MixHeadroomTest, BattleCrowdAtFullVolumeStaysBelowFullScale) {
  const std::vector<std::string> music = ByLoudness(kSound / "music");
  const std::vector<std::string> effects = ByLoudness(kSound);
  ASSERT_FALSE(music.empty());
  ASSERT_GE(effects.size(), 20u) << "the bundled game's effects";

  FSOUND_STREAM* stream = FSOUND_Stream_Open(
      music[0].c_str(), FSOUND_NORMAL | FSOUND_LOOP_OFF | FSOUND_NONBLOCKING, 0, 0);
  ASSERT_NE(stream, nullptr) << music[0];
  std::vector<int> channels{FSOUND_Stream_PlayEx(FSOUND_FREE, stream, nullptr, TRUE)};
  ASSERT_TRUE(FSOUND_SetVolume(channels[0], 255));
  const int pans[] = {0, 128, 255};
  for (int pan : pans) {
    for (const std::string& effect : effects) channels.push_back(PlayEffect(effect, pan));
  }
  for (int channel : channels) ASSERT_TRUE(FSOUND_SetPaused(channel, FALSE));

  const double peak = RenderPeak(3.0);
  EXPECT_LT(peak, 0.9) << "the mix reaches full scale: a 16-bit output clips";
  EXPECT_GT(peak, 0.3) << "the crowd was not heard";
}

// An effect heard alone plays at its own level at half the mix's gain (a mono sound panned hard
// to one side has all of it on that side): before a crowd turned the mix down and after it.
TEST_F(MixHeadroomTest, EffectAloneKeepsItsLevelBeforeAndAfterACrowd) {
  const std::vector<std::string> effects = ByLoudness(kSound);
  ASSERT_GE(effects.size(), 10u);
  const std::string& loudest = effects[0];
  const double expected = FilePeak(loudest) * 0.5;

  FSOUND_SetPaused(PlayEffect(loudest, 0), FALSE);
  EXPECT_NEAR(RenderPeak(0.5), expected, expected * 0.05) << "alone, before";

  for (int i = 0; i < 10; ++i) FSOUND_SetPaused(PlayEffect(effects[i], 0), FALSE);
  const double crowd = RenderPeak(0.5);
  EXPECT_LT(crowd, 0.9);
  // Every crowd sound has ended (they are shorter than this).
  RenderPeak(5.0);

  FSOUND_SetPaused(PlayEffect(loudest, 0), FALSE);
  EXPECT_NEAR(RenderPeak(0.5), expected, expected * 0.05) << "alone, after";
}

}  // namespace
}  // namespace sound_test
