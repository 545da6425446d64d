// Draws the interface's pictures (PNG with alpha) into GAME_DIR/gfx/ui: the button caps, a
// nine-region frame, the corner, edge and fill tiles of the plain window frame, the mouse
// cursor, the translucent panel backdrop, the title (the game's name drawn with FreeType), the
// console's default picture and the maps' craft icon.
//
// Usage: make_ui_images GAME_DIR SANS_BOLD.ttf
//
// The pictures are white or grey so that the styles' colours tint them; their alpha carries
// the shapes.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tools/image_file.h"
#include "tools/image_shapes.h"
#include "tools/tool_main.h"

namespace {

using assets::Disc;
using assets::Image8;
constexpr auto Put = assets::PutGrey;
namespace fs = std::filesystem;

constexpr int kCap = 32;    // button caps: squares of the button's height
constexpr int kFrame = 64;  // the nine-region frame: 16 px borders around a 32 px tile
constexpr int kFrameBorder = 16;
constexpr int kTile = 16;  // corner and edge tiles of the plain frame
constexpr int kFill = 64;
constexpr int kCursor = 32;
constexpr const char* kTitle = "ORVALON: VESSEN";
constexpr int kTitleSize = 56;

// The left cap: a half disc opening to the right; the right cap is its mirror.
Image8 ButtonCap(bool left) {
  Image8 image(kCap, kCap, 4);
  const double r = kCap / 2.0 - 1.0;
  for (int y = 0; y < kCap; ++y) {
    for (int x = 0; x < kCap; ++x) {
      const double px = (left ? x : kCap - 1 - x) + 0.5, py = y + 0.5;
      const double inside = px >= kCap / 2.0
                                ? std::clamp(r - std::fabs(py - kCap / 2.0) + 0.5, 0.0, 1.0)
                                : Disc(px, py, kCap / 2.0, kCap / 2.0, r);
      const double rim = inside - Disc(px, py, kCap / 2.0, kCap / 2.0, r - 2.0);
      Put(image, x, y, 0.75 + 0.25 * (1.0 - py / kCap), inside * (0.55 + 0.45 * rim));
    }
  }
  return image;
}

// The middle of a button: the band between the caps, rimmed at top and bottom.
Image8 ButtonMiddle() {
  Image8 image(kCap, kCap, 4);
  for (int y = 0; y < kCap; ++y) {
    const double edge = std::min(y, kCap - 1 - y);
    const double alpha = edge < 1.0 ? 0.0 : (edge < 3.0 ? 1.0 : 0.55);
    for (int x = 0; x < kCap; ++x) Put(image, x, y, 0.75 + 0.25 * (1.0 - (y + 0.5) / kCap), alpha);
  }
  return image;
}

// A rounded frame: 16 px borders with a bright rim and an opaque, darker inside, so that a list
// opened over other widgets hides them.
Image8 NineRegionFrame() {
  Image8 image(kFrame, kFrame, 4);
  const double r = kFrameBorder - 2.0;
  for (int y = 0; y < kFrame; ++y) {
    for (int x = 0; x < kFrame; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double cx = std::clamp(px, double(kFrameBorder), double(kFrame - kFrameBorder));
      const double cy = std::clamp(py, double(kFrameBorder), double(kFrame - kFrameBorder));
      const double outer = Disc(px, py, cx, cy, r);
      const double inner = Disc(px, py, cx, cy, r - 3.0);
      Put(image, x, y, 0.2 + 0.8 * (outer - inner), outer);
    }
  }
  return image;
}

// The top-left corner of the plain frame (the window turns it for the other corners).
Image8 CornerTile() {
  Image8 image(kTile, kTile, 4);
  for (int y = 0; y < kTile; ++y) {
    for (int x = 0; x < kTile; ++x) {
      const double outer = Disc(x + 0.5, y + 0.5, kTile, kTile, kTile - 1.0);
      const double inner = Disc(x + 0.5, y + 0.5, kTile, kTile, kTile - 3.0);
      Put(image, x, y, 0.9, outer * (0.45 + 0.55 * (outer - inner)));
    }
  }
  return image;
}

// The top edge of the plain frame (turned for the other edges).
Image8 EdgeTile() {
  Image8 image(kTile, kTile, 4);
  for (int y = 0; y < kTile; ++y) {
    const double alpha = y < 1 ? 0.0 : (y < 3 ? 1.0 : 0.45);
    for (int x = 0; x < kTile; ++x) Put(image, x, y, 0.9, alpha);
  }
  return image;
}

// The inside of a window: translucent, darker towards the bottom.
Image8 FillTile(double alpha) {
  Image8 image(kFill, kFill, 4);
  for (int y = 0; y < kFill; ++y) {
    for (int x = 0; x < kFill; ++x) Put(image, x, y, 0.8 - 0.3 * y / kFill, alpha);
  }
  return image;
}

// An arrow pointing up and left, its tip at the top-left pixel, white with a dark outline.
Image8 Cursor() {
  Image8 image(kCursor, kCursor, 4);
  auto insideArrow = [](double x, double y) {
    if (x < 0 || y < 0) return false;
    const bool head = x <= y * 0.62 && y <= 22;
    const bool tail = y > 14 && y < 29 && x > y * 0.45 - 2 && x < y * 0.45 + 3 && x > 5;
    return head || tail;
  };
  for (int y = 0; y < kCursor; ++y) {
    for (int x = 0; x < kCursor; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      if (insideArrow(px - 1.0, py - 1.5)) {
        Put(image, x, y, 1.0, 1.0);
      } else if (insideArrow(px - 0.5, py - 0.5) || insideArrow(px - 1.5, py - 2.5)) {
        Put(image, x, y, 0.05, 1.0);
      }
    }
  }
  return image;
}

// The maps' default craft icon: a white dart seen from above, its nose pointing down the
// picture (the maps turn it by the craft's heading), with a soft edge.
Image8 CraftIcon() {
  Image8 image(kFill, kFill, 4);
  // The dart's outline: the nose at the bottom centre, the wings' tips at the top corners and
  // a notch in the tail.
  const double nose[2] = {32.0, 60.0}, left[2] = {6.0, 6.0}, right[2] = {58.0, 6.0},
               notch[2] = {32.0, 20.0};
  auto side = [](const double* a, const double* b, double x, double y) {
    return ((b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0])) /
           std::hypot(b[0] - a[0], b[1] - a[1]);
  };
  for (int y = 0; y < kFill; ++y) {
    for (int x = 0; x < kFill; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      // Inside when on the inner side of every edge (distances in pixels).
      const double inside = std::min({side(nose, left, px, py), side(left, notch, px, py),
                                      side(notch, right, px, py), side(right, nose, px, py)});
      Put(image, x, y, 1.0, std::clamp(inside + 0.5, 0.0, 1.0));
    }
  }
  return image;
}

// The console's default picture: a dim emblem ring.
Image8 ConsolePicture() {
  Image8 image(kFill, kFill, 4);
  for (int y = 0; y < kFill; ++y) {
    for (int x = 0; x < kFill; ++x) {
      const double ring = Disc(x + 0.5, y + 0.5, 32, 32, 28) - Disc(x + 0.5, y + 0.5, 32, 32, 22);
      const double core = Disc(x + 0.5, y + 0.5, 32, 32, 8);
      Put(image, x, y, 0.7, 0.6 * ring + 0.8 * core);
    }
  }
  return image;
}

// The game's name in the bold sans font, white with a soft dark shadow.
Image8 Title(const std::string& fontFile) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library)) throw std::runtime_error("FreeType does not start");
  FT_Face face = nullptr;
  if (FT_New_Face(library, fontFile.c_str(), 0, &face) || FT_Set_Pixel_Sizes(face, 0, kTitleSize)) {
    FT_Done_FreeType(library);
    throw std::runtime_error("cannot read " + fontFile);
  }
  const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
  const int height = static_cast<int>(face->size->metrics.height >> 6) + 8;
  int width = 8;
  for (const char* c = kTitle; *c; ++c) {
    if (!FT_Load_Char(face, static_cast<unsigned char>(*c), FT_LOAD_DEFAULT)) {
      width += static_cast<int>(face->glyph->advance.x >> 6);
    }
  }
  Image8 image(width, height, 4);
  int pen = 4;
  for (const char* c = kTitle; *c; ++c) {
    if (FT_Load_Char(face, static_cast<unsigned char>(*c), FT_LOAD_RENDER)) continue;
    const FT_GlyphSlot slot = face->glyph;
    for (unsigned row = 0; row < slot->bitmap.rows; ++row) {
      for (unsigned col = 0; col < slot->bitmap.width; ++col) {
        const double ink = slot->bitmap.buffer[row * slot->bitmap.pitch + col] / 255.0;
        const int x = pen + slot->bitmap_left + static_cast<int>(col);
        const int y = 4 + ascender - slot->bitmap_top + static_cast<int>(row);
        for (int shadow = 1; shadow >= 0; --shadow) {
          const int sx = x + 2 * shadow, sy = y + 2 * shadow;
          if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
          uint8_t* p = image.At(sx, sy);
          const double alpha = std::max(p[3] / 255.0, shadow ? ink * 0.6 : ink);
          if (shadow && p[3] > 0) continue;
          Put(image, sx, sy, shadow ? 0.0 : 1.0, alpha);
        }
      }
    }
    pen += static_cast<int>(slot->advance.x >> 6);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  return assets::RunGenerator(argc, argv, 2, "GAME_DIR SANS_BOLD.ttf", [](char** args) {
    const fs::path ui = fs::path(args[1]) / "gfx" / "ui";
    assets::WriteImage(ui / "button-left.png", ButtonCap(true));
    assets::WriteImage(ui / "button-right.png", ButtonCap(false));
    assets::WriteImage(ui / "button-middle.png", ButtonMiddle());
    assets::WriteImage(ui / "frame.png", NineRegionFrame());
    assets::WriteImage(ui / "frame-corner.png", CornerTile());
    assets::WriteImage(ui / "frame-edge.png", EdgeTile());
    assets::WriteImage(ui / "frame-fill.png", FillTile(0.55));
    assets::WriteImage(ui / "cursor.png", Cursor());
    assets::WriteImage(ui / "backdrop.png", FillTile(0.35));
    assets::WriteImage(ui / "title.png", Title(args[2]));
    assets::WriteImage(ui / "console-default.png", ConsolePicture());
    assets::WriteImage(ui / "craft-icon.png", CraftIcon());
  });
}
