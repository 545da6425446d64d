// The layout's place in the drawable area, shared by the picture and the pointer.
#include "platform/win/layout_view.h"

#include <gtest/gtest.h>

namespace {

using plat::win::DrawableToLayout;
using plat::win::FitLayout;
using plat::win::LayoutView;

TEST(LayoutView, FitsTheLayoutWithItsAspectKeptAndCentred) {
  struct Case {
    int drawableW, drawableH, layoutW, layoutH;
    LayoutView expected;
  };
  const Case cases[] = {
      {1280, 1024, 1024, 768, {0, 32, 1280, 960}},    // bars above and below
      {1920, 1080, 1024, 768, {240, 0, 1440, 1080}},  // bars left and right
      {1024, 768, 800, 600, {0, 0, 1024, 768}},       // the same aspect: no bars
      {900, 500, 800, 600, {116, 0, 667, 500}},       // a window the player resized
      {640, 480, 0, 0, {0, 0, 640, 480}},             // no layout yet
  };
  for (const Case& c : cases) {
    const LayoutView v = FitLayout(c.drawableW, c.drawableH, c.layoutW, c.layoutH);
    EXPECT_EQ(v.x, c.expected.x) << c.drawableW << "x" << c.drawableH;
    EXPECT_EQ(v.y, c.expected.y) << c.drawableW << "x" << c.drawableH;
    EXPECT_EQ(v.w, c.expected.w) << c.drawableW << "x" << c.drawableH;
    EXPECT_EQ(v.h, c.expected.h) << c.drawableW << "x" << c.drawableH;
  }
}

TEST(LayoutView, DrawablePixelsMapToTheLayoutPixelUnderThem) {
  // A 1024x768 layout on a 1280x1024 screen: 1.25 drawable pixels a layout pixel, 32 below the top.
  const LayoutView v = FitLayout(1280, 1024, 1024, 768);
  struct Case {
    int px, py, lx, ly;
  };
  const Case cases[] = {
      {0, 32, 0, 0},         {1279, 991, 1023, 767},  // the picture's corners
      {640, 512, 512, 384},                           // its centre
      {1000, 300, 800, 214},                          // 1.25 times, not 1
      {640, 5, 512, 0},      {640, 1020, 512, 767},   // the bars clamp to the picture's edge
  };
  for (const Case& c : cases) {
    int lx = -1, ly = -1;
    DrawableToLayout(v, 1024, 768, c.px, c.py, lx, ly);
    EXPECT_EQ(lx, c.lx) << c.px << "," << c.py;
    EXPECT_EQ(ly, c.ly) << c.px << "," << c.py;
  }
}

}  // namespace
