// The system map as the player opens it: the flight in the Proving Ground, a click on the
// function panel's tactical button, and the map's buttons, markers, corners and labels lit over
// its sky in an offscreen screenshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/app/game_run.h"

namespace {

// The tactical button of the function panel at the bottom centre of a 1024 x 768 screen.
constexpr int kTacticalX = 489, kTacticalY = 717;

// The mouse from the top-left corner to the button and a click on it, two seconds in. The map
// is open from about frame 125 of the fixed-step run; frame 200 shows it. (Every frame is drawn
// by the software GL driver, most of the run's time: frame 450 took 2.3 times as long.)
std::filesystem::path ClickTactical() {
  const auto file = TempFile(".txt");
  std::ofstream(file) << "2000 mouse " << kTacticalX << " " << kTacticalY << "\n"
                      << "2200 button 0 down\n2300 button 0 up\n";
  return file;
}

// Pixels of the rectangle whose green clearly outweighs red and blue: the map's markings.
int GreenPixels(const plat::render::Image& image, int x1, int y1, int x2, int y2) {
  int green = 0;
  for (int y = y1; y < y2 && y < image.height; ++y) {
    for (int x = x1; x < x2 && x < image.width; ++x) {
      const std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (g > 150 && g > r + 60 && g > b + 60) ++green;
    }
  }
  return green;
}

TEST(MapScreenshot, TheTacticalButtonOpensTheSystemMapWithItsMarkingsAndButtons) {
  const auto input = ClickTactical();
  GameRun run;
  const auto image = OffscreenScreenshot(
      "--exec \"exec(flight.cfg)\" --input-script \"" + input.string() + "\"", 200, run);
  std::filesystem::remove(input);
  ASSERT_TRUE(image.has_value()) << run.output;
  // The map's buttons along the top left: "Exit", "View player", "View star system".
  EXPECT_GT(CountPixels(*image, 10, 10, 290, 50).bright, 100) << "no map buttons";
  // The green corners and markers of the picked and detected objects around the centre.
  EXPECT_GT(GreenPixels(*image, 312, 184, 712, 584), 50) << "no green markings";
  // Labels of the crafts beside them, lit over the sky.
  EXPECT_GT(CountPixels(*image, 500, 350, 700, 560).bright, 200) << "no labels";
}

}  // namespace
