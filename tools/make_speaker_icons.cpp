// Draws the speaker pictures of the radio and conversation windows (PNG with alpha) into
// GAME_DIR/gfx/hud: an emblem for each demo affiliation (the Coalition's star, the raiders'
// skull, the traders' coin) and, in the side's theme colour, three portraits for its speakers
// by role: a pilot in a flight helmet, a captain in a peaked cap and a control officer with a
// headset. Lines without a speaker show a neutral radio: a microphone sending waves.
// scripts/material_settings.ini and interface.ini name them; the affiliation files point at
// them.
//
// Usage: make_speaker_icons GAME_DIR

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "tools/image_file.h"
#include "tools/image_shapes.h"
#include "tools/tool_main.h"

namespace {

using assets::Disc;
using assets::Image8;
using assets::Ring;
namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;
constexpr int kSize = 64;
constexpr double kCentre = kSize / 2.0;

struct Rgb {
  double r, g, b;
};

Rgb Mix(const Rgb& a, const Rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The sides' theme colours, as their files give them.
const Rgb kCoalition{0.35, 0.67, 1.0};
const Rgb kRaiders{0.9, 0.24, 0.16};
const Rgb kTraders{0.94, 0.78, 0.31};
const Rgb kNeutral{0.62, 0.66, 0.72};
const Rgb kWhite{1.0, 1.0, 1.0};
const Rgb kFace{0.86, 0.74, 0.64};
const Rgb kSuit{0.82, 0.84, 0.88};
const Rgb kDark{0.06, 0.08, 0.12};

// A picture on a dark rounded backdrop tinted by the colour, with a rim in the colour; the
// figure gives its own coverage and colour at each pixel centre.
Image8 Picture(const Rgb& colour,
               const std::function<double(double px, double py, Rgb& ink)>& figure) {
  Image8 image(kSize, kSize, 4);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      // Rounded square: the distance outside a square of half size 22 with corner radius 8.
      const double qx = std::max(std::fabs(px - kCentre) - 22.0, 0.0);
      const double qy = std::max(std::fabs(py - kCentre) - 22.0, 0.0);
      const double outside = std::hypot(qx, qy) - 8.0;
      const double backdrop = std::clamp(0.5 - outside, 0.0, 1.0);
      const double rim = std::clamp(0.5 - std::fabs(outside + 1.5) + 1.0, 0.0, 1.0);
      const double shade = 0.25 + 0.35 * (1.0 - py / kSize);
      Rgb pixel = Mix(kDark, colour, shade * 0.5);
      pixel = Mix(pixel, colour, rim);
      Rgb ink = colour;
      const double cover = std::clamp(figure(px, py, ink), 0.0, 1.0);
      pixel = Mix(pixel, ink, cover);
      assets::PutColour(image, x, y, pixel.r, pixel.g, pixel.b, backdrop);
    }
  }
  return image;
}

// Coverage by a five-pointed star of outer radius r, point up.
double Star(double px, double py, double r) {
  const double dx = px - kCentre, dy = py - kCentre;
  const double angle = std::atan2(dx, -dy);
  const double sector = 2.0 * kPi / 5.0;
  const double t = std::fabs(std::remainder(angle, sector)) / (sector / 2.0);
  const double edge = r * (0.42 + 0.58 * (1.0 - t)) / (1.0 + 0.25 * (1.0 - t));
  return std::clamp(edge - std::hypot(dx, dy) + 0.5, 0.0, 1.0);
}

Image8 CoalitionEmblem() {
  return Picture(kCoalition, [](double px, double py, Rgb& ink) {
    const double ring = Ring(px, py, kCentre, kCentre, 17.0, 20.0);
    const double star = Star(px, py, 15.0);
    ink = star > ring ? kWhite : kCoalition;
    return std::max(ring, star);
  });
}

Image8 RaidersEmblem() {
  return Picture(kRaiders, [](double px, double py, Rgb& ink) {
    // A skull: the dome and the jaw in white, the eyes and the nose cut out.
    const double dome = Disc(px, py, kCentre, 28.0, 15.0);
    const double jaw = (std::fabs(px - kCentre) < 9.0 && py > 36.0 && py < 47.0) ? 1.0 : 0.0;
    const double teeth = (py > 41.0 && std::fmod(px, 4.0) < 1.0) ? 1.0 : 0.0;
    const double eyes =
        std::max(Disc(px, py, kCentre - 6.5, 28.0, 4.5), Disc(px, py, kCentre + 6.5, 28.0, 4.5));
    const double nose = Disc(px, py, kCentre, 36.0, 2.0);
    ink = kWhite;
    return std::max(dome, jaw) - std::max({eyes, nose, jaw * teeth});
  });
}

Image8 TradersEmblem() {
  return Picture(kTraders, [](double px, double py, Rgb& ink) {
    // A coin: a thick ring around a diamond.
    const double ring = Ring(px, py, kCentre, kCentre, 14.0, 19.0);
    const double diamond =
        std::clamp(9.0 - (std::fabs(px - kCentre) + std::fabs(py - kCentre)) + 0.5, 0.0, 1.0);
    ink = diamond > ring ? kWhite : kTraders;
    return std::max(ring, diamond);
  });
}

// Coverage by the axis-aligned box, smoothed over one pixel at its edges.
double Box(double px, double py, double left, double top, double right, double bottom) {
  const double cx = std::min(px - left, right - px) + 0.5;
  const double cy = std::min(py - top, bottom - py) + 0.5;
  return std::clamp(std::min(cx, cy), 0.0, 1.0);
}

// The shoulders shared by the portraits: a wide disc cut at the collar line.
double Shoulders(double px, double py) {
  return py > 46.0 ? Disc(px, py, kCentre, 70.0, 26.0) : 0.0;
}

// A pilot in a flight helmet: shoulders, helmet and a visor in the side's colour.
Image8 PilotPortrait(const Rgb& colour) {
  return Picture(colour, [colour](double px, double py, Rgb& ink) {
    const double helmet = Disc(px, py, kCentre, 29.0, 14.0);
    const double visor =
        (std::fabs(py - 29.0) < 4.0 && std::fabs(px - kCentre) < 10.0) ? helmet : 0.0;
    ink = visor > 0.5 ? colour : kSuit;
    return std::max(Shoulders(px, py), helmet);
  });
}

// A ship's captain: a face under a peaked cap with a badge, epaulettes in the side's colour.
Image8 CaptainPortrait(const Rgb& colour) {
  return Picture(colour, [colour](double px, double py, Rgb& ink) {
    const double face = Disc(px, py, kCentre, 33.0, 10.5);
    const double crown = Box(px, py, kCentre - 13.0, 16.0, kCentre + 13.0, 24.0);
    const double peak = Box(px, py, kCentre - 11.0, 24.0, kCentre + 11.0, 27.0);
    const double badge = Disc(px, py, kCentre, 20.0, 2.5);
    const double shoulders = Shoulders(px, py);
    const double across = std::fabs(px - kCentre);
    const bool onShoulder = py > 49.0 && py < 53.0 && across > 12.0 && across < 22.0;
    const double epaulettes = onShoulder ? shoulders : 0.0;
    const double cap = std::max(crown, peak);
    if (badge > 0.5 || epaulettes > 0.5) {
      ink = colour;
    } else if (cap > 0.5) {
      ink = kDark;
    } else {
      ink = face > 0.5 && py < 46.0 ? kFace : kSuit;
    }
    return std::max({face, cap, shoulders});
  });
}

// A control officer: a bare head wearing a headset (band, ear pieces and a microphone on a
// boom) in the side's colour.
Image8 ControlPortrait(const Rgb& colour) {
  return Picture(colour, [colour](double px, double py, Rgb& ink) {
    const double head = Disc(px, py, kCentre, 30.0, 11.0);
    const double band = py < 30.0 ? Ring(px, py, kCentre, 30.0, 12.5, 15.0) : 0.0;
    const double ears =
        std::max(Disc(px, py, kCentre - 13.5, 31.0, 3.5), Disc(px, py, kCentre + 13.5, 31.0, 3.5));
    const double boom = (py > 34.0 && py < 37.5 && px > kCentre - 14.0 && px < kCentre - 3.0)
                            ? 1.0
                            : Disc(px, py, kCentre - 3.0, 36.0, 2.2);
    const double set = std::max({band, ears, boom});
    ink = set > 0.5 ? colour : (head > 0.5 && py < 44.0 ? kFace : kSuit);
    return std::max({Shoulders(px, py), head, set});
  });
}

// The radio of a line without a speaker: a microphone on its stand sending waves either side.
Image8 RadioPicture() {
  return Picture(kNeutral, [](double px, double py, Rgb& ink) {
    const double head = std::max(Disc(px, py, kCentre, 22.0, 6.5),
                                 Box(px, py, kCentre - 6.5, 22.0, kCentre + 6.5, 33.0));
    const double bottom = Disc(px, py, kCentre, 33.0, 6.5);
    const double stand = Box(px, py, kCentre - 1.5, 39.0, kCentre + 1.5, 46.0);
    const double base = Box(px, py, kCentre - 8.0, 46.0, kCentre + 8.0, 49.0);
    // Two arcs on each side, opening away from the microphone.
    const double side = std::fabs(px - kCentre);
    const double arcs = side > 10.0 && std::fabs(py - 28.0) < side * 0.9
                            ? std::max(Ring(px, py, kCentre, 28.0, 12.0, 14.5),
                                       Ring(px, py, kCentre, 28.0, 18.0, 20.5))
                            : 0.0;
    ink = kWhite;
    return std::max({head, bottom, stand, base, arcs});
  });
}

}  // namespace

int main(int argc, char** argv) {
  return assets::RunGenerator(argc, argv, 1, "GAME_DIR", [](char** args) {
    const fs::path hud = fs::path(args[1]) / "gfx" / "hud";
    assets::WriteImage(hud / "speaker-default.png", RadioPicture());
    assets::WriteImage(hud / "speaker-coalition.png", CoalitionEmblem());
    assets::WriteImage(hud / "speaker-raiders.png", RaidersEmblem());
    assets::WriteImage(hud / "speaker-traders.png", TradersEmblem());
    const struct {
      const char* side;
      Rgb colour;
    } sides[] = {{"coalition", kCoalition}, {"raiders", kRaiders}, {"traders", kTraders}};
    for (const auto& [side, colour] : sides) {
      const std::string name(side);
      assets::WriteImage(hud / ("portrait-" + name + ".png"), PilotPortrait(colour));
      assets::WriteImage(hud / ("captain-" + name + ".png"), CaptainPortrait(colour));
      assets::WriteImage(hud / ("control-" + name + ".png"), ControlPortrait(colour));
    }
  });
}
