// The intro movie played by the game executable offscreen: queued by the start-up commands of a
// copy of the bundled game folder, shown in place of the console, then the console again.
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

// The bundled game folder seen through links, with "playmovie(intro.avi)" at the end of its
// start-up commands.
class IntroGame {
 public:
  IntroGame() : dir_(fs::temp_directory_path() / ("ov_intro_" + std::to_string(getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "scripts");
    for (const auto& entry : fs::directory_iterator(OV_GAME_DIR)) {
      if (entry.path().filename() != "scripts") {
        fs::create_directory_symlink(entry.path(), dir_ / entry.path().filename());
      }
    }
    for (const auto& entry : fs::directory_iterator(fs::path(OV_GAME_DIR) / "scripts")) {
      if (entry.path().filename() != "autoexec.cfg") {
        fs::create_symlink(entry.path(), dir_ / "scripts" / entry.path().filename());
      }
    }
    std::ifstream in(fs::path(OV_GAME_DIR) / "scripts" / "autoexec.cfg", std::ios::binary);
    std::ofstream out(dir_ / "scripts" / "autoexec.cfg", std::ios::binary);
    out << in.rdbuf() << "playmovie(intro.avi)\n";
  }
  ~IntroGame() { fs::remove_all(dir_); }

  // Runs the game offscreen with fixed clock steps and returns the screenshot of a frame.
  std::optional<plat::render::Image> Screenshot(int frame, std::string& output) const {
    const fs::path shot = dir_ / "shot.png";
    const fs::path log = dir_ / "run.log";
    fs::remove(shot);
    const std::string command = "OV_NO_DIALOGS=1 ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen \"" +
                                std::string(OV_GAME_EXE) + "\" --data \"" + dir_.string() +
                                "\" --renderer gl --fixed-step 10 --screenshot \"" + shot.string() +
                                "\" --screenshot-frame " + std::to_string(frame) +
                                " --exit-after-frames " + std::to_string(frame + 1) + " > \"" +
                                log.string() + "\" 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream logIn(log);
    std::ostringstream text;
    text << logIn.rdbuf();
    output = text.str();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    std::ifstream in(shot, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return plat::render::DecodeImage(bytes.str());
  }
  std::string Movie() const { return (fs::path(OV_GAME_DIR) / "movies" / "intro.avi").string(); }

 private:
  fs::path dir_;
};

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

// Pixels brighter than 150 in some channel in a rectangle.
int BrightPixels(const plat::render::Image& image, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y < y2; ++y) {
    for (int x = x1; x < x2; ++x) {
      const std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
      if (std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}) > 150) ++n;
    }
  }
  return n;
}

// Movies play in the world scene of the default dimension, which the game does not make yet:
// until it does the movie queue runs straight through, so this stays off.
TEST(IntroMovie, DISABLED_TheTitleCardShowsThenTheConsoleReturns) {
  const IntroGame game;
  std::string output;
  // The start-up presents a frame per console line (about 45); then one movie pass takes 15 ms
  // of the fixed-step clock: frame 100 lies inside the title card's 1.5 s.
  const auto title = game.Screenshot(100, output);
  ASSERT_TRUE(title.has_value()) << output;
  const ImageDifference d =
      CompareImages(*title, FirstPicture(game.Movie(), title->width, title->height));
  EXPECT_TRUE(d.Within()) << "mean error " << d.meanError << ", off " << d.offShare * 100 << " %";

  // Six seconds of movie later the console shows its lines at the top left again.
  const auto after = game.Screenshot(560, output);
  ASSERT_TRUE(after.has_value()) << output;
  const int w = after->width, h = after->height;
  EXPECT_GT(BrightPixels(*after, 0, 0, w / 2, h / 3), 400) << "no console text";
  const ImageDifference stillTitle =
      CompareImages(*after, FirstPicture(game.Movie(), after->width, after->height));
  EXPECT_FALSE(stillTitle.Within());
}

}  // namespace
