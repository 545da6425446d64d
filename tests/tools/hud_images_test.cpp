// The generated HUD pictures, read back the way the renderer decodes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "tests/tools/game_files.h"

namespace {

gamefiles::Image HudImage(const char* name) {
  return gamefiles::LoadImage(gamefiles::GameDir() / "gfx" / "hud" / name);
}

// The fuel bar's pictures fill the gauge's 128 x 128 square at the HUD, whose right part lies
// under the speed dial: the bar is a narrow column clear of it, and the lit picture is solid
// along the rows the lit band travels (10 to 110), so the band shows one bright piece.
TEST(HudImages, TheFuelBarIsANarrowColumnLeftOfTheSpeedDial) {
  // From the gauge square's left edge, the dial's ring begins 84 pixels in (its anchor stands
  // 145 pixels right of the bar's, and the ring reaches 61 pixels left of its anchor).
  constexpr int kDialRingStart = 145 - 61;
  for (const char* name : {"vgauge.png", "vnogauge.png"}) {
    const gamefiles::Image image = HudImage(name);
    ASSERT_EQ(image.width, 128) << name;
    ASSERT_EQ(image.height, 128) << name;
    int left = image.width, right = -1;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        if (image.At(x, y)[3] == 0) continue;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    EXPECT_LT(right, kDialRingStart) << name;
    EXPECT_LE(right - left + 1, 32) << name << ": a column, not a block";
  }
  const gamefiles::Image lit = HudImage("vgauge.png");
  int columnX = 0;
  for (int x = 0; x < lit.width; ++x) {
    if (lit.At(x, 60)[3] > lit.At(columnX, 60)[3]) columnX = x;
  }
  for (int y = 0; y <= 110; ++y) {
    EXPECT_GT(lit.At(columnX, y)[3], 200) << "row " << y << ": no stripes along the band's way";
  }
}

// The scanner's 256-pixel square stands centred 80 pixels from the screen's top and right
// edges, and its contacts lie up to 60 pixels from the centre: the disc and its mask show whole
// within 80 pixels of the centre, and cover the contacts' circle.
TEST(HudImages, TheScannerDiscAndMaskShowWholeAroundTheContacts) {
  for (const char* name : {"default-scanner.png", "default-scanner-mask.png"}) {
    const gamefiles::Image image = HudImage(name);
    ASSERT_EQ(image.width, 256) << name;
    ASSERT_EQ(image.height, 256) << name;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        if (std::hypot(x + 0.5 - 128.0, y + 0.5 - 128.0) > 80.0) {
          ASSERT_EQ(image.At(x, y)[3], 0) << name << " at " << x << ", " << y;
        }
      }
    }
  }
  const gamefiles::Image disc = HudImage("default-scanner.png");
  for (const auto& [x, y] : {std::pair{128 + 60, 128}, {128, 128 - 60}, {128 - 42, 128 + 42}}) {
    EXPECT_GT(disc.At(x, y)[3], 60) << x << ", " << y << ": the disc under a contact";
  }
}

// The world never shows through the HUD's panels: the status windows' and the radio's frames,
// the speed dial that holds the function buttons and the fuel bar's column are opaque inside
// (the player's own craft sits behind the bottom of the screen in the chase view).
TEST(HudImages, ThePanelsAreOpaqueInside) {
  struct Inside {
    const char* name;
    int x, y;
  };
  for (const Inside& p : {Inside{"statuswindow.png", 32, 32}, Inside{"messagewindow.png", 32, 32},
                          Inside{"statuswindow.png", 20, 44}, Inside{"messagewindow.png", 44, 20},
                          Inside{"function-panel-nogauge.png", 128, 128},
                          Inside{"function-panel-nogauge.png", 60, 150},
                          Inside{"function-panel-nogauge.png", 128, 40}}) {
    EXPECT_EQ(HudImage(p.name).At(p.x, p.y)[3], 255) << p.name << " at " << p.x << ", " << p.y;
  }
  const gamefiles::Image bar = HudImage("vnogauge.png");
  int columnX = 0;
  for (int x = 0; x < bar.width; ++x) {
    if (bar.At(x, 60)[3] > bar.At(columnX, 60)[3]) columnX = x;
  }
  for (int y = 10; y <= 110; ++y) {
    EXPECT_EQ(bar.At(columnX, y)[3], 255) << "fuel bar row " << y;
  }
}

}  // namespace
