// Draws the speaker pictures of the conversation window (PNG with alpha) into
// GAME_DIR/gfx/hud: an emblem for each demo affiliation (the Coalition's star, the raiders'
// skull, the traders' coin) and a pilot's portrait for each named person, in the side's theme
// colour. scripts/material_settings.ini names them; the affiliation files point at them.
//
// Usage: make_speaker_icons GAME_DIR

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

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
const Rgb kWhite{1.0, 1.0, 1.0};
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

// A pilot in a flight helmet: shoulders, helmet and a visor in the side's colour.
Image8 Portrait(const Rgb& colour) {
  return Picture(colour, [colour](double px, double py, Rgb& ink) {
    const double shoulders = py > 46.0 ? Disc(px, py, kCentre, 70.0, 26.0) : 0.0;
    const double helmet = Disc(px, py, kCentre, 29.0, 14.0);
    const double visor =
        (std::fabs(py - 29.0) < 4.0 && std::fabs(px - kCentre) < 10.0) ? helmet : 0.0;
    ink = visor > 0.5 ? colour : Rgb{0.82, 0.84, 0.88};
    return std::max(shoulders, helmet);
  });
}

}  // namespace

int main(int argc, char** argv) {
  return assets::RunGenerator(argc, argv, 1, "GAME_DIR", [](char** args) {
    const fs::path hud = fs::path(args[1]) / "gfx" / "hud";
    assets::WriteImage(hud / "speaker-coalition.png", CoalitionEmblem());
    assets::WriteImage(hud / "speaker-raiders.png", RaidersEmblem());
    assets::WriteImage(hud / "speaker-traders.png", TradersEmblem());
    assets::WriteImage(hud / "portrait-coalition.png", Portrait(kCoalition));
    assets::WriteImage(hud / "portrait-raiders.png", Portrait(kRaiders));
    assets::WriteImage(hud / "portrait-traders.png", Portrait(kTraders));
  });
}
