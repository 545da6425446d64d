// The mix keeps headroom: the loudest bundled music with the three loudest bundled effects, all
// at full volume and started together, stays below full scale, where a 16-bit output clips.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "audio_fixture.h"
#include "platform/sound/fmod3.h"

namespace sound_test {
namespace {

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

// The count loudest sound files of a folder of the bundled game (not its subfolders).
std::vector<std::string> Loudest(const std::filesystem::path& folder, std::size_t count) {
  std::vector<std::pair<double, std::string>> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".wav") {
      files.emplace_back(FilePeak(entry.path().string()), entry.path().string());
    }
  }
  std::sort(files.begin(), files.end(), std::greater<>());
  std::vector<std::string> loudest;
  for (std::size_t i = 0; i < std::min(count, files.size()); ++i)
    loudest.push_back(files[i].second);
  return loudest;
}

using MixHeadroomTest = FsoundTest;

TEST_F(MixHeadroomTest, LoudestMusicAndThreeEffectsAtFullVolumeStayBelowFullScale) {
  const std::filesystem::path sound = std::filesystem::path(OV_GAME_DIR) / "sound";
  const std::vector<std::string> music = Loudest(sound / "music", 1);
  const std::vector<std::string> effects = Loudest(sound, 3);
  ASSERT_EQ(music.size(), 1u);
  ASSERT_EQ(effects.size(), 3u);

  FSOUND_STREAM* stream = FSOUND_Stream_Open(
      music[0].c_str(), FSOUND_NORMAL | FSOUND_LOOP_OFF | FSOUND_NONBLOCKING, 0, 0);
  ASSERT_NE(stream, nullptr) << music[0];
  std::vector<int> channels{FSOUND_Stream_PlayEx(FSOUND_FREE, stream, nullptr, TRUE)};
  for (const std::string& effect : effects) {
    FSOUND_SAMPLE* sample = FSOUND_Sample_Load(FSOUND_FREE, effect.c_str(), FSOUND_2D, 0, 0);
    ASSERT_NE(sample, nullptr) << effect;
    channels.push_back(FSOUND_PlaySoundEx(FSOUND_FREE, sample, nullptr, TRUE));
  }
  for (int channel : channels) {
    ASSERT_GT(channel, 0);
    ASSERT_TRUE(FSOUND_SetVolume(channel, 255));
  }
  for (int channel : channels) ASSERT_TRUE(FSOUND_SetPaused(channel, FALSE));

  double peak = 0;
  for (int block = 0; block < 40; ++block) {  // 2 s in blocks of 50 ms
    for (float s : RenderFrames(kRate / 20))
      peak = std::max(peak, static_cast<double>(std::fabs(s)));
    FSOUND_Update();
  }
  EXPECT_LT(peak, 1.0) << "the mix reaches full scale: a 16-bit output clips";
  EXPECT_GT(peak, 0.1) << "the mix was not heard";
}

}  // namespace
}  // namespace sound_test
