// The flight HUD as the player sees it: the bundled game started offscreen through the OpenGL
// back end with "flight.cfg", hostile targets only (M) and the nearest of them (U), then one
// frame taken as a picture. The sky behind is full of faint stars, so the HUD is told apart by
// bright or strongly coloured pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/app/game_run.h"

namespace {

struct Rgb {
  int r, g, b;
};

// Pixels of the rectangle that pass the test.
int CountWhere(const plat::render::Image& image, int x1, int y1, int x2, int y2,
               const std::function<bool(Rgb)>& test) {
  int count = 0;
  for (int y = y1; y < y2; ++y) {
    for (int x = x1; x < x2; ++x) {
      const std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
      if (test(Rgb{static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                   static_cast<int>(p & 0xFF)})) {
        ++count;
      }
    }
  }
  return count;
}

bool Red(Rgb c) { return c.r > 70 && c.r > 2 * c.g && c.r > 2 * c.b; }
bool Blue(Rgb c) { return c.b > 150 && c.b > c.r + 50; }
bool Bright(Rgb c) { return c.r > 150 || c.g > 150 || c.b > 150; }
// Light grey, brighter than the faint stars: the scanner's rim under its shade.
bool Grey(Rgb c) { return c.r > 100 && c.g > 100 && c.b > 100; }

TEST(HudScreenshot, TheHudShowsOverTheWorld) {
  const auto script = TempFile(".input");
  std::ofstream(script) << "1000 key 50 down\n1100 key 50 up\n1500 key 22 down\n1600 key 22 up\n";
  GameRun run;
  // The clock runs on through the star system's loading: both keys have acted by frame 40, and
  // the checks below pass from a frame between 80 and 100 (the scanner disc fades in); frame 160
  // leaves room for a longer loading. (Under the sanitizers frame 250 took 60 % more CPU time.)
  const auto image = OffscreenScreenshot(
      "--exec 'exec(flight.cfg)' --input-script \"" + script.string() + "\"", 160, run);
  std::filesystem::remove(script);
  ASSERT_TRUE(image.has_value()) << "no screenshot\n" << run.output;
  ASSERT_EQ(image->width, 1024);
  ASSERT_EQ(image->height, 768);
  struct Region {
    const char* what;
    int x1, y1, x2, y2;
    bool (*test)(Rgb);
    int least;
  } regions[] = {
      // The aiming crosshair straight ahead, in the middle of the screen.
      {"crosshair", 492, 365, 532, 405, Blue, 20},
      // The scanner's contacts of the hostile crafts ahead, around its centre (938, 83).
      {"scanner", 878, 23, 998, 143, Red, 2},
      // The left arc of the scanner disc's bright rim, 63 to 66 pixels from its centre.
      {"scanner disc", 864, 63, 877, 103, Grey, 40},
      {"left status window", 3, 615, 253, 765, Bright, 300},
      {"right status window", 740, 615, 1018, 765, Bright, 300},
      {"gauges", 352, 640, 672, 768, Bright, 200},
  };
  for (const Region& r : regions) {
    EXPECT_GE(CountWhere(*image, r.x1, r.y1, r.x2, r.y2, r.test), r.least) << r.what;
  }
  // The hostile crafts' red brackets, wherever the crafts have flown to by then: anywhere in the
  // view between the scanner and the status windows, but the red centre text's line.
  EXPECT_GE(CountWhere(*image, 0, 150, 1024, 365, Red) + CountWhere(*image, 0, 400, 1024, 600, Red),
            40)
      << "brackets";
}

}  // namespace
