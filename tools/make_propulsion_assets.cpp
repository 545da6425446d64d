// Makes the engines' and the hyperspace jump's assets.
//
// Usage: make_propulsion_assets GAME_DIR
// Writes into GAME_DIR/gfx:
//   flameglow.bmp   the engine flame's glow: a hot white core fading to orange at the rim
//   tube.h3d        one hyperspace tunnel segment: an open textured tube 1000 long along z
//   hyperspace.bmp  the tunnel's streaked blue texture (its mean colour tints the tunnel)
//   cloud.h3d       the cloud a craft leaves and enters hyperspace through: crossed discs
//   cloud.bmp       the cloud's swirl
// and into GAME_DIR/sound (16-bit mono WAV, 44100 Hz):
//   hyperspace_travel.wav  the rushing of hyperspace travel, looped while it lasts (8001)
//   hyperspace_enter.wav   the burst of entering hyperspace (8002)
//   hyperspace_exit.wav    the thump of leaving it (8003)
//   engine.wav             an engine's roar, looped while it runs
//   afterburner.wav        the afterburner's deeper roar, looped while it burns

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

// A square image whose pixels are a function of the offset from the centre (-1..1 each way).
template <class Shade>
void WriteRadial(const std::filesystem::path& file, Shade shade) {
  constexpr int kSize = 64;
  assets::Image8 image(kSize, kSize, 3);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double dx = (x + 0.5) / kSize * 2 - 1, dy = (y + 0.5) / kSize * 2 - 1;
      double rgb[3];
      shade(dx, dy, rgb);
      std::uint8_t* p = image.At(x, y);
      for (int c = 0; c < 3; ++c) p[c] = assets::ToByte(rgb[c]);
    }
  }
  assets::WriteImage(file, image);
}

// The engine flame's glow: a hot white core fading to orange at the rim.
void WriteFlameGlow(const std::filesystem::path& file) {
  WriteRadial(file, [](double dx, double dy, double* rgb) {
    const double k = std::max(0.0, 1.0 - std::sqrt(dx * dx + dy * dy));
    const double core = std::pow(k, 3.0);
    rgb[0] = std::min(1.0, k * 1.2);
    rgb[1] = k * 0.55 + core * 0.45;
    rgb[2] = k * 0.15 + core * 0.85;
  });
}

// Streaks along the tube's length (v) on a deep blue, wrapping in both directions.
void WriteStreaks(const std::filesystem::path& file, std::uint64_t seed, double r, double g,
                  double b) {
  assets::Random random(seed);
  constexpr int kSize = 128;
  std::vector<double> column(kSize);
  for (double& c : column) c = random.Uniform(0.0, 1.0);
  assets::Image8 image(kSize, kSize, 3);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double phase = std::sin(2 * kPi * (y / double(kSize) + column[x]));
      const double k = 0.35 + 0.65 * std::pow(0.5 + 0.5 * phase, 4) * column[(x * 7) % kSize];
      std::uint8_t* p = image.At(x, y);
      p[0] = assets::ToByte(r * k);
      p[1] = assets::ToByte(g * k);
      p[2] = assets::ToByte(b * k);
    }
  }
  assets::WriteImage(file, image);
}

struct Point {
  double x, y, z, u, v;
};

void WriteMesh(std::ofstream& out, const char* name, const char* material,
               const std::vector<Point>& points, const std::vector<int>& faces) {
  char line[160];
  out << "mesh " << name << "\n  material " << material << "\n  format p t\n  vertices "
      << points.size() << "\n";
  for (const Point& p : points) {
    std::snprintf(line, sizeof line, "  v %.3f %.3f %.3f %.4f %.4f\n", p.x, p.y, p.z, p.u, p.v);
    out << line;
  }
  out << "  faces " << faces.size() / 3 << "\n";
  for (std::size_t f = 0; f < faces.size(); f += 3) {
    out << "  f " << faces[f] << " " << faces[f + 1] << " " << faces[f + 2] << "\n";
  }
  out << "end\n";
}

std::ofstream OpenModel(const std::filesystem::path& file, const char* what) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  if (!out) throw std::runtime_error("cannot write " + file.string());
  out << "h3d 1\n# " << what << "\n";
  return out;
}

// The tube faces inwards: the viewer rides inside it.
void WriteTube(const std::filesystem::path& file) {
  std::ofstream out = OpenModel(file, "A hyperspace tunnel segment along z, seen from inside");
  out << "material hspc-tube\n  color 1 1 1\n  blend 3\n  twosided 1\n"
      << "  layer base hyperspace.bmp\nend\n";
  constexpr int kAround = 16;
  constexpr double kRadius = 180, kHalf = 500;
  std::vector<Point> points;
  for (int a = 0; a <= kAround; ++a) {
    const double angle = 2 * kPi * a / kAround;
    for (int end = 0; end < 2; ++end) {
      points.push_back({std::cos(angle) * kRadius, std::sin(angle) * kRadius, end ? kHalf : -kHalf,
                        double(a) / kAround, double(end)});
    }
  }
  std::vector<int> faces;
  for (int a = 0; a < kAround; ++a) {
    const int i = a * 2;
    faces.insert(faces.end(), {i, i + 2, i + 1, i + 1, i + 2, i + 3});
  }
  WriteMesh(out, "tube", "hspc-tube", points, faces);
}

void WriteCloud(const std::filesystem::path& file) {
  std::ofstream out = OpenModel(file, "A hyperspace cloud: three crossed glowing discs");
  out << "material hspc-cloud\n  color 0.6 0.8 1\n  blend 3\n  twosided 1\n"
      << "  layer base cloud.bmp\nend\n";
  constexpr double kSize = 60;
  const char* names[] = {"disc-xy", "disc-xz", "disc-yz"};
  for (int d = 0; d < 3; ++d) {
    std::vector<Point> points;
    for (int c = 0; c < 4; ++c) {
      const double s = (c == 0 || c == 3) ? -kSize : kSize;
      const double t = c < 2 ? -kSize : kSize;
      const double u = s > 0 ? 1 : 0, v = t > 0 ? 1 : 0;
      if (d == 0) points.push_back({s, t, 0, u, v});
      if (d == 1) points.push_back({s, 0, t, u, v});
      if (d == 2) points.push_back({0, s, t, u, v});
    }
    WriteMesh(out, names[d], "hspc-cloud", points, {0, 1, 2, 0, 2, 3});
  }
}

void WriteCloudTexture(const std::filesystem::path& file) {
  WriteRadial(file, [](double dx, double dy, double* rgb) {
    const double r = std::sqrt(dx * dx + dy * dy);
    const double swirl = 0.5 + 0.5 * std::sin(std::atan2(dy, dx) * 3 + r * 9);
    const double k = std::max(0.0, 1.0 - r) * (0.5 + 0.5 * swirl);
    rgb[0] = k * 0.4;
    rgb[1] = k * 0.7;
    rgb[2] = k;
  });
}

// Noise through a swept band-pass, whole periods of the modulation in the loop.
assets::LoopedSound Rush(std::uint64_t seed, double seconds, double low, double high, double peak) {
  assets::Random random(seed);
  assets::Svf filter(2.0);
  return assets::RenderLoop(seconds, peak, [&](double t) {
    const double sweep = 0.5 + 0.5 * std::sin(2 * kPi * t / seconds);
    filter.Process(random.Uniform(-1, 1), low + (high - low) * sweep);
    return filter.Band();
  });
}

std::vector<float> Burst(std::uint64_t seed, double from, double to, double seconds) {
  assets::Random random(seed);
  assets::Svf filter(1.2);
  return Render(seconds, 0.8, [&](double t) {
    const double f = from + (to - from) * t / seconds;
    filter.Process(random.Uniform(-1, 1), f);
    const double tone = std::sin(2 * kPi * f * 0.25 * t);
    return (filter.Band() + 0.4 * tone) * Envelope(t, 0, 0.01, seconds * 0.35);
  });
}

// Rumbling noise under a hum of whole periods in the loop.
assets::LoopedSound Roar(std::uint64_t seed, double base, double seconds) {
  assets::Random random(seed);
  assets::Svf filter(0.8);
  return assets::RenderLoop(seconds, 0.5, [&](double t) {
    filter.Process(random.Uniform(-1, 1), base * 6);
    const double hum = std::sin(2 * kPi * base * t) + 0.4 * std::sin(2 * kPi * base * 2 * t);
    return 0.6 * filter.Low() + 0.4 * hum;
  });
}

}  // namespace

int main(int argc, char** argv) {
  return assets::RunGenerator(argc, argv, 1, "GAME_DIR", [](char** args) {
    const std::filesystem::path game(args[1]);
    const std::filesystem::path gfx = game / "gfx", sound = game / "sound";
    WriteFlameGlow(gfx / "flameglow.bmp");
    WriteStreaks(gfx / "hyperspace.bmp", 0x8001, 0.35, 0.6, 1.0);
    WriteTube(gfx / "tube.h3d");
    WriteCloud(gfx / "cloud.h3d");
    WriteCloudTexture(gfx / "cloud.bmp");
    assets::WriteLoopedWav(sound / "hyperspace_travel.wav", Rush(0x8101, 3.0, 300, 2400, 0.6));
    assets::WriteWav(sound / "hyperspace_enter.wav", kSampleRate, 1, Burst(0x8102, 200, 3000, 1.5));
    assets::WriteWav(sound / "hyperspace_exit.wav", kSampleRate, 1, Burst(0x8103, 2500, 120, 1.5));
    assets::WriteLoopedWav(sound / "engine.wav", Roar(0x8104, 55, 2.0));
    assets::WriteLoopedWav(sound / "afterburner.wav", Roar(0x8105, 40, 2.0));
  });
}
