// Draws the flight HUD's pictures (PNG with alpha) into GAME_DIR/gfx/hud: the crosshairs and the
// target bracket corner, the scanner's disc, mask and contact icon, the video grain, the dial
// and bar gauges (lit and background), the shield rings, the steering cursor, the frames of the
// radio message window and the status windows, the tactical function-panel button and the
// shot types' small icons; the Cargo window's frame with its grid cell and the cargo
// function-panel button; the other pop-up windows' frame, the hyperdrive and objectives
// function-panel buttons and the jump points' icon. scripts/material_settings.ini and
// interface.ini name them.
//
// Usage: make_hud_images GAME_DIR
//
// Most pictures are white or grey so that the game's colours tint them; their alpha carries the
// shapes.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "tools/asset_random.h"
#include "tools/image_file.h"
#include "tools/image_shapes.h"
#include "tools/tool_main.h"

namespace {

using assets::Disc;
using assets::Image8;
using assets::PutColour;
using assets::PutGrey;
using assets::Ring;
namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

// The scanner's disc radius in its 256-pixel pictures.
constexpr double kScannerRadius = 66.0;

// The fuel bar's square (the gauge widget's size) and the column in it, in pixels.
constexpr int kFuelSquare = 128;
constexpr double kFuelColumnLeft = 44.0, kFuelColumnRight = 62.0, kFuelColumnBottom = 114.0;

// Coverage of a pixel by the segment from (ax, ay) to (bx, by) of the given half width.
double Segment(double px, double py, double ax, double ay, double bx, double by, double half) {
  const double dx = bx - ax, dy = by - ay;
  const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::clamp(half - std::hypot(px - ax - t * dx, py - ay - t * dy) + 0.5, 0.0, 1.0);
}

// A square RGBA picture whose pixels (centre coordinates) get a grey level and an alpha.
Image8 Shape(int size,
             const std::function<void(double px, double py, double& grey, double& alpha)>& shade) {
  Image8 image(size, size, 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double grey = 1.0, alpha = 0.0;
      shade(x + 0.5, y + 0.5, grey, alpha);
      PutGrey(image, x, y, grey, alpha);
    }
  }
  return image;
}

// The main crosshair: a ring broken by four gaps, with ticks pointing in and a centre dot.
Image8 Crosshair1() {
  constexpr double c = 32.0;
  return Shape(64, [](double px, double py, double& grey, double& alpha) {
    const double angle = std::atan2(py - c, px - c);
    const double toAxis = std::fabs(std::remainder(angle, kPi / 2.0));
    const double ring = toAxis > 0.22 ? Ring(px, py, c, c, 17.0, 19.5) : 0.0;
    double ticks = 0.0;
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      ticks = std::max(
          ticks, Segment(px, py, c + dx * 26.0, c + dy * 26.0, c + dx * 12.0, c + dy * 12.0, 1.0));
    }
    grey = 1.0;
    alpha = std::max({ring, ticks, Disc(px, py, c, c, 1.6)});
  });
}

// The second crosshair (lead marker): a small diamond outline.
Image8 Crosshair2() {
  constexpr double c = 16.0;
  return Shape(32, [](double px, double py, double& grey, double& alpha) {
    const double d = std::fabs(px - c) + std::fabs(py - c);
    grey = 1.0;
    alpha = std::clamp(1.6 - std::fabs(d - 10.0), 0.0, 1.0);
  });
}

// The top-left corner of a target bracket; the drawing turns it for the other corners.
Image8 TargetCorner() {
  return Shape(32, [](double px, double py, double& grey, double& alpha) {
    const double across = Segment(px, py, 4.0, 4.0, 18.0, 4.0, 1.5);
    const double down = Segment(px, py, 4.0, 4.0, 4.0, 18.0, 1.5);
    grey = 1.0;
    alpha = std::max(across, down);
  });
}

// The scanner disc: dark glass with range rings, a cross and a bright rim. The HUD centres the
// 256-pixel square 80 pixels from the screen's edges and puts contacts up to 60 pixels from the
// centre (those behind on the rim), so the disc ends a little beyond them and stays on screen.
Image8 ScannerDisc() {
  constexpr double c = 128.0, r = kScannerRadius;
  return Shape(256, [](double px, double py, double& grey, double& alpha) {
    const double inside = Disc(px, py, c, c, r);
    const double rim = Ring(px, py, c, c, r - 3.0, r);
    double lines = std::max(Ring(px, py, c, c, 19.5, 20.5), Ring(px, py, c, c, 39.5, 40.5));
    lines = std::max({lines, Segment(px, py, c - r, c, c + r, c, 0.5),
                      Segment(px, py, c, c - r, c, c + r, 0.5)});
    grey = 0.35 + 0.65 * std::max(rim, lines);
    alpha = inside * (0.35 + 0.45 * lines + 0.6 * rim);
  });
}

// The scanner mask: a soft shade towards the rim and a sheen in the upper left.
Image8 ScannerMask() {
  constexpr double c = 128.0, r = kScannerRadius;
  return Shape(256, [](double px, double py, double& grey, double& alpha) {
    const double d = std::hypot(px - c, py - c) / r;
    const double inside = Disc(px, py, c, c, r);
    const double shade = std::clamp((d - 0.7) / 0.3, 0.0, 1.0) * 0.5;
    const double sheen =
        std::clamp(1.0 - std::hypot(px - (c - 0.3 * r), py - (c - 0.4 * r)) / (0.5 * r), 0.0, 1.0);
    grey = sheen > shade ? 1.0 : 0.0;
    alpha = inside * std::max(shade, 0.18 * sheen);
  });
}

// A contact on the scanner: a soft round dot.
Image8 ScannerIcon() {
  return Shape(16, [](double px, double py, double& grey, double& alpha) {
    grey = 1.0;
    alpha = std::clamp(1.0 - std::hypot(px - 8.0, py - 8.0) / 7.5, 0.0, 1.0);
    alpha = std::sqrt(alpha);
  });
}

// Video grain: sparse bright specks for the additive layer, light mottling for the multiplying
// one.
Image8 Grain(bool additive, std::uint64_t seed) {
  assets::Random random(seed);
  Image8 image(256, 256, 3);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const double u = random.Uniform();
      const double level =
          additive ? (u > 0.97 ? 0.5 + 0.5 * random.Uniform() : 0.08 * u) : 0.78 + 0.22 * u;
      uint8_t* p = image.At(x, y);
      p[0] = p[1] = p[2] = assets::ToByte(level);
    }
  }
  return image;
}

// Lines of a gauge's unlit picture laid over its dark glass, which fills its shape opaquely: the
// HUD drawn over the world never lets the world show through (the player's own craft sits
// behind the bottom of the screen in the chase view).
void OverGlass(double glass, double& grey, double& alpha) {
  constexpr double kGlassGrey = 0.06;
  grey = grey * alpha + kGlassGrey * (1.0 - alpha);
  alpha = std::max(alpha, glass);
}

// The dial gauge: a band around the circle with scale marks inside it; unlit, on dark glass.
Image8 Dial(bool lit) {
  constexpr double c = 128.0;
  return Shape(256, [lit](double px, double py, double& grey, double& alpha) {
    const double band = Ring(px, py, c, c, 96.0, 122.0);
    const double angle = std::atan2(py - c, px - c);
    const double marks = std::fabs(std::remainder(angle, kPi / 12.0)) < 0.012 ? 1.0 : 0.0;
    const double mark = marks * Ring(px, py, c, c, 88.0, 96.0);
    const double along = std::clamp(1.0 - std::hypot(px - c, py - c) / 122.0, 0.0, 1.0);
    grey = lit ? 0.8 + 0.2 * along : 0.3;
    alpha = std::max(band * (lit ? 0.9 : 0.35), mark * (lit ? 1.0 : 0.5));
    if (!lit) OverGlass(Disc(px, py, c, c, 122.0), grey, alpha);
  });
}

// The fuel bar: a narrow column in the left part of the gauge's square (the HUD draws the
// picture over the whole 128 x 128 square, whose right part lies under the speed dial), dim with
// a frame and scale ticks on dark glass, solid when lit. The lit band travels the column's rows
// 10 to 110 and reaches 20 rows above them, past the square's top edge, where the edge row
// repeats.
Image8 Bar(bool lit) {
  return Shape(kFuelSquare, [lit](double px, double py, double& grey, double& alpha) {
    const double across = std::min(px - kFuelColumnLeft, kFuelColumnRight - px);
    const double inside = std::clamp(std::min(across, kFuelColumnBottom - py) + 0.5, 0.0, 1.0);
    if (lit) {
      grey = 1.0 - 0.25 * py / kFuelColumnBottom;
      alpha = 0.95 * inside;
      return;
    }
    const double frame =
        inside * std::clamp(2.0 - std::min(across, kFuelColumnBottom - py), 0.0, 1.0);
    double ticks = 0.0;
    for (double row = 10.0; row <= 110.0; row += 25.0) {
      ticks = std::max(
          ticks, Segment(px, py, kFuelColumnRight + 2.0, row, kFuelColumnRight + 8.0, row, 0.6));
    }
    grey = 0.35 + 0.4 * std::max(frame, ticks);
    alpha = std::max(0.7 * frame, 0.7 * ticks);
    OverGlass(inside, grey, alpha);
  });
}

// A shield ring: the inner or the outer band around the icon in the middle.
Image8 ShieldRing(double inner, double outer) {
  constexpr double c = 64.0;
  return Shape(128, [inner, outer](double px, double py, double& grey, double& alpha) {
    // A thin gap at the horizontal middle keeps the front and rear halves apart.
    const double gap = std::clamp(std::fabs(py - c) - 1.0, 0.0, 1.0);
    // Faint at the top and the bottom, under the halves' percentages.
    const double under = std::clamp(17.0 - std::fabs(px - c), 0.0, 1.0);
    const double band = Ring(px, py, c, c, inner, outer);
    const double rim = Ring(px, py, c, c, outer - 1.5, outer);
    grey = 1.0;
    alpha = gap * band * (0.6 + 0.4 * rim) * (1.0 - 0.75 * under);
  });
}

// The steering cursor: a small ring with a centre point and four short ticks outside.
Image8 SteeringCursor() {
  constexpr double c = 16.0;
  return Shape(32, [](double px, double py, double& grey, double& alpha) {
    double ticks = 0.0;
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      ticks = std::max(
          ticks, Segment(px, py, c + dx * 10.0, c + dy * 10.0, c + dx * 14.0, c + dy * 14.0, 0.9));
    }
    grey = 1.0;
    alpha = std::max({Ring(px, py, c, c, 6.0, 7.5), ticks, Disc(px, py, c, c, 1.2)});
  });
}

// A window frame cut into nine regions (16 px borders around a 32 px middle): a bright rim
// with bevelled corners (cut is the size of the bevel) and a dark inside, translucent below a
// fill of 1.
Image8 WindowFrame(double cut, double fill) {
  return Shape(64, [cut, fill](double px, double py, double& grey, double& alpha) {
    const double ex = std::min(px, 64.0 - px), ey = std::min(py, 64.0 - py);
    const double edge = std::min({ex, ey, (ex + ey - cut) / std::sqrt(2.0)});
    const double outside = std::clamp(0.5 - edge, 0.0, 1.0);
    const double rim = std::clamp(2.5 - edge, 0.0, 1.0);
    grey = 0.25 + 0.75 * rim;
    alpha = (1.0 - outside) * std::max(fill, rim * 0.9);
  });
}

// The tactical function-panel button: a round button with a small grid and a heading mark.
Image8 TacticalButton() {
  constexpr double c = 14.0;
  return Shape(28, [](double px, double py, double& grey, double& alpha) {
    const double body = Disc(px, py, c, c, 13.0);
    const double rim = Ring(px, py, c, c, 11.5, 13.0);
    const bool grid =
        (std::fabs(std::fmod(px - 2.0, 6.0)) < 0.8 || std::fabs(std::fmod(py - 2.0, 6.0)) < 0.8) &&
        std::hypot(px - c, py - c) < 10.0;
    const double mark = Segment(px, py, c, c + 4.0, c, c - 5.0, 1.2);
    grey = grid || mark > 0.5 || rim > 0.5 ? 1.0 : 0.45;
    alpha = body * std::max({0.45, rim, grid ? 0.8 : 0.0, mark});
  });
}

// The shot types' small icons (16 x 16, coloured): a bolt, a missile and a beam.
Image8 ShotIcon(int kind) {
  Image8 image(16, 16, 4);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      double a = 0.0;
      double r = 1.0, g = 1.0, b = 1.0;
      switch (kind) {
        case 0:  // bolt: a short glowing dash
          a = Segment(px, py, 4.0, 12.0, 12.0, 4.0, 2.0);
          r = 1.0, g = 0.8, b = 0.3;
          break;
        case 1:  // missile: a body with fins
          a = std::max(Segment(px, py, 3.0, 8.0, 12.0, 8.0, 1.5),
                       Segment(px, py, 3.0, 5.0, 5.0, 11.0, 0.8));
          r = 0.9, g = 0.9, b = 0.9;
          break;
        default:  // beam: a long thin line with a bright head
          a = std::max(Segment(px, py, 1.0, 8.0, 15.0, 8.0, 0.8), Disc(px, py, 13.0, 8.0, 2.0));
          r = 0.5, g = 0.8, b = 1.0;
          break;
      }
      PutColour(image, x, y, r, g, b, a);
    }
  }
  return image;
}

// The Cargo window's frame (96 x 112): a bevelled rim around one 64 x 64 cell of the item grid
// (from 16,32 to 80,96), which the frame repeats over its inside. The top band holds the caption.
Image8 InventoryWindow() {
  // The bottom band below the cell holds the window's action buttons.
  constexpr int kWidth = 96, kHeight = 168;
  constexpr double kCellLeft = 16.0, kCellTop = 32.0, kCell = 64.0;
  Image8 image(kWidth, kHeight, 4);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double ex = std::min(px, kWidth - px), ey = std::min(py, kHeight - py);
      const double edge = std::min({ex, ey, (ex + ey - 10.0) / std::sqrt(2.0)});
      const double rim = std::clamp(2.5 - edge, 0.0, 1.0);
      // The cell: a thin rounded outline inset by 2 pixels, faint inside.
      const double cx = px - kCellLeft, cy = py - kCellTop;
      const bool inCell = cx >= 0.0 && cy >= 0.0 && cx < kCell && cy < kCell;
      const double cellEdge = inCell ? std::min({cx, cy, kCell - cx, kCell - cy}) : 0.0;
      const double outline = inCell ? std::clamp(1.0 - std::fabs(cellEdge - 2.5), 0.0, 1.0) : 0.0;
      const double grey = 0.3 + 0.7 * std::max(rim, outline);
      // Opaque inside, so that a window behind it does not show through.
      const double alpha = edge < -0.5 ? 0.0 : 1.0;
      PutGrey(image, x, y, grey, alpha);
    }
  }
  return image;
}

// The cargo function-panel button: a round button with a crate seen from the front.
Image8 CargoButton() {
  constexpr double c = 14.0;
  return Shape(28, [](double px, double py, double& grey, double& alpha) {
    const double body = Disc(px, py, c, c, 13.0);
    const double rim = Ring(px, py, c, c, 11.5, 13.0);
    const double dx = std::fabs(px - c), dy = std::fabs(py - c);
    const double box = std::max(dx, dy) < 6.0 ? 1.0 : 0.0;
    const double boxEdge = std::fabs(std::max(dx, dy) - 5.5) < 0.9 ? 1.0 : 0.0;
    const double strap = box > 0.0 && std::fabs(px - c - (py - c)) < 1.0 ? 1.0 : 0.0;
    grey = rim > 0.5 || boxEdge > 0.5 || strap > 0.5 ? 1.0 : box > 0.0 ? 0.7 : 0.45;
    alpha = body * std::max({0.45, rim, boxEdge, strap, box * 0.6});
  });
}

// A round function-panel button (28 x 28): a dim disc with a bright rim, and a mark (a coverage
// per pixel centre) drawn bright over it.
Image8 RoundButton(const std::function<double(double px, double py)>& mark) {
  constexpr double c = 14.0;
  return Shape(28, [&mark](double px, double py, double& grey, double& alpha) {
    const double body = Disc(px, py, c, c, 13.0);
    const double rim = Ring(px, py, c, c, 11.5, 13.0);
    const double drawn = mark(px, py);
    grey = drawn > 0.5 || rim > 0.5 ? 1.0 : 0.45;
    alpha = body * std::max({0.45, rim, drawn});
  });
}

// The hyperdrive function-panel button: a double chevron pointing ahead.
Image8 HyperdriveButton() {
  return RoundButton([](double px, double py) {
    constexpr double c = 14.0;
    double chevrons = 0.0;
    for (const double tip : {c + 1.0, c + 6.0}) {
      chevrons = std::max({chevrons, Segment(px, py, tip - 5.0, c - 5.0, tip, c, 1.2),
                           Segment(px, py, tip - 5.0, c + 5.0, tip, c, 1.2)});
    }
    return chevrons;
  });
}

// The objectives function-panel button: three ticked lines of a list.
Image8 ObjectivesButton() {
  return RoundButton([](double px, double py) {
    constexpr double c = 14.0;
    double marks = 0.0;
    for (const double row : {c - 5.0, c, c + 5.0}) {
      marks = std::max({marks, Disc(px, py, c - 5.5, row, 1.3),
                        Segment(px, py, c - 2.5, row, c + 6.0, row, 0.9)});
    }
    return marks;
  });
}

// The jump points' small icon (16 x 16, coloured): a blue ring around a bright centre.
Image8 HyperspaceIcon() {
  Image8 image(16, 16, 4);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double a = std::max(Ring(px, py, 8.0, 8.0, 4.5, 6.5), Disc(px, py, 8.0, 8.0, 2.0));
      PutColour(image, x, y, 0.55, 0.75, 1.0, a);
    }
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  return assets::RunGenerator(argc, argv, 1, "GAME_DIR", [](char** args) {
    const fs::path hud = fs::path(args[1]) / "gfx" / "hud";
    assets::WriteImage(hud / "xhair1.png", Crosshair1());
    assets::WriteImage(hud / "xhair2.png", Crosshair2());
    assets::WriteImage(hud / "target-corner.png", TargetCorner());
    assets::WriteImage(hud / "default-scanner.png", ScannerDisc());
    assets::WriteImage(hud / "default-scanner-mask.png", ScannerMask());
    assets::WriteImage(hud / "default-scanner-icon.png", ScannerIcon());
    assets::WriteImage(hud / "videograin-add.png", Grain(true, 0x6772616961646431ull));
    assets::WriteImage(hud / "videograin-mul.png", Grain(false, 0x677261696d756c31ull));
    assets::WriteImage(hud / "function-panel-gauge.png", Dial(true));
    assets::WriteImage(hud / "function-panel-nogauge.png", Dial(false));
    assets::WriteImage(hud / "vgauge.png", Bar(true));
    assets::WriteImage(hud / "vnogauge.png", Bar(false));
    // The rings stay within 45 pixels of the centre: the status window's heading begins 45
    // pixels right of it, and the range line 45 pixels below it.
    assets::WriteImage(hud / "shield-inner.png", ShieldRing(34.0, 38.5));
    assets::WriteImage(hud / "shield-outer.png", ShieldRing(40.0, 44.5));
    assets::WriteImage(hud / "steering-cursor.png", SteeringCursor());
    // The HUD's panels are opaque: nothing of the world shows through them.
    assets::WriteImage(hud / "messagewindow.png", WindowFrame(10.0, 1.0));
    assets::WriteImage(hud / "statuswindow.png", WindowFrame(14.0, 1.0));
    assets::WriteImage(hud / "button-fp-tactical.png", TacticalButton());
    assets::WriteImage(hud / "shot-bolt-icon.png", ShotIcon(0));
    assets::WriteImage(hud / "shot-missile-icon.png", ShotIcon(1));
    assets::WriteImage(hud / "shot-beam-icon.png", ShotIcon(2));
    assets::WriteImage(hud / "inventorywindow.png", InventoryWindow());
    assets::WriteImage(hud / "button-fp-cargo.png", CargoButton());
    assets::WriteImage(hud / "smallwindow.png", WindowFrame(8.0, 1.0));
    assets::WriteImage(hud / "button-fp-hyperspace.png", HyperdriveButton());
    assets::WriteImage(hud / "button-fp-objectives.png", ObjectivesButton());
    assets::WriteImage(hud / "button-hyperspace.png", HyperspaceIcon());
  });
}
