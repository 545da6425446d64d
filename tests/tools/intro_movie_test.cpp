// The intro movie: its shape, the title card and the flight after it, and a tool that writes
// the same bytes on every run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/video/player.h"
#include "tests/support/test_paths.h"
#include "tests/tools/game_files.h"

namespace {

std::filesystem::path Intro() { return gamefiles::GameDir() / "movies" / "intro.avi"; }

// Pixels brighter than 150 in some channel, and their share of the picture.
double BrightShare(const std::vector<std::uint32_t>& pixels) {
  const auto bright = std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) {
    return std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}) > 150;
  });
  return static_cast<double>(bright) / static_cast<double>(pixels.size());
}

TEST(IntroMovie, ATitleCardThenAStarFieldOverSixSeconds) {
  plat::video::Player player;
  ASSERT_TRUE(player.Open(Intro().string()));
  EXPECT_EQ(player.GetWidth(), 640);
  EXPECT_EQ(player.GetHeight(), 480);
  EXPECT_NEAR(player.GetDuration(), 6000, 100);
  std::vector<std::uint32_t> pixels(640 * 480);
  ASSERT_TRUE(player.Advance(0));
  ASSERT_TRUE(player.CopyFrame(pixels.data(), 640, 480));
  const double title = BrightShare(pixels);
  // The name in large letters across the middle, on a dark card.
  EXPECT_GT(title, 0.02);
  EXPECT_LT(title, 0.3);
  ASSERT_TRUE(player.Advance(1400));
  ASSERT_TRUE(player.CopyFrame(pixels.data(), 640, 480));
  EXPECT_NEAR(BrightShare(pixels), title, 0.002);  // still the card
  ASSERT_TRUE(player.Advance(4000));
  ASSERT_TRUE(player.CopyFrame(pixels.data(), 640, 480));
  const double stars = BrightShare(pixels);
  EXPECT_GT(stars, 0.0002);
  EXPECT_LT(stars, 0.05);
}

TEST(IntroMovie, TheToolWritesTheSameBytesAgain) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("ov_intro_again_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  const std::string command = std::string("\"") + testpaths::MakeMovieExe() + "\" \"" +
                              dir.string() + "\" \"" + OV_BOLD_FONT + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(gamefiles::ReadText(dir / "movies" / "intro.avi"), gamefiles::ReadText(Intro()));
  std::filesystem::remove_all(dir);
}

}  // namespace
