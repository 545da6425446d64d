// Makes the world objects' assets.
//
// Usage: make_world_assets GAME_DIR
// Writes into GAME_DIR/gfx:
// - asteroid.h3d: a noisy sphere of radius about 20 ("rock") with a second-texture-map
//   companion mesh ("rock-map2") and two collision spheres ("zcollision-fore", "-aft");
// - asteroid.bmp: its grey-brown mottled texture;
// - flare1.bmp, flare2.bmp, flare3.bmp: a soft glow, a ring and a small hard dot for lens
//   flares (white in colour and alpha, drawn additively);
// - icon-default-big.bmp: the icon of objects without their own (a framed question mark);
// - particle-glow.bmp, particle-spark.bmp, particle-smoke.bmp: a soft glow, a spark streak and a
//   smoke puff for particles (white, alpha from the picture);
// - planet.h3d with planet.bmp: a sphere of radius 1000 ("planet") with a banded procedural
//   surface, and a slightly larger shell ("atmo-shell") as the second model of a planet with an
//   atmosphere, in planet-shell.h3d with its soft blue planet-shell.bmp; planet-ice, planet-lava
//   and planet-gas (.h3d and .bmp) the same sphere with an icy, a molten and a banded gas
//   surface;
// - rockshard.h3d: a small jagged shard of rock (radius about 5) for debris.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/asset_random.h"
#include "tools/image_file.h"
#include "tools/model_writer.h"
#include "tools/tool_main.h"

namespace {

constexpr double kRadius = 20.0;
constexpr int kRings = 12;
constexpr int kSegments = 20;

using assets::Dot;
using assets::OpenModel;
using assets::SphereMesh;
using assets::Vec;
using assets::WriteMesh;

// Smooth bumps on the unit sphere: the surface height at a direction.
class Bumps {
 public:
  explicit Bumps(assets::Random& random) {
    for (int i = 0; i < 14; ++i) {
      Vec d{random.Normal(), random.Normal(), random.Normal()};
      const double l = std::sqrt(Dot(d, d));
      centres_.push_back({d.x / l, d.y / l, d.z / l});
      heights_.push_back(random.Uniform(-0.18, 0.14));
    }
  }
  double At(Vec d) const {
    double h = 1.0;
    for (std::size_t i = 0; i < centres_.size(); ++i) {
      const double c = Dot(d, centres_[i]);
      h += heights_[i] * std::exp((c - 1.0) * 6.0);
    }
    return h;
  }

 private:
  std::vector<Vec> centres_;
  std::vector<double> heights_;
};

// A planet's body: a sphere of radius 1000 ("planet") whose material is named after the model
// and textured with NAME.bmp.
void WritePlanetBody(const std::filesystem::path& gfx, const std::string& name) {
  std::vector<Vec> points;
  std::vector<double> us, vs;
  std::vector<int> faces;
  const auto radius1000 = [](Vec d) { return Vec{d.x * 1000, d.y * 1000, d.z * 1000}; };
  SphereMesh(24, 40, radius1000, points, us, vs, faces);
  std::ofstream out = OpenModel(gfx / (name + ".h3d"), "A planet's body: a sphere of radius 1000");
  out << "material " << name << "\n  color 1 1 1\n  specular 0.1 0.1 0.1 0.05\n  blend 0\n"
      << "  layer base " << name << ".bmp\nend\n";
  WriteMesh(out, "planet", name.c_str(), points, us, vs, faces);
}

void WritePlanetShell(const std::filesystem::path& shell) {
  std::ofstream outer = OpenModel(shell, "A planet's atmosphere shell");
  outer << "material atmo\n  color 0.6 0.8 1\n  blend 3\n  layer base planet-shell.bmp\nend\n";
  std::vector<Vec> shellPoints;
  std::vector<double> su, sv;
  std::vector<int> shellFaces;
  const auto radius1000 = [](Vec d) { return Vec{d.x * 1000, d.y * 1000, d.z * 1000}; };
  SphereMesh(16, 28, radius1000, shellPoints, su, sv, shellFaces);
  WriteMesh(outer, "atmo-shell", "atmo", shellPoints, su, sv, shellFaces);
}

void WriteAsteroidModel(const std::filesystem::path& file) {
  assets::Random random(1311);
  const Bumps bumps(random);
  std::vector<Vec> points;
  std::vector<double> us, vs;
  std::vector<int> faces;
  SphereMesh(
      kRings, kSegments,
      [&](Vec d) {
        const double h = kRadius * bumps.At(d);
        return Vec{d.x * h, d.y * h * 0.8, d.z * h};
      },
      points, us, vs, faces);
  std::ofstream out = OpenModel(file, "A rock: a noisy sphere, nose +z");
  out << "material rock\n  color 1 1 1\n  specular 0.2 0.2 0.2 0.1\n  blend 0\n"
         "  layer base asteroid.bmp\nend\n";
  WriteMesh(out, "rock", "rock", points, us, vs, faces);
  // The second map tiles the surface twice as often (for a detail layer).
  std::vector<double> us2, vs2;
  for (double u : us) us2.push_back(u * 2);
  for (double v : vs) vs2.push_back(v * 2);
  WriteMesh(out, "rock-map2", "rock", points, us2, vs2, faces);
  out << "helper sphere zcollision-fore\n  position 0 0 7\n  radius 15\nend\n";
  out << "helper sphere zcollision-aft\n  position 0 0 -7\n  radius 15\nend\n";
}

void WriteShardModel(const std::filesystem::path& file) {
  assets::Random random(4242);
  const Bumps bumps(random);
  std::vector<Vec> points;
  std::vector<double> us, vs;
  std::vector<int> faces;
  SphereMesh(
      4, 6,
      [&](Vec d) {
        const double h = 5.0 * bumps.At(d) * (0.7 + 0.6 * std::fabs(d.z));
        return Vec{d.x * h, d.y * h, d.z * h};
      },
      points, us, vs, faces);
  std::ofstream out = OpenModel(file, "A shard of rock, radius about 5");
  out << "material shard\n  color 1 1 1\n  specular 0.2 0.2 0.2 0.1\n  blend 0\n"
         "  layer base asteroid.bmp\nend\n";
  WriteMesh(out, "shard", "shard", points, us, vs, faces);
}

using assets::WriteImage;

void WriteAsteroidTexture(const std::filesystem::path& file) {
  constexpr int kSize = 256;
  assets::Random random(77);
  std::vector<double> grain(kSize * kSize);
  for (double& g : grain) g = random.Uniform();
  // A few octaves of box-smoothed grain: mottled rock.
  const auto smooth = [&](int x, int y, int radius) {
    double sum = 0;
    for (int dy = -radius; dy <= radius; ++dy) {
      for (int dx = -radius; dx <= radius; dx += std::max(1, radius)) {
        sum += grain[((y + dy + kSize) % kSize) * kSize + (x + dx + kSize) % kSize];
      }
    }
    return sum / ((2 * radius + 1) * (radius > 0 ? 3 : 1));
  };
  WriteImage(file, kSize, 3, [&](int x, int y, uint8_t* p) {
    const double v =
        0.35 + 0.3 * smooth(x, y, 6) + 0.2 * smooth(x, y, 2) + 0.15 * grain[y * kSize + x];
    p[0] = assets::ToByte(v * 0.62);
    p[1] = assets::ToByte(v * 0.55);
    p[2] = assets::ToByte(v * 0.48);
  });
}

// A white additive picture whose colour and alpha are the value at the distance from the centre
// (0 at the centre, 1 at the edge).
void WriteFlare(const std::filesystem::path& file, const std::function<double(double)>& value) {
  constexpr int kSize = 64;
  WriteImage(file, kSize, 4, [&](int x, int y, uint8_t* p) {
    const double d = std::hypot(x + 0.5 - kSize / 2.0, y + 0.5 - kSize / 2.0) / (kSize / 2.0);
    p[0] = p[1] = p[2] = p[3] = assets::ToByte(std::clamp(value(d), 0.0, 1.0));
  });
}

void WriteDefaultIcon(const std::filesystem::path& file) {
  constexpr int kSize = 64;
  WriteImage(file, kSize, 4, [](int x, int y, uint8_t* p) {
    const bool frame = x < 3 || y < 3 || x >= kSize - 3 || y >= kSize - 3;
    // A question mark: an arc above a stem and a dot.
    const double d = std::hypot(x - 32.0, y - 24.0);
    const bool arc = d > 9 && d < 14 && (y < 24 || x > 32);
    const bool stem = x >= 30 && x <= 34 && y >= 30 && y <= 42;
    const bool dot = x >= 30 && x <= 34 && y >= 47 && y <= 51;
    const bool ink = frame || arc || stem || dot;
    p[0] = ink ? 150 : 20;
    p[1] = ink ? 200 : 30;
    p[2] = ink ? 255 : 60;
    p[3] = ink ? 255 : 140;
  });
}

// A crate seen from the front inside a frame.
// A planet's surface: a 256 x 256 picture of the colour the function gives at (x, y) from
// the smoothed noise n (0..1 along a short run of the row) and the grain g (0..1 at the pixel).
void WritePlanetSurface(
    const std::filesystem::path& file, std::uint64_t seed,
    const std::function<void(int y, double n, double g, double rgb[3])>& paint) {
  constexpr int kSize = 256;
  assets::Random random(seed);
  std::vector<double> grain(kSize * kSize);
  for (double& g : grain) g = random.Uniform();
  WriteImage(file, kSize, 3, [&](int x, int y, uint8_t* p) {
    double n = 0;
    for (int k = -3; k <= 3; ++k) n += grain[y * kSize + (x + k * 5 + kSize) % kSize];
    n /= 7.0;
    double rgb[3];
    paint(y, n, grain[y * kSize + x], rgb);
    for (int c = 0; c < 3; ++c) p[c] = assets::ToByte(rgb[c]);
  });
}

void WritePlanetTextures(const std::filesystem::path& gfx) {
  // Bands of land and sea broken by noise.
  WritePlanetSurface(gfx / "planet.bmp", 9001, [](int y, double n, double g, double rgb[3]) {
    const bool sea = std::sin(y * 0.09 + n * 3.0) < 0.1;
    const double v = 0.7 + 0.3 * g;
    rgb[0] = sea ? 0.12 * v : 0.45 * v, rgb[1] = sea ? 0.28 * v : 0.42 * v;
    rgb[2] = sea ? 0.55 * v : 0.25 * v;
  });
  // Ice: bluish white sheets crossed by pale cracks, white caps.
  WritePlanetSurface(gfx / "planet-ice.bmp", 9002, [](int y, double n, double g, double rgb[3]) {
    const bool crack = std::abs(std::sin(y * 0.21 + n * 9.0)) < 0.08;
    const double cap = y < 30 || y > 226 ? 1.0 : 0.0;
    const double v = std::max(cap, (crack ? 0.6 : 0.82) + 0.12 * g);
    rgb[0] = 0.82 * v, rgb[1] = 0.9 * v, rgb[2] = v;
  });
  // Lava: black crust split by glowing orange rivers.
  WritePlanetSurface(gfx / "planet-lava.bmp", 9003, [](int y, double n, double g, double rgb[3]) {
    const double river = std::exp(-std::pow(std::sin(y * 0.13 + n * 7.0) * 6.0, 2));
    const double crust = 0.12 + 0.1 * g;
    rgb[0] = crust + 0.9 * river, rgb[1] = crust * 0.8 + 0.45 * river, rgb[2] = crust * 0.7;
  });
  // A gas giant: broad tan and cream bands that waver.
  WritePlanetSurface(gfx / "planet-gas.bmp", 9004, [](int y, double n, double g, double rgb[3]) {
    const double band = 0.5 + 0.5 * std::sin(y * 0.16 + n * 1.5);
    const double v = 0.75 + 0.1 * g;
    rgb[0] = v * (0.75 + 0.2 * band), rgb[1] = v * (0.6 + 0.25 * band);
    rgb[2] = v * (0.4 + 0.3 * band);
  });
}

// A white picture with the alpha the value gives at (x, y) in -1..1.
void WriteParticle(const std::filesystem::path& file,
                   const std::function<double(double x, double y)>& alpha) {
  constexpr int kSize = 64;
  WriteImage(file, kSize, 4, [&](int x, int y, uint8_t* p) {
    const double u = (x + 0.5) / (kSize / 2.0) - 1.0, v = (y + 0.5) / (kSize / 2.0) - 1.0;
    p[0] = p[1] = p[2] = 255;
    p[3] = assets::ToByte(std::clamp(alpha(u, v), 0.0, 1.0));
  });
}

void WriteParticles(const std::filesystem::path& gfx) {
  WriteParticle(gfx / "particle-glow.bmp",
                [](double x, double y) { return std::exp(-4.0 * (x * x + y * y)); });
  // A thin bright line along x, soft at its ends.
  WriteParticle(gfx / "particle-spark.bmp", [](double x, double y) {
    return std::exp(-60.0 * y * y) * std::max(0.0, 1.0 - x * x);
  });
  assets::Random random(515);
  std::vector<double> lumps(64 * 64);
  for (double& l : lumps) l = random.Uniform();
  WriteParticle(gfx / "particle-smoke.bmp", [&](double x, double y) {
    const int i = std::clamp(static_cast<int>((y + 1) * 32), 0, 63) * 64 +
                  std::clamp(static_cast<int>((x + 1) * 32), 0, 63);
    return std::max(0.0, 1.0 - std::sqrt(x * x + y * y)) * (0.6 + 0.4 * lumps[i]) * 0.8;
  });
}

}  // namespace

int main(int argc, char** argv) {
  return assets::RunGenerator(argc, argv, 1, "GAME_DIR", [](char** args) {
    const auto gfx = std::filesystem::path(args[1]) / "gfx";
    WriteAsteroidModel(gfx / "asteroid.h3d");
    WriteAsteroidTexture(gfx / "asteroid.bmp");
    WriteFlare(gfx / "flare1.bmp", [](double d) { return std::pow(std::max(0.0, 1.0 - d), 2.2); });
    WriteFlare(gfx / "flare2.bmp",
               [](double d) { return std::exp(-std::pow((d - 0.75) / 0.07, 2)); });
    WriteFlare(gfx / "flare3.bmp",
               [](double d) { return d < 0.25 ? 1.0 : std::max(0.0, 1.6 - d * 2.4); });
    WriteDefaultIcon(gfx / "icon-default-big.bmp");
    WriteParticles(gfx);
    for (const char* planet : {"planet", "planet-ice", "planet-lava", "planet-gas"}) {
      WritePlanetBody(gfx, planet);
    }
    WritePlanetShell(gfx / "planet-shell.h3d");
    WritePlanetTextures(gfx);
    WriteFlare(gfx / "planet-shell.bmp", [](double d) { return 0.5 + 0.5 * d; });
    WriteShardModel(gfx / "rockshard.h3d");
  });
}
