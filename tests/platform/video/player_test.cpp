// The movie player without a display: pictures in step with the clock, the sound track through
// the loopback device, and files it must refuse or cut short.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "movie_fixture.h"
#include "platform/sound/fmod3.h"
#include "platform/sound/sound.h"
#include "platform/video/player.h"
#include "platform/win/options.h"
#include "tests/support/test_paths.h"

namespace video_test {
namespace {

using plat::video::Player;

class PlayerTest : public ::testing::Test {
 protected:
  TempFolder files_;
};

TEST_F(PlayerTest, ShowsEachPictureWhenItsTimeComesAndEndsAfterTheLast) {
  const std::string movie = WriteColourMovie(files_.Path("colours.avi"));
  Player player;
  ASSERT_TRUE(player.Open(movie));
  EXPECT_EQ(player.GetWidth(), 64);
  EXPECT_EQ(player.GetHeight(), 48);
  EXPECT_NEAR(player.GetDuration(), 1000, 60);

  std::vector<std::uint32_t> pixels(64 * 48);
  std::vector<std::uint32_t> shown;
  std::uint32_t now = 5000;
  const std::uint32_t start = now;
  for (; player.IsPlaying() && now - start < 3000; now += 10) {
    if (player.Advance(now)) {
      ASSERT_TRUE(player.CopyFrame(pixels.data(), 64, 48));
      shown.push_back(pixels[24 * 64 + 32]);
    }
  }
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_NEAR(now - start, 1000, 30);
  ASSERT_EQ(shown.size(), static_cast<std::size_t>(kFrames));
  for (int f = 0; f < kFrames; ++f) {
    EXPECT_TRUE(Near(shown[f], kColors[f], 12)) << "picture " << f << std::hex << " " << shown[f];
  }
}

TEST_F(PlayerTest, PicturesThatFellBehindAreSkipped) {
  Player player;
  ASSERT_TRUE(player.Open(WriteColourMovie(files_.Path("colours.avi"))));
  ASSERT_TRUE(player.Advance(0));
  // Half a second later only the newest due picture shows.
  ASSERT_TRUE(player.Advance(550));
  std::vector<std::uint32_t> pixels(32 * 24);
  ASSERT_TRUE(player.CopyFrame(pixels.data(), 32, 24));
  EXPECT_TRUE(Near(pixels[12 * 32 + 16], kColors[5], 12));
  EXPECT_FALSE(player.Advance(560));
}

TEST_F(PlayerTest, ClockOnlyPlaysForTheDurationWithoutDecoding) {
  Player player;
  ASSERT_TRUE(player.Open(WriteColourMovie(files_.Path("colours.avi")), Player::Mode::ClockOnly));
  const std::uint32_t duration = player.GetDuration();
  EXPECT_FALSE(player.Advance(100));
  EXPECT_TRUE(player.IsPlaying());
  player.Advance(100 + duration - 1);
  EXPECT_TRUE(player.IsPlaying());
  player.Advance(100 + duration);
  EXPECT_FALSE(player.IsPlaying());
  std::vector<std::uint32_t> pixels(64 * 48);
  EXPECT_FALSE(player.CopyFrame(pixels.data(), 64, 48));
}

TEST_F(PlayerTest, RefusesFilesItCannotPlay) {
  const std::string garbage = files_.Path("garbage.avi");
  std::ofstream(garbage) << "RIFF this is no movie at all";
  const struct {
    const char* what;
    std::string path;
  } cases[] = {
      {"missing", files_.Path("missing.avi")},
      {"not a movie", garbage},
      {"sound only", WriteColourMovie(files_.Path("sound.avi"), false, true)},
      {"beyond the texture limit", WriteRawMovie(files_.Path("wide.avi"), 16400, 2)},
      // Found by fuzzing: 270 bytes of MPEG-4 claiming pictures beyond the pixel limit, which
      // probing the file allocated and cleared frame by frame.
      {"beyond the pixel limit", testpaths::TestData() + "/fuzz/movie/huge_picture.m4v"},
  };
  for (const auto& c : cases) {
    Player player;
    EXPECT_FALSE(player.Open(c.path)) << c.what;
    EXPECT_FALSE(player.IsPlaying()) << c.what;
    EXPECT_FALSE(player.Advance(0)) << c.what;
    EXPECT_FALSE(Player().Open(c.path, Player::Mode::ClockOnly)) << c.what;
  }
}

TEST_F(PlayerTest, RefusesPicturesOfZeroSize) {
  const std::string path = WriteRawMovie(files_.Path("zero.avi"), 16, 16);
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The picture stream's format header: after "strf" and its size, biSize then biWidth.
  const std::size_t strf = bytes.find("strf");
  ASSERT_NE(strf, std::string::npos);
  for (int i = 0; i < 4; ++i) bytes[strf + 12 + i] = 0;
  std::ofstream(path, std::ios::binary) << bytes;
  Player player;
  EXPECT_FALSE(player.Open(path));
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(PlayerTest, AFileCutShortPlaysWhatItHasAndEnds) {
  const std::string path = WriteColourMovie(files_.Path("cut.avi"));
  const auto size = std::filesystem::file_size(path);
  std::filesystem::resize_file(path, size / 2);
  Player player;
  ASSERT_TRUE(player.Open(path));
  int shown = 0;
  std::uint32_t now = 0;
  for (; player.IsPlaying() && now < 5000; now += 10) shown += player.Advance(now) ? 1 : 0;
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_GE(shown, 1);
  EXPECT_LT(shown, kFrames);
  EXPECT_LT(now, 1000u);
}

// Sets the mono mode in the first frame header of each sound chunk from chunk `first` (counting
// from 0) on: the sound turns mono there, as a stream that changes mid-way does.
void SwitchSoundToMono(const std::string& path, int first) {
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  int chunk = 0, switched = 0;
  for (std::size_t at = bytes.find("01wb"); at != std::string::npos && at + 12 <= bytes.size();
       at = bytes.find("01wb", at + 4)) {
    auto* frame = reinterpret_cast<unsigned char*>(&bytes[at + 8]);
    if (frame[0] != 0xFF || (frame[1] & 0xF0) != 0xF0 || chunk++ < first) continue;
    frame[3] |= 0xC0;
    ++switched;
  }
  ASSERT_GT(switched, 0);
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

// A loopback device opened through FSOUND, as the game's sound driver opens it.
class PlayerSoundTest : public PlayerTest {
 protected:
  void SetUp() override {
    saved_ = plat::CurrentOptions().audio;
    plat::CurrentOptions().audio = "default";
    plat::sound::OpenLoopback(kRate);
    ASSERT_TRUE(FSOUND_Init(kRate, 32, 0));
  }
  void TearDown() override {
    FSOUND_Close();
    plat::sound::CloseDevice();
    plat::CurrentOptions().audio = saved_;
  }

  // Renders ms of sound; returns the interleaved stereo samples.
  static std::vector<float> Mix(int ms) {
    std::vector<float> stereo(static_cast<std::size_t>(kRate) * ms / 1000 * 2);
    plat::sound::Render(stereo.data(), static_cast<int>(stereo.size() / 2));
    return stereo;
  }

  static int Crossings(const std::vector<float>& stereo, int channel) {
    int n = 0;
    for (std::size_t i = 2 + channel; i < stereo.size(); i += 2) {
      if ((stereo[i - 2] < 0) != (stereo[i] < 0)) ++n;
    }
    return n;
  }

  static bool Silent(const std::vector<float>& stereo) {
    for (float v : stereo) {
      if (v > 1e-4f || v < -1e-4f) return false;
    }
    return true;
  }

 private:
  std::string saved_;
};

TEST_F(PlayerSoundTest, TheSoundTrackPlaysAndStopsWithTheMovie) {
  Player player;
  ASSERT_TRUE(player.Open(WriteColourMovie(files_.Path("colours.avi"))));
  std::vector<float> heard;
  for (std::uint32_t now = 0; now < 700; now += 20) {
    player.Advance(now);
    const std::vector<float> block = Mix(20);
    if (now >= 200) heard.insert(heard.end(), block.begin(), block.end());
  }
  ASSERT_FALSE(Silent(heard));
  const double seconds = static_cast<double>(heard.size()) / 2 / kRate;
  EXPECT_NEAR(Crossings(heard, 0) / seconds, 2000, 100);
  EXPECT_NEAR(Crossings(heard, 1) / seconds, 2000, 100);

  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_TRUE(Silent(Mix(100)));
  // Nothing of the movie holds the device any more.
  FSOUND_Close();
  EXPECT_FALSE(plat::sound::IsDeviceOpen());
}

// A sound stream that turns from stereo to mono mid-way: every frame is converted with the
// channels it has (read as stereo, a mono frame made the converter read past it), and the
// pictures play on to the end.
TEST_F(PlayerSoundTest, ASoundStreamThatTurnsMonoMidwayPlaysOn) {
  const std::string movie = WriteColourMovie(files_.Path("switch.avi"));
  SwitchSoundToMono(movie, 3);
  Player player;
  ASSERT_TRUE(player.Open(movie));
  std::vector<float> heard;
  int shown = 0;
  std::uint32_t now = 0;
  for (; player.IsPlaying() && now < 3000; now += 20) {
    shown += player.Advance(now) ? 1 : 0;
    const std::vector<float> block = Mix(20);
    if (now >= 600) heard.insert(heard.end(), block.begin(), block.end());
  }
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(shown, kFrames);
  EXPECT_FALSE(Silent(heard));
}

// Files found by fuzzing play to their end: stereo in the sound header with stereo and mono
// packets after it (the converter read past the mono ones), and a sound stream of 116 MHz (a
// converter for it took seconds and over a gigabyte to make, once per packet; now its sound is
// left out).
TEST_F(PlayerSoundTest, FuzzedFilesPlayToTheirEnd) {
  for (const char* name : {"channel_change.avi", "huge_rate.avi"}) {
    SCOPED_TRACE(name);
    Player player;
    ASSERT_TRUE(player.Open(testpaths::TestData() + "/fuzz/movie/" + name));
    std::uint32_t now = 0;
    for (; player.IsPlaying() && now < 5000; now += 20) {
      player.Advance(now);
      Mix(20);
    }
    EXPECT_FALSE(player.IsPlaying());
  }
}

TEST_F(PlayerSoundTest, AMovieWithoutDeviceIsSilentButPlays) {
  FSOUND_Close();
  plat::sound::CloseDevice();
  Player player;
  ASSERT_TRUE(player.Open(WriteColourMovie(files_.Path("colours.avi"))));
  EXPECT_TRUE(player.Advance(0));
  EXPECT_FALSE(plat::sound::IsDeviceOpen());
}

}  // namespace
}  // namespace video_test
