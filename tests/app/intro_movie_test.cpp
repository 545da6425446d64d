// The intro movie played by the game executable offscreen: queued after the start-up commands,
// shown in place of the main menu, then the menu again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/image_codec.h"
#include "platform/video/player.h"
#include "tests/app/game_run.h"
#include "tests/platform/render_gl/image_match.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// A screenshot of the frame with the intro queued after the start-up commands.
std::optional<plat::render::Image> Screenshot(int frame, std::string& output) {
  GameRun run;
  auto image = OffscreenScreenshot("--exec \"playmovie(intro.avi)\"", frame, run);
  output = run.output;
  return image;
}

std::string Movie() { return (fs::path(testpaths::GameDir()) / "movies" / "intro.avi").string(); }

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

// The main menu's panel of buttons: the middle 40 % across, from 21 % to 76 % down.
plat::render::Image MenuPanel(const plat::render::Image& screen) {
  const int x0 = screen.width * 30 / 100, x1 = screen.width * 69 / 100;
  const int y0 = screen.height * 21 / 100, y1 = screen.height * 76 / 100;
  plat::render::Image panel;
  panel.width = x1 - x0;
  panel.height = y1 - y0;
  for (int y = y0; y < y1; ++y) {
    const auto row = screen.pixels.begin() + static_cast<std::ptrdiff_t>(y) * screen.width;
    panel.pixels.insert(panel.pixels.end(), row + x0, row + x1);
  }
  return panel;
}

TEST(IntroMovie, TheTitleCardShowsThenTheMenuReturns) {
  std::string output;
  // The start-up presents a frame for every tenth console line or so (those printed within
  // 100 ms of the fixed-step clock share one); then one movie pass takes 15 ms of that clock:
  // frame 60 lies inside the title card's 1.5 s.
  const auto title = Screenshot(60, output);
  ASSERT_TRUE(title.has_value()) << output;
  const ImageDifference d =
      CompareImages(*title, FirstPicture(Movie(), title->width, title->height));
  EXPECT_TRUE(d.Within()) << "mean error " << d.meanError << ", off " << d.offShare * 100 << " %";

  // Six seconds of movie later the main menu shows again: the panel of its buttons as in a run
  // that played no movie. The movie ends near frame 450 and the menu fades in until about frame
  // 495 (mean error 32 at 460, 4 at 490); the run without it has faded in by frame 100. Each run
  // stops 40 frames or more past that (a frame is the clock here, so a slow machine takes the
  // same pictures; a longer start-up shifts them by a frame per ten lines): the menu's frames
  // are the dearest to draw. (The sky behind the panel turns with the clock and shows through
  // it a little, under 2 at any frame; a picture of the movie there is about 70 off.)
  const auto after = Screenshot(540, output);
  ASSERT_TRUE(after.has_value()) << output;
  GameRun plain;
  const auto menu = OffscreenScreenshot("", 200, plain);
  ASSERT_TRUE(menu.has_value()) << plain.output;
  const double error = CompareImages(MenuPanel(*after), MenuPanel(*menu)).meanError;
  EXPECT_LT(error, 5.0) << "mean error " << error << ": the menu's panel is not back";
}

}  // namespace
