// Makes the star systems' assets.
//
// Usage: make_starsystem_assets GAME_DIR
// Writes into GAME_DIR/gfx:
// - gate.h3d with gate.bmp: a jump gate, a ring of radius 300 in the x-y plane (the craft
//   flies through it along z) with a thin glowing field ring inside ("gate-ring", "gate-field");
// - portal.h3d with portal.bmp: a hyperspace portal, a wide glowing ring of radius 800 drawn
//   additively ("portal");
// - navbeacon.h3d: a small glowing green beacon of radius 8 ("beacon");
// - sun.h3d with sun.bmp: a glowing warm white star, a sphere of radius 60000 lit by nothing but
//   its own light ("sun"); sun-white (radius 90000, blue-white) and sun-red (radius 40000) the
//   same for the other systems' stars.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/asset_random.h"
#include "tools/image_file.h"
#include "tools/model_writer.h"
#include "tools/tool_main.h"

namespace {

using assets::kPi;
using assets::Vec;

// A ring around the z axis: major radius R, tube radius r; outward faces.
void TorusMesh(double major, double minor, int around, int tube, std::vector<Vec>& points,
               std::vector<double>& us, std::vector<double>& vs, std::vector<int>& faces) {
  for (int i = 0; i <= around; ++i) {
    const double a = 2 * kPi * i / around;
    for (int j = 0; j <= tube; ++j) {
      const double b = 2 * kPi * j / tube;
      const double ring = major + minor * std::cos(b);
      points.push_back({ring * std::cos(a), ring * std::sin(a), minor * std::sin(b)});
      us.push_back(4.0 * i / around);
      vs.push_back(static_cast<double>(j) / tube);
    }
  }
  const auto index = [tube](int i, int j) { return i * (tube + 1) + j; };
  for (int i = 0; i < around; ++i) {
    for (int j = 0; j < tube; ++j) {
      const int a = index(i, j), b = index(i + 1, j), c = index(i + 1, j + 1), d = index(i, j + 1);
      // The tube's outward normal points away from its centre line.
      const Vec pa = points[a], pb = points[b], pc = points[c];
      const Vec n = assets::Cross(assets::Sub(pb, pa), assets::Sub(pc, pa));
      const double angle = 2 * kPi * (i + 0.5) / around;
      const Vec centre{major * std::cos(angle), major * std::sin(angle), 0.0};
      const bool outward = assets::Dot(n, assets::Sub(pa, centre)) > 0;
      faces.insert(faces.end(), {a, outward ? b : c, outward ? c : b});
      faces.insert(faces.end(), {a, outward ? c : d, outward ? d : c});
    }
  }
}

void WriteGate(const std::filesystem::path& gfx) {
  std::ofstream out = assets::OpenModel(gfx / "gate.h3d", "A jump gate: a ring of radius 300");
  out << "material gate\n  color 0.75 0.78 0.82\n  specular 0.5 0.5 0.5 0.3\n  blend 0\n"
         "  layer base gate.bmp\nend\n";
  out << "material gate-field\n  color 0 0 0\n  bcolor 0.35 0.7 1\n  blend 3\n  glow 1\nend\n";
  std::vector<Vec> points;
  std::vector<double> us, vs;
  std::vector<int> faces;
  TorusMesh(300, 30, 48, 12, points, us, vs, faces);
  assets::WriteMesh(out, "gate-ring", "gate", points, us, vs, faces);
  points.clear(), us.clear(), vs.clear(), faces.clear();
  TorusMesh(262, 5, 48, 6, points, us, vs, faces);
  assets::WriteMesh(out, "gate-field", "gate-field", points, us, vs, faces);

  // Panels of brushed metal with dark seams.
  assets::Random random(1717);
  std::vector<double> grain(128);
  for (double& g : grain) g = random.Uniform();
  assets::WriteImage(gfx / "gate.bmp", 128, 3, [&](int x, int y, uint8_t* p) {
    const bool seam = x % 32 < 2 || y % 64 < 2;
    const double v = seam ? 0.25 : 0.75 + 0.2 * grain[(x * 7 + y) % 128];
    p[0] = assets::ToByte(v * 0.95), p[1] = assets::ToByte(v), p[2] = assets::ToByte(v * 1.05);
  });
}

void WritePortal(const std::filesystem::path& gfx) {
  std::ofstream out =
      assets::OpenModel(gfx / "portal.h3d", "A hyperspace portal: a glowing ring of radius 800");
  out << "material portal\n  color 0 0 0\n  bcolor 1 0.75 0.45\n  blend 3\n  glow 1\n"
         "  twosided 1\n  layer base portal.bmp\nend\n";
  std::vector<Vec> points;
  std::vector<double> us, vs;
  std::vector<int> faces;
  TorusMesh(800, 90, 64, 10, points, us, vs, faces);
  assets::WriteMesh(out, "portal", "portal", points, us, vs, faces);
  // Bright streaks running around the ring.
  assets::Random random(2323);
  std::vector<double> streaks(64);
  for (double& s : streaks) s = random.Uniform();
  assets::WriteImage(gfx / "portal.bmp", 64, 3, [&](int x, int y, uint8_t* p) {
    const double across = std::sin(kPi * (y + 0.5) / 64.0);
    const double v = across * (0.5 + 0.5 * streaks[(x + y / 8) % 64]);
    p[0] = assets::ToByte(v), p[1] = assets::ToByte(v * 0.8), p[2] = assets::ToByte(v * 0.6);
  });
}

void WriteBeacon(const std::filesystem::path& gfx) {
  std::ofstream out = assets::OpenModel(gfx / "navbeacon.h3d", "A nav beacon of radius 8");
  out << "material beacon\n  color 0.2 0.3 0.2\n  bcolor 0.3 1 0.5\n  blend 0\n  glow 1\nend\n";
  const std::vector<Vec> points = {{8, 0, 0},  {-8, 0, 0}, {0, 8, 0},
                                   {0, -8, 0}, {0, 0, 8},  {0, 0, -8}};
  const std::vector<double> us(points.size(), 0.5), vs(points.size(), 0.5);
  std::vector<int> faces;
  // The octahedron's eight faces, each wound outwards.
  for (int sx : {0, 1}) {
    for (int sy : {2, 3}) {
      for (int sz : {4, 5}) {
        const Vec a = points[sx], b = points[sy], c = points[sz];
        const Vec n = assets::Cross(assets::Sub(b, a), assets::Sub(c, a));
        const Vec centre{a.x + b.x + c.x, a.y + b.y + c.y, a.z + b.z + c.z};
        const bool outward = assets::Dot(n, centre) > 0;
        faces.insert(faces.end(), {sx, outward ? sy : sz, outward ? sz : sy});
      }
    }
  }
  assets::WriteMesh(out, "beacon", "beacon", points, us, vs, faces);
}

// A star of the radius with its granulated texture in the colour; NAME.h3d and NAME.bmp.
struct Star {
  const char* name;
  double radius;
  double r, g, b;
  uint64_t seed;
};

void WriteSun(const std::filesystem::path& gfx, const Star& star) {
  const std::string name = star.name;
  std::ofstream out = assets::OpenModel(gfx / (name + ".h3d"), "A star: a self-lit glowing sphere");
  out << "material " << name << "\n  color 0 0 0\n  bcolor 1 1 1\n  blend 0\n  glow 1\n"
      << "  layer base " << name << ".bmp\nend\n";
  std::vector<Vec> points;
  std::vector<double> us, vs;
  std::vector<int> faces;
  const double radius = star.radius;
  assets::SphereMesh(
      24, 40,
      [radius](Vec d) {
        return Vec{d.x * radius, d.y * radius, d.z * radius};
      },
      points, us, vs, faces);
  assets::WriteMesh(out, name.c_str(), name.c_str(), points, us, vs, faces);
  // Granulation: bright cells with darker lanes, in the star's colour.
  assets::Random random(star.seed);
  std::vector<double> cells(256 * 128);
  for (double& c : cells) c = random.Uniform();
  assets::WriteImage(gfx / (name + ".bmp"), 256, 3, [&](int x, int y, uint8_t* p) {
    double v = 0;
    for (int k = 0; k < 4; ++k) v += cells[((y / 4 + k) % 128) * 256 + (x + k * 3) % 256];
    v = 0.85 + 0.15 * (v / 4.0);
    p[0] = assets::ToByte(v * star.r), p[1] = assets::ToByte(v * star.g);
    p[2] = assets::ToByte(v * star.b);
  });
}

}  // namespace

int main(int argc, char** argv) {
  return assets::RunGenerator(argc, argv, 1, "GAME_DIR", [](char** args) {
    const auto gfx = std::filesystem::path(args[1]) / "gfx";
    WriteGate(gfx);
    WritePortal(gfx);
    WriteBeacon(gfx);
    // Vessen's warm white sun, Aurin's hot blue-white giant and Belvas's small red star.
    WriteSun(gfx, {"sun", 60000, 1, 0.92, 0.78, 6060});
    WriteSun(gfx, {"sun-white", 90000, 0.85, 0.92, 1, 6061});
    WriteSun(gfx, {"sun-red", 40000, 1, 0.55, 0.35, 6062});
  });
}
