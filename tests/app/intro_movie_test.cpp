// The intro movie played by the game executable offscreen: queued after the start-up commands,
// shown in place of the main menu, then the menu again.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/image_codec.h"
#include "platform/video/player.h"
#include "tests/platform/render_gl/image_match.h"

namespace {

namespace fs = std::filesystem;

// Runs the game offscreen on the bundled game folder with fixed clock steps and the intro queued
// after the start-up commands; returns the screenshot of a frame.
std::optional<plat::render::Image> Screenshot(int frame, std::string& output) {
  const fs::path dir = fs::temp_directory_path();
  const std::string stem = "ov_intro_" + std::to_string(getpid());
  const fs::path shot = dir / (stem + ".png"), log = dir / (stem + ".log");
  fs::remove(shot);
  const std::string command =
      "OV_NO_DIALOGS=1 ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen \"" +
      std::string(OV_GAME_EXE) + "\" --data \"" + OV_GAME_DIR +
      "\" --renderer gl --fixed-step 10 --exec \"playmovie(intro.avi)\" --screenshot \"" +
      shot.string() + "\" --screenshot-frame " + std::to_string(frame) + " --exit-after-frames " +
      std::to_string(frame + 1) + " > \"" + log.string() + "\" 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream logIn(log);
  std::ostringstream text;
  text << logIn.rdbuf();
  output = text.str();
  fs::remove(log);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  std::ifstream in(shot, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  fs::remove(shot);
  return plat::render::DecodeImage(bytes.str());
}

std::string Movie() { return (fs::path(OV_GAME_DIR) / "movies" / "intro.avi").string(); }

// The movie's first picture as the game shows it in a window of w x h: scaled in with its
// aspect kept, black around it.
plat::render::Image FirstPicture(const std::string& movie, int w, int h) {
  plat::video::Player player;
  EXPECT_TRUE(player.Open(movie));
  EXPECT_TRUE(player.Advance(0));
  const double s = std::min(static_cast<double>(w) / player.GetWidth(),
                            static_cast<double>(h) / player.GetHeight());
  const int pw = static_cast<int>(std::lround(player.GetWidth() * s));
  const int ph = static_cast<int>(std::lround(player.GetHeight() * s));
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(pw) * ph);
  EXPECT_TRUE(player.CopyFrame(picture.data(), pw, ph));
  plat::render::Image image;
  image.width = w;
  image.height = h;
  image.pixels.assign(static_cast<std::size_t>(w) * h, 0xFF000000u);
  const int x0 = (w - pw) / 2, y0 = (h - ph) / 2;
  for (int y = 0; y < ph; ++y) {
    std::copy_n(picture.begin() + static_cast<std::ptrdiff_t>(y) * pw, pw,
                image.pixels.begin() + static_cast<std::ptrdiff_t>(y0 + y) * w + x0);
  }
  return image;
}

// Movies play in the world scene of the default dimension, which the game does not make yet:
// until it does the movie queue runs straight through, so this stays off.
TEST(IntroMovie, TheTitleCardShowsThenTheMenuReturns) {
  std::string output;
  // The start-up presents a frame per console line; then one movie pass takes 15 ms of the
  // fixed-step clock: frame 100 lies inside the title card's 1.5 s.
  const auto title = Screenshot(100, output);
  ASSERT_TRUE(title.has_value()) << output;
  const ImageDifference d =
      CompareImages(*title, FirstPicture(Movie(), title->width, title->height));
  EXPECT_TRUE(d.Within()) << "mean error " << d.meanError << ", off " << d.offShare * 100 << " %";

  // Six seconds of movie later the main menu shows again.
  const auto after = Screenshot(560, output);
  ASSERT_TRUE(after.has_value()) << output;
  const ImageDifference menu =
      CompareImages(*after, FirstPicture(Movie(), after->width, after->height));
  EXPECT_GT(menu.meanError, 10.0);
}

}  // namespace
