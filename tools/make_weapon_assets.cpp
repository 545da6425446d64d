// Makes the weapons' model, line textures and sounds.
//
// Usage: make_weapon_assets GAME_DIR
// Writes:
//   GAME_DIR/gfx/missile.h3d      a slim missile (nose +z) with a flare point at its tail
//   GAME_DIR/gfx/missile.bmp      its grey body with a red band
//   GAME_DIR/gfx/shot-bolt.bmp    the cannon bolt's stroke: a hot core in a short glow
//   GAME_DIR/gfx/shot-beam.bmp    the beam's stroke: a wide soft band with a bright core
//   GAME_DIR/sound/cannon.wav     a short zapping pulse
//   GAME_DIR/sound/rapid.wav      the rapid gun's crack: a bright tick, short enough to repeat
//                                 many times a second
//   GAME_DIR/sound/missile.wav    a launch whoosh: rising filtered noise
//   GAME_DIR/sound/beam.wav       a humming buzz, seamless as a loop

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "tools/asset_random.h"
#include "tools/image_file.h"
#include "tools/synth.h"
#include "tools/tool_main.h"
#include "tools/wav_file.h"

namespace {

using assets::Envelope;
using assets::kPi;
using assets::kSampleRate;
using assets::Render;

// A round body of revolution along z: `rings` rings of `sides` points, radius by r(t).
void WriteMissile(const std::filesystem::path& file) {
  constexpr int kSides = 8, kRings = 7;
  constexpr double kLength = 3.0;
  const double radius[kRings] = {0.0, 0.18, 0.2, 0.2, 0.2, 0.16, 0.0};
  std::ofstream out(file, std::ios::binary);
  if (!out) throw std::runtime_error("cannot write " + file.string());
  out << "h3d 1\n# A missile, nose +z, with its engine flare at the tail\n";
  out << "material missile-body\n  color 1 1 1\n  blend 0\n  layer base missile.bmp\nend\n";
  out << "mesh body\n  material missile-body\n  format p t\n  vertices " << kSides * kRings << "\n";
  char line[160];
  for (int r = 0; r < kRings; ++r) {
    const double t = static_cast<double>(r) / (kRings - 1);
    const double z = kLength * (t - 0.5);
    for (int s = 0; s < kSides; ++s) {
      const double a = 2 * kPi * s / kSides;
      std::snprintf(line, sizeof line, "  v %.4f %.4f %.4f %.4f %.4f\n", radius[r] * std::cos(a),
                    radius[r] * std::sin(a), z, static_cast<double>(s) / kSides, t);
      out << line;
    }
  }
  out << "  faces " << (kRings - 1) * kSides * 2 << "\n";
  for (int r = 0; r + 1 < kRings; ++r) {
    for (int s = 0; s < kSides; ++s) {
      const int a = r * kSides + s, b = r * kSides + (s + 1) % kSides;
      const int c = a + kSides, d = b + kSides;
      out << "  f " << a << " " << c << " " << b << "\n  f " << b << " " << c << " " << d << "\n";
    }
  }
  out << "end\n";
  out << "helper point flare|col=1 0.6 0.2|int=2|refl=1\n  position 0 0 " << -kLength * 0.55
      << "\nend\n";
}

void WriteMissileTexture(const std::filesystem::path& file) {
  assets::Image8 image(32, 32, 3);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const bool band = y >= 20 && y < 24;
      std::uint8_t* p = image.At(x, y);
      p[0] = band ? 200 : 150;
      p[1] = band ? 40 : 150;
      p[2] = band ? 30 : 155;
    }
  }
  assets::WriteImage(file, image);
}

// A horizontal stroke: constant along x, the profile across y; white with alpha = value.
void WriteStroke(const std::filesystem::path& file, double core, double glow, double glowWeight) {
  constexpr int kWidth = 64, kHeight = 16;
  assets::Image8 image(kWidth, kHeight, 4);
  for (int y = 0; y < kHeight; ++y) {
    const double d = y + 0.5 - kHeight / 2.0;
    const double edge = kHeight / 2.0 - 0.5;
    const double fade = std::max(0.0, 1.0 - std::fabs(d) / (edge + 0.5));
    const double v = std::min(1.0, (std::exp(-d * d / (2 * core * core)) +
                                    glowWeight * std::exp(-d * d / (2 * glow * glow))) *
                                       fade);
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* p = image.At(x, y);
      p[0] = p[1] = p[2] = p[3] = assets::ToByte(v);
    }
  }
  assets::WriteImage(file, image);
}

std::vector<float> Cannon() {
  return Render(0.22, 0.7, [](double t) {
    const double hz = 1400 * std::exp(-t * 14) + 180;
    const double square = std::sin(2 * kPi * hz * t) > 0 ? 1.0 : -1.0;
    return 0.6 * square * Envelope(t, 0, 0.002, 0.06);
  });
}

// Brighter, lighter and four times shorter than the cannon's pulse: the rapid gun fires about
// twelve times a second, so each shot's sound is over before the next.
std::vector<float> Rapid(std::uint64_t seed) {
  assets::Random random(seed);
  return Render(0.07, 0.6, [&](double t) {
    const double hz = 3200 * std::exp(-t * 40) + 700;
    const double tone = std::sin(2 * kPi * hz * t) + 0.3 * std::sin(2 * kPi * 2.5 * hz * t);
    const double crack = random.Uniform(-1, 1) * Envelope(t, 0, 0.0005, 0.004);
    return (tone + crack) * Envelope(t, 0, 0.001, 0.015);
  });
}

std::vector<float> Missile(std::uint64_t seed) {
  assets::Random random(seed);
  assets::Svf filter(0.8);
  return Render(0.9, 0.7, [&](double t) {
    filter.Process(random.Uniform(-1, 1), 300 + 2500 * std::min(1.0, t * 2.5));
    return filter.Band() * Envelope(t, 0, 0.05, 0.35);
  });
}

assets::LoopedSound Beam() {
  // Whole periods of every partial over one second: the loop has no seam.
  return assets::RenderLoop(1.0, 0.45, [](double t) {
    const double buzz = std::sin(2 * kPi * 120 * t) + 0.6 * std::sin(2 * kPi * 240 * t) +
                        0.35 * std::sin(2 * kPi * 720 * t + std::sin(2 * kPi * 6 * t));
    return buzz * (0.85 + 0.15 * std::sin(2 * kPi * 4 * t));
  });
}

}  // namespace

int main(int argc, char** argv) {
  return assets::RunGenerator(argc, argv, 1, "GAME_DIR", [](char** args) {
    const std::filesystem::path game(args[1]);
    const auto gfx = game / "gfx";
    const auto sound = game / "sound";
    std::filesystem::create_directories(gfx);
    std::filesystem::create_directories(sound);
    WriteMissile(gfx / "missile.h3d");
    WriteMissileTexture(gfx / "missile.bmp");
    WriteStroke(gfx / "shot-bolt.bmp", 1.2, 3.0, 0.35);
    WriteStroke(gfx / "shot-beam.bmp", 1.8, 4.5, 0.5);
    assets::WriteWav(sound / "cannon.wav", kSampleRate, 1, Cannon());
    assets::WriteWav(sound / "rapid.wav", kSampleRate, 1, Rapid(0x7a91));
    assets::WriteWav(sound / "missile.wav", kSampleRate, 1, Missile(0x3151));
    assets::WriteLoopedWav(sound / "beam.wav", Beam());
  });
}
