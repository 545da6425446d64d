// Makes the crafts' hulls and textures.
//
// Usage: make_craft_models GAME_DIR
// Writes into GAME_DIR/gfx, for each of fighter, raider, carrier, pointdefense and drone:
// - NAME.h3d: a lofted hull (elliptical sections along +z, the nose at +z) with its material,
//   a "camera_1" axis helper looking ahead and "zcollision" spheres along the hull; the carrier
//   also has the turret part "turret1" on its axis "turret1-axis" with its beam emitter
//   "turret1-sub-1", the device mount "pd1", the
//   scoop points "scoop1", "scoop2", the cargo inputs "input1", "input2" (starboard) and
//   "input3", "input4" (port), a rear camera "camera_2 x=0", the tractor arms' mounts "ta1"
//   and "ta2" under its starboard and port sides, the engine nozzles "nozzle1".."nozzle3" at its
//   stern and a hangar bay open in each side by the cargo inputs, lit inside ("hangar-bays" in
//   the glowing material "carrier-bay") with landing lights "baylight-N" along the openings; the
//   fighter has the engine mounts "engine1" (main, at the tail) and "engine2" (retro, at the nose),
//   each with a flame glow, the nozzles "nozzle1", "nozzle2" beside the main engine, the cameras
//   "camera_2".."camera_4", the cargo input "input1" below its belly, the scoop points
//   "scoop1", "scoop2" low beside it, and the tractor emitters'
//   mounts "tractor1" and "tractor2" under and over its nose, the first with the glow "tractor";
//   the raider and the drone have the engine
//   mount "engine1" at the tail, with its flame glow;
// - gun mounts (axis helpers along +z): "gun1", "gun2" on the fighter and the raider, "missile1"
//   and "gun3" under the fighter, "gun1" on the point-defence mount and the drone's nose;
// - NAME.bmp: its hull plating (panels in the craft's colour with darker seams).
// - heavyfighter, bomber, freighter, station and marauder (a raider variant): hulls of several
//   lofted parts each (pods, wings, fins, containers, a disc) with their cameras "camera_N", gun,
//   torpedo and point-defence mounts, flare points, the cargo input "input1" and the engine
//   mounts "engine1", "engine2" carrying flame glows; textures with a band of marking colour;
// Besides the crafts:
// - tractorarm.h3d/.bmp: the carrier's tractor arm, with the glow "tractor" at its emitter tip;
// - lightbeam.h3d: the tractor beam, a slim additive tube along +z with the beam light
//   "lightbeam" (fade scale and offset, inner and outer colour, cones as slim as the tube);
// - canister.h3d/.bmp and canister-icon.bmp: a small cargo pod and its cargo picture.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/asset_random.h"
#include "tools/image_file.h"
#include "tools/tool_main.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Vec {
  double x = 0, y = 0, z = 0;
};

Vec Sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec Cross(Vec a, Vec b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A mesh in model space with one texture map.
struct Mesh {
  std::vector<Vec> points;
  std::vector<double> us, vs;
  std::vector<int> faces;

  // Adds a triangle facing away from the centre.
  void Face(int a, int b, int c, Vec centre) {
    const Vec n = Cross(Sub(points[b], points[a]), Sub(points[c], points[a]));
    const Vec mid{(points[a].x + points[b].x + points[c].x) / 3,
                  (points[a].y + points[b].y + points[c].y) / 3,
                  (points[a].z + points[b].z + points[c].z) / 3};
    if (Dot(n, Sub(mid, centre)) < 0) std::swap(b, c);
    faces.insert(faces.end(), {a, b, c});
  }
};

constexpr int kLoftAround = 12;

// A hull lofted along z from -length/2 to +length/2: each section an ellipse of the half
// width and half height times the profile (0 at the tips), shifted up by the keel.
Mesh Loft(double length, double halfWidth, double halfHeight, Vec offset,
          const std::function<double(double)>& profile, int sections = 14,
          int around = kLoftAround) {
  Mesh mesh;
  for (int s = 0; s <= sections; ++s) {
    const double t = double(s) / sections;
    const double z = (t - 0.5) * length;
    const double k = profile(t);
    for (int a = 0; a <= around; ++a) {
      const double angle = 2 * kPi * a / around;
      mesh.points.push_back({offset.x + std::cos(angle) * halfWidth * k,
                             offset.y + std::sin(angle) * halfHeight * k, offset.z + z});
      mesh.us.push_back(double(a) / around);
      mesh.vs.push_back(t * 2);
    }
  }
  const int row = around + 1;
  for (int s = 0; s < sections; ++s) {
    for (int a = 0; a < around; ++a) {
      const int i = s * row + a;
      Vec centre{offset.x, offset.y, offset.z + ((s + 0.5) / sections - 0.5) * length};
      mesh.Face(i, i + 1, i + row, centre);
      mesh.Face(i + 1, i + row + 1, i + row, centre);
    }
  }
  return mesh;
}

// A blunt nose and a tapering tail: 0 at both tips.
double Hull(double t) { return std::pow(std::sin(kPi * t), 0.6) * (0.55 + 0.45 * t); }

struct Helper {
  std::string kind, name;
  Vec position, direction;
  double radius = 0;
};

// One mesh block with its material, vertices (position, texture map) and faces.
void WriteMesh(std::ostream& out, const std::string& name, const std::string& material,
               const Mesh& mesh) {
  out << "mesh " << name << "\n  material " << material << "\n  format p t\n  vertices "
      << mesh.points.size() << "\n";
  char line[200];
  for (std::size_t i = 0; i < mesh.points.size(); ++i) {
    std::snprintf(line, sizeof line, "  v %.4f %.4f %.4f %.4f %.4f\n", mesh.points[i].x,
                  mesh.points[i].y, mesh.points[i].z, mesh.us[i], mesh.vs[i]);
    out << line;
  }
  out << "  faces " << mesh.faces.size() / 3 << "\n";
  for (std::size_t f = 0; f < mesh.faces.size(); f += 3) {
    out << "  f " << mesh.faces[f] << " " << mesh.faces[f + 1] << " " << mesh.faces[f + 2] << "\n";
  }
  out << "end\n";
}

// The carrier's hangar bays, one on each side, low on the hull where its cargo inputs and tractor
// arms lie: the plating opens over the loft's sections [kBaySection, kBaySection + 2) and two
// steps around below the waterline, and a recess goes in behind the opening, its walls in a
// material that glows warm (lit from inside), so a craft drawn in is seen entering a lit hangar.
// Landing lights (glows) line the opening's upper and lower edges. The recess lies inside the
// hull's own outline, so it blocks no tractor beam that the hull did not.
constexpr int kBaySection = 9;
constexpr double kBayDepth = 9.0;

struct BayOpening {
  int firstStep;  // the first of the two steps around that open
  double side;    // +1 starboard (+x), -1 port
};
constexpr BayOpening kBayOpenings[] = {{10, 1.0}, {6, -1.0}};

bool OpensForBay(int section, int step) {
  if (section < kBaySection || section > kBaySection + 1) return false;
  for (const BayOpening& bay : kBayOpenings) {
    if (step >= bay.firstStep && step <= bay.firstStep + 1) return true;
  }
  return false;
}

// Takes the bays' faces out of a hull lofted with `around` steps and returns the model text of
// their recesses (a mesh in its glowing material) and landing lights (glows with their material).
std::string CutHangarBays(Mesh& hull, int around) {
  const int row = around + 1;
  std::vector<int> kept;
  for (std::size_t f = 0; f < hull.faces.size(); f += 3) {
    const int quad = static_cast<int>(f / 6);
    if (OpensForBay(quad / around, quad % around)) continue;
    kept.insert(kept.end(), hull.faces.begin() + static_cast<std::ptrdiff_t>(f),
                hull.faces.begin() + static_cast<std::ptrdiff_t>(f) + 3);
  }
  hull.faces = kept;

  Mesh recess;
  std::string lights =
      "material carrier-bay-glow\n  color 1 1 1\n  blend 3\n  layer base particle-glow.bmp\n"
      "end\n";
  int light = 0;
  for (const BayOpening& bay : kBayOpenings) {
    // The opening's 3 x 3 points (sections by steps), and the same pushed in by the depth.
    const int base = static_cast<int>(recess.points.size());
    for (int inner = 0; inner < 2; ++inner) {
      for (int s = 0; s <= 2; ++s) {
        for (int a = 0; a <= 2; ++a) {
          Vec p =
              hull.points[static_cast<std::size_t>((kBaySection + s) * row + bay.firstStep + a)];
          if (inner) p.x -= bay.side * kBayDepth;
          recess.points.push_back(p);
          recess.us.push_back(a * 0.5);
          recess.vs.push_back(s * 0.5 + inner);
        }
      }
    }
    const auto at = [base](int inner, int s, int a) { return base + inner * 9 + s * 3 + a; };
    // Faces towards the opening: away from a point deep inside the hull.
    const Vec deep{-bay.side * 40.0, 0, hull.points[static_cast<std::size_t>(at(0, 1, 1))].z};
    const auto quad = [&](int p, int q, int r, int t) {
      recess.Face(p, q, r, deep);
      recess.Face(p, r, t, deep);
    };
    for (int s = 0; s < 2; ++s) {
      for (int a = 0; a < 2; ++a)
        quad(at(1, s, a), at(1, s, a + 1), at(1, s + 1, a + 1), at(1, s + 1, a));
    }
    for (int i = 0; i < 2; ++i) {
      quad(at(0, 0, i), at(0, 0, i + 1), at(1, 0, i + 1), at(1, 0, i));  // fore and aft walls
      quad(at(0, 2, i), at(0, 2, i + 1), at(1, 2, i + 1), at(1, 2, i));
      quad(at(0, i, 0), at(0, i + 1, 0), at(1, i + 1, 0), at(1, i, 0));  // floor and ceiling
      quad(at(0, i, 2), at(0, i + 1, 2), at(1, i + 1, 2), at(1, i, 2));
    }
    // Landing lights on the opening's lower and upper edges, just off the plating.
    for (int edge : {0, 2}) {
      for (int s = 0; s <= 2; ++s) {
        const Vec p = recess.points[static_cast<std::size_t>(at(0, s, edge))];
        char line[240];
        std::snprintf(line, sizeof line,
                      "effect glow baylight-%d\n  position %.2f %.2f %.2f\n  size 1.2\n"
                      "  material carrier-bay-glow\n  color 1 0.8 0.5\nend\n",
                      ++light, p.x + bay.side * 0.5, p.y, p.z);
        lights += line;
      }
    }
  }
  std::ostringstream text;
  text << "material carrier-bay\n  color 0.7 0.65 0.55\n  bcolor 0.85 0.7 0.45\n  twosided 1\n"
       << "  blend 0\n  layer base carrier.bmp\nend\n";
  WriteMesh(text, "hangar-bays", "carrier-bay", recess);
  return text.str() + lights;
}

void WriteModel(const std::filesystem::path& file, const std::string& name,
                const std::vector<std::pair<std::string, Mesh>>& meshes,
                const std::vector<Helper>& helpers, const std::string& extra = "") {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  if (!out) throw std::runtime_error("cannot write " + file.string());
  out << "h3d 1\n# The " << name << " craft, nose +z\n";
  out << "material hull-" << name << "\n  color 1 1 1\n  specular 0.5 0.5 0.5 0.3\n  blend 0\n"
      << "  layer base " << name << ".bmp\nend\n";
  for (const auto& [meshName, mesh] : meshes) WriteMesh(out, meshName, "hull-" + name, mesh);
  char line[200];
  for (const Helper& h : helpers) {
    std::snprintf(line, sizeof line, "  position %.3f %.3f %.3f\n", h.position.x, h.position.y,
                  h.position.z);
    out << "helper " << h.kind << " " << h.name << "\n" << line;
    if (h.kind == "axis") {
      std::snprintf(line, sizeof line, "  direction %.3f %.3f %.3f\n", h.direction.x, h.direction.y,
                    h.direction.z);
      out << line;
    }
    if (h.kind == "sphere") out << "  radius " << h.radius << "\n";
    out << "end\n";
  }
  out << extra;
}

// Collision spheres along the hull's axis.
void AddSpheres(std::vector<Helper>& helpers, double length, double radius, int count) {
  for (int i = 0; i < count; ++i) {
    const double z = count == 1 ? 0 : (double(i) / (count - 1) - 0.5) * (length - 2 * radius);
    helpers.push_back({"sphere", "zcollision-" + std::to_string(i + 1), {0, 0, z}, {}, radius});
  }
}

// Hull plating: panels of `panel` pixels in the colour with darker seams; a stripe colour with
// a component of 0 or more paints a band of panels across the hull (markings seen from afar).
void WriteTexture(const std::filesystem::path& file, double r, double g, double b,
                  std::uint64_t seed, Vec stripe = {-1, -1, -1}, int panel = 16) {
  assets::Random random(seed);
  constexpr int kSize = 128;
  assets::Image8 image(kSize, kSize, 3);
  std::vector<double> shade(64);
  for (double& s : shade) s = random.Uniform(0.8, 1.05);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const int cell = (y / panel) * (kSize / panel) + (x / panel);
      const bool seam = x % panel == 0 || y % panel == 0;
      const bool band = stripe.x >= 0 && (y / panel) % 4 == 1;
      const double k = (seam ? 0.45 : shade[static_cast<std::size_t>(cell % 64)]) *
                       (0.96 + 0.04 * random.Uniform());
      std::uint8_t* p = image.At(x, y);
      p[0] = assets::ToByte((band ? stripe.x : r) * k);
      p[1] = assets::ToByte((band ? stripe.y : g) * k);
      p[2] = assets::ToByte((band ? stripe.z : b) * k);
    }
  }
  assets::WriteImage(file, image);
}

// An engine mount: a glow effect hidden itself ("value 0 1") carrying a flame glow whose size
// scales the engine's light.
struct EngineMount {
  std::string name;
  Vec position;
  double size;
  const char* color;
};

void AppendEngineMounts(const std::filesystem::path& file, const std::vector<EngineMount>& mounts) {
  std::ofstream out(file, std::ios::binary | std::ios::app);
  if (!out) throw std::runtime_error("cannot write " + file.string());
  out << "material engine-flame\n  color 1 1 1\n  blend 3\n  layer base flameglow.bmp\nend\n";
  char line[320];
  for (const EngineMount& m : mounts) {
    std::snprintf(line, sizeof line,
                  "effect glow %s\n  position %.2f %.2f %.2f\n  value 0 1\n  attach glow flame\n"
                  "    size %.1f\n"
                  "    material engine-flame\n    color %s\n  end\nend\n",
                  m.name.c_str(), m.position.x, m.position.y, m.position.z, m.size, m.color);
    out << line;
  }
}

struct Craft {
  std::string name;
  double length, halfWidth, halfHeight;
  double r, g, b;
  int spheres;
};

void WriteCraft(const std::filesystem::path& gfx, const Craft& c, std::uint64_t seed) {
  std::vector<std::pair<std::string, Mesh>> meshes;
  meshes.emplace_back("hull", Loft(c.length, c.halfWidth, c.halfHeight, {}, Hull));
  std::vector<Helper> helpers;
  helpers.push_back({"axis", "camera_1", {0, c.halfHeight * 0.6, c.length * 0.25}, {0, 0, 1}});
  AddSpheres(helpers, c.length, std::max(c.halfWidth, c.halfHeight), c.spheres);
  // Gun mounts just ahead of the nose, muzzles along +z.
  const double muzzle = c.length * 0.5 + 0.5;
  if (c.name == "fighter" || c.name == "raider") {
    helpers.push_back({"axis", "gun1", {c.halfWidth * 0.6, 0, muzzle}, {0, 0, 1}});
    helpers.push_back({"axis", "gun2", {-c.halfWidth * 0.6, 0, muzzle}, {0, 0, 1}});
  }
  if (c.name == "fighter") {
    helpers.push_back({"axis", "missile1", {0, -c.halfHeight - 0.5, muzzle - 2}, {0, 0, 1}});
    // The chin gun that fires with every group.
    helpers.push_back({"axis", "gun3", {0, -c.halfHeight * 0.5, muzzle}, {0, 0, 1}});
    // Three more camera mounts: high behind the canopy, over the tail looking back, and low
    // beside the hull.
    helpers.push_back({"axis", "camera_2", {0, c.halfHeight * 2.5, -c.length * 0.4}, {0, 0, 1}});
    helpers.push_back({"axis", "camera_3", {0, c.halfHeight * 1.2, -c.length * 0.5}, {0, 0, -1}});
    helpers.push_back({"axis", "camera_4", {c.halfWidth * 1.5, -c.halfHeight, 0}, {0, 0, 1}});
    // Below the belly, where the tractor beam draws cargo in before the hatch takes it: clear of
    // the collision spheres (a canister pulled into them was broken by the impacts).
    const double clear = std::max(c.halfWidth, c.halfHeight) + 2.5;
    helpers.push_back({"point", "input1", {0, -clear, -c.length * 0.1}, {}});
    // Low beside the hull on either side: what the beam holds above the craft is drawn past one
    // of these, round the hull rather than into it, on its way to the input.
    for (const double side : {1.0, -1.0}) {
      helpers.push_back({"point",
                         side > 0 ? "scoop1" : "scoop2",
                         {side * clear, -clear * 0.5, -c.length * 0.1},
                         {}});
    }
    // The tractor emitters' mounts under and over the nose (a beam reaches out only from a
    // mounted device, and the hull hides from each what lies on the other side).
    helpers.push_back({"axis", "tractor1", {0, -c.halfHeight, muzzle - 3}, {0, -1, 0}});
    helpers.push_back({"axis", "tractor2", {0, c.halfHeight, muzzle - 3}, {0, 1, 0}});
    // Engine nozzles either side of the main engine: the craft's flares.
    for (int side : {1, 2}) {
      const double x = side == 1 ? 1.2 : -1.2;
      helpers.push_back({"point", "nozzle" + std::to_string(side), {x, 0, -c.length / 2}, {}});
    }
  }
  // The point-defence gun, and the drone's nose gun (armed by the escort drone's configuration).
  if (c.name == "pointdefense" || c.name == "drone") {
    helpers.push_back({"axis", "gun1", {0, 0, muzzle}, {0, 0, 1}});
  }
  if (c.name == "carrier") {
    // A gun turret on the back, turning about its vertical axis.
    const Vec base{0, c.halfHeight * 0.9, c.length * 0.15};
    meshes.emplace_back("turret1",
                        Loft(
                            14, 4, 3, {base.x, base.y + 3, base.z},
                            [](double t) { return std::pow(std::sin(kPi * t), 0.3); }, 6, 8));
    helpers.push_back({"axis", "turret1-axis", base, {0, 1, 0}});
    // The turret's beam emitter goes with the turret part.
    helpers.push_back({"axis", "turret1-sub-1", {base.x, base.y + 3, base.z + 7.5}, {0, 0, 1}});
    helpers.push_back({"axis", "pd1", {0, -c.halfHeight * 0.9, -c.length * 0.1}, {0, -1, 0}});
    helpers.push_back({"point", "scoop1", {c.halfWidth * 1.5, 0, c.length * 0.3}, {}});
    helpers.push_back({"point", "scoop2", {-c.halfWidth * 1.5, 0, c.length * 0.3}, {}});
    // The cargo inputs (a craft keeps four) lie in the open beside the hangar, two on each side,
    // within the reach of that side's tractor arm: the hull hides each side from the other arm.
    for (int i = 1; i <= 4; ++i) {
      const double side = i <= 2 ? 1.0 : -1.0;
      const double along = i % 2 ? -5.0 : 5.0;
      helpers.push_back({"point",
                         "input" + std::to_string(i),
                         {side * c.halfWidth * 1.5, -c.halfHeight * 0.95, c.length * 0.2 + along},
                         {}});
    }
    helpers.push_back({"axis", "camera_2 x=0", {0, c.halfHeight, -c.length * 0.45}, {0, 0, -1}});
    helpers.push_back(
        {"axis", "ta1", {c.halfWidth * 0.6, -c.halfHeight * 0.95, c.length * 0.2}, {0, -1, 0}});
    helpers.push_back(
        {"axis", "ta2", {-c.halfWidth * 0.6, -c.halfHeight * 0.95, c.length * 0.2}, {0, -1, 0}});
    // Three engine nozzles at the stern: the craft's flares.
    const double stern = -c.length / 2 + 6;
    helpers.push_back({"point", "nozzle1", {0, 2, stern - 2}, {}});
    helpers.push_back({"point", "nozzle2", {5, -1, stern}, {}});
    helpers.push_back({"point", "nozzle3", {-5, -1, stern}, {}});
  }
  // The glow of the fighter's tractor emitter under the nose (the one over it shows none: seen
  // from the chase camera it would stand over the craft); the carrier's hangar bays.
  std::string extra;
  if (c.name == "fighter") {
    extra =
        "material fighter-tractor-glow\n  color 1 1 1\n  blend 3\n  layer base "
        "particle-glow.bmp\nend\neffect glow tractor\n  position 0 " +
        std::to_string(-c.halfHeight) + " " + std::to_string(muzzle - 3) +
        "\n  size 1.5\n  material fighter-tractor-glow\n  color 0.5 0.9 1\nend\n";
  }
  if (c.name == "carrier") extra = CutHangarBays(meshes.front().second, kLoftAround);
  WriteModel(gfx / (c.name + ".h3d"), c.name, meshes, helpers, extra);
  // The fighter's main engine at its tail and its retro engine at the nose; the raider's and
  // the drone's one engine at the tail.
  const double tailZ = -c.length / 2;
  if (c.name == "fighter") {
    AppendEngineMounts(gfx / (c.name + ".h3d"),
                       {{"engine1", {0, 0.0, tailZ - 0.4}, 5.0, "1 0.7 0.4"},
                        {"engine2", {0, 0.8, -tailZ - 1.0}, 2.0, "0.6 0.8 1"}});
  } else if (c.name == "raider" || c.name == "drone") {
    AppendEngineMounts(gfx / (c.name + ".h3d"),
                       {{"engine1", {0, 0.0, tailZ - 0.3}, c.halfWidth * 0.7, "1 0.55 0.35"}});
  }
  WriteTexture(gfx / (c.name + ".bmp"), c.r, c.g, c.b, seed);
}

// A lofted part of a designed hull: bluntness 0 is the tapering hull profile, above 0 a
// symmetric sin^bluntness profile (small values: a flat-ended cylinder or disc).
struct HullPart {
  std::string mesh;
  double length, halfWidth, halfHeight;
  Vec offset;
  double bluntness = 0;
};

// A craft built from several lofted parts, with its own helpers and engine mounts.
struct Design {
  std::string name;
  std::vector<HullPart> parts;
  std::vector<Helper> helpers;
  std::vector<EngineMount> engines;
  double collisionLength, collisionRadius;
  int spheres;
  double r, g, b;
  Vec stripe;
  int panel;
};

void WriteDesign(const std::filesystem::path& gfx, const Design& d, std::uint64_t seed) {
  std::vector<std::pair<std::string, Mesh>> meshes;
  for (const HullPart& part : d.parts) {
    const double blunt = part.bluntness;
    const auto profile = [blunt](double t) {
      return blunt <= 0 ? Hull(t) : std::pow(std::sin(kPi * t), blunt);
    };
    meshes.emplace_back(part.mesh,
                        Loft(part.length, part.halfWidth, part.halfHeight, part.offset, profile));
  }
  std::vector<Helper> helpers = d.helpers;
  AddSpheres(helpers, d.collisionLength, d.collisionRadius, d.spheres);
  const std::filesystem::path model = gfx / (d.name + ".h3d");
  WriteModel(model, d.name, meshes, helpers);
  AppendEngineMounts(model, d.engines);
  WriteTexture(gfx / (d.name + ".bmp"), d.r, d.g, d.b, seed, d.stripe, d.panel);
}

Helper Axis(const std::string& name, Vec position, Vec direction = {0, 0, 1}) {
  return {"axis", name, position, direction};
}
Helper Point(const std::string& name, Vec position) { return {"point", name, position, {}}; }

// The heavy fighter: a broad hull between two engine pods on a flat wing, four guns and a
// missile rack; olive with yellow bands.
Design HeavyFighter() {
  return {
      "heavyfighter",
      {{"hull", 22, 5, 2.4, {}},
       {"pod-left", 14, 1.8, 1.8, {-6.5, -0.5, -3}, 0.3},
       {"pod-right", 14, 1.8, 1.8, {6.5, -0.5, -3}, 0.3},
       {"wing", 8, 9, 0.35, {0, -0.3, -3}, 0.5}},
      {Axis("camera_1", {0, 1.6, 5}), Axis("camera_2", {0, 5, -9}),
       Axis("camera_3", {0, 2.5, -11}, {0, 0, -1}), Axis("gun1", {3, 0, 11.5}),
       Axis("gun2", {-3, 0, 11.5}), Axis("gun3", {6.5, -0.5, 4.5}), Axis("gun4", {-6.5, -0.5, 4.5}),
       Axis("missile1", {0, -2.9, 8}), Point("input1", {0, -2.8, -2}),
       Point("nozzle1", {6.5, -0.5, -10.2}), Point("nozzle2", {-6.5, -0.5, -10.2})},
      {{"engine1", {6.5, -0.5, -10.4}, 4, "1 0.6 0.3"},
       {"engine2", {-6.5, -0.5, -10.4}, 4, "1 0.6 0.3"}},
      22,
      7,
      2,
      0.45,
      0.55,
      0.45,
      {0.85, 0.75, 0.2},
      16};
}

// The bomber: a wide flat wedge with a tall tail fin and a raised canopy, two torpedo tubes
// under the wings; slate blue with white bands on large panels.
Design Bomber() {
  return {"bomber",
          {{"hull", 30, 9, 3, {}},
           {"fin", 12, 0.4, 5, {0, 4, -8}, 0.5},
           {"canopy", 8, 2, 2, {0, 2.5, 6}, 0.5}},
          {Axis("camera_1", {0, 4, 8}), Axis("camera_2", {0, 9, -16}),
           Axis("camera_3", {0, 3, -16}, {0, 0, -1}), Axis("gun1", {0, -1, 15.5}),
           Axis("torp1", {4, -3, 8}), Axis("torp2", {-4, -3, 8}), Point("input1", {0, -3.2, 0}),
           Point("nozzle1", {3, 0, -15}), Point("nozzle2", {-3, 0, -15})},
          {{"engine1", {3, 0, -15.3}, 5, "0.5 0.7 1"}, {"engine2", {-3, 0, -15.3}, 5, "0.5 0.7 1"}},
          30,
          9,
          3,
          0.4,
          0.45,
          0.6,
          {0.9, 0.9, 0.95},
          32};
}

// The freighter: a long round-ended spine with four cargo containers clamped along it and the
// bridge high at the bow; rust with grey bands.
Design Freighter() {
  return {"freighter",
          {{"spine", 90, 10, 10, {}, 0.2},
           {"bridge", 14, 7, 5, {0, 11, 36}, 0.4},
           {"container-1", 50, 6, 6, {15, 8, -5}, 0.1},
           {"container-2", 50, 6, 6, {-15, 8, -5}, 0.1},
           {"container-3", 50, 6, 6, {15, -8, -5}, 0.1},
           {"container-4", 50, 6, 6, {-15, -8, -5}, 0.1}},
          {Axis("camera_1", {0, 17, 42}), Axis("camera_2", {0, 20, -50}, {0, 0, -1}),
           Axis("pd1", {0, -11, 20}, {0, -1, 0}), Point("input1", {0, -11, 0}),
           Point("nozzle1", {0, 0, -46})},
          {{"engine1", {6, 0, -46}, 10, "1 0.8 0.5"}, {"engine2", {-6, 0, -46}, 10, "1 0.8 0.5"}},
          90,
          22,
          4,
          0.7,
          0.55,
          0.3,
          {0.3, 0.3, 0.32},
          32};
}

// The station: a round hub through a wide flat disc, with spires fore and aft ending in
// attitude thrusters, two point-defence mounts and beacon lights on the disc's rim; grey with
// red bands.
Design Station() {
  return {
      "station",
      {{"hub", 160, 45, 45, {}, 0.35},
       {"disc", 16, 220, 220, {}, 0.08},
       {"spire-fore", 80, 8, 8, {0, 0, 110}, 0.3},
       {"spire-aft", 80, 8, 8, {0, 0, -110}, 0.3}},
      {Axis("camera_1", {0, 60, 0}), Axis("camera_2", {0, 260, -320}, {0, -0.6, 0.8}),
       Axis("pd1", {0, 50, 40}, {0, 1, 0}), Axis("pd2", {0, -50, -40}, {0, -1, 0}),
       Point("input1", {0, -50, 60}), Point("input2", {0, 50, 60}), Point("light1", {222, 0, 0}),
       Point("light2", {-222, 0, 0}), Point("light3", {0, 222, 0}), Point("light4", {0, -222, 0})},
      {{"engine1", {0, 0, 151}, 12, "0.6 0.8 1"}, {"engine2", {0, 0, -151}, 12, "0.6 0.8 1"}},
      0,
      230,
      1,
      0.6,
      0.62,
      0.66,
      {0.8, 0.3, 0.2},
      32};
}

// The marauder, a raider variant: a short dark hull with two forward-swept prongs carrying
// its guns and a spine fin; black with red bands.
Design Marauder() {
  return {
      "marauder",
      {{"hull", 18, 5, 2.2, {}},
       {"prong-left", 14, 1.2, 1.5, {-4.5, 0, 7}, 0.4},
       {"prong-right", 14, 1.2, 1.5, {4.5, 0, 7}, 0.4},
       {"fin", 10, 0.3, 3, {0, 2.5, -4}, 0.5}},
      {Axis("camera_1", {0, 1.4, 4}), Axis("camera_2", {0, 5, -8}), Axis("gun1", {4.5, 0, 14.5}),
       Axis("gun2", {-4.5, 0, 14.5}), Axis("gun3", {0, -1.5, 9.5}), Point("nozzle1", {0, 0, -9.2})},
      {{"engine1", {0, 0, -9.4}, 4, "1 0.35 0.2"}},
      24,
      6,
      2,
      0.25,
      0.22,
      0.22,
      {0.8, 0.15, 0.1},
      16};
}

// A straight tube of the radius along +z from z0 to z1.
Mesh Tube(double radius, double z0, double z1, int around = 10) {
  return Loft(
      z1 - z0, radius, radius, {0, 0, (z0 + z1) / 2}, [](double) { return 1.0; }, 1, around);
}

void WriteTractorArm(const std::filesystem::path& gfx) {
  std::vector<std::pair<std::string, Mesh>> meshes;
  meshes.emplace_back("arm", Loft(7, 1.6, 1.6, {0, 0, 0.5}, Hull, 6, 8));
  // The emitter's glow, a soft additive sprite: the beam leaves from this node.
  const std::string tip =
      "material tractor-glow\n  color 1 1 1\n  blend 3\n  layer base particle-glow.bmp\nend\n"
      "effect glow tractor\n  position 0 0 4.2\n  size 3\n  material tractor-glow\n"
      "  color 0.5 0.9 1\nend\n";
  WriteModel(gfx / "tractorarm.h3d", "tractorarm", meshes, {}, tip);
  WriteTexture(gfx / "tractorarm.bmp", 0.65, 0.65, 0.5, 7001);
}

void WriteLightBeam(const std::filesystem::path& gfx) {
  std::ofstream out(gfx / "lightbeam.h3d", std::ios::binary);
  if (!out) throw std::runtime_error("cannot write lightbeam.h3d");
  out << "h3d 1\n# The tractor beam, 100 long along +z\n"
      << "material lightbeam-glow\n  color 0.4 0.8 1\n  blend 3\n  twosided 1\nend\n";
  WriteMesh(out, "beam", "lightbeam-glow", Tube(1.0, 0, 100));
  // Its light's cones as slim as the tube (the renderer's default cones, as wide as they are
  // long, flooded a camera near the beam with its glow).
  out << "light beam lightbeam\n  color 0.5 0.9 1\n  color2 0.1 0.3 0.6\n  fade 0.8 0\n"
      << "  direction 0 0 1\n  range 100\n  cone 0.02 0.05\nend\n";
}

void WriteCanister(const std::filesystem::path& gfx) {
  std::vector<std::pair<std::string, Mesh>> meshes;
  meshes.emplace_back(
      "pod", Loft(4, 1.5, 1.5, {}, [](double t) { return std::pow(std::sin(kPi * t), 0.25); }));
  std::vector<Helper> helpers;
  AddSpheres(helpers, 4, 1.5, 1);
  WriteModel(gfx / "canister.h3d", "canister", meshes, helpers);
  WriteTexture(gfx / "canister.bmp", 0.85, 0.6, 0.2, 7002);
  // Its cargo picture: the pod on its side, orange bands on grey, in a frame.
  constexpr int kSize = 48;
  assets::Image8 icon(kSize, kSize, 4);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      std::uint8_t* p = icon.At(x, y);
      const bool frame = x < 2 || y < 2 || x >= kSize - 2 || y >= kSize - 2;
      const double dx = (x - 23.5) / 18.0, dy = (y - 23.5) / 10.0;
      const bool pod = dx * dx * dx * dx + dy * dy * dy * dy < 1.0;
      const bool band = pod && (x / 6) % 2 == 0;
      p[0] = frame ? 150 : band ? 220 : pod ? 140 : 20;
      p[1] = frame ? 200 : band ? 150 : pod ? 140 : 30;
      p[2] = frame ? 255 : band ? 50 : pod ? 150 : 60;
      p[3] = frame || pod ? 255 : 140;
    }
  }
  assets::WriteImage(gfx / "canister-icon.bmp", icon);
}

}  // namespace

int main(int argc, char** argv) {
  return assets::RunGenerator(argc, argv, 1, "GAME_DIR", [](char** args) {
    const std::filesystem::path gfx = std::filesystem::path(args[1]) / "gfx";
    const Craft crafts[] = {
        {"fighter", 16, 5, 2, 0.75, 0.8, 0.85, 2},   {"raider", 20, 7, 2.5, 0.7, 0.35, 0.25, 2},
        {"carrier", 240, 30, 20, 0.55, 0.6, 0.7, 5}, {"pointdefense", 6, 2, 2, 0.5, 0.5, 0.5, 1},
        {"drone", 8, 3, 1.5, 0.6, 0.7, 0.4, 1},
    };
    std::uint64_t seed = 5150;
    for (const Craft& c : crafts) WriteCraft(gfx, c, seed++);
    for (const Design& d : {HeavyFighter(), Bomber(), Freighter(), Station(), Marauder()}) {
      WriteDesign(gfx, d, seed++);
    }
    WriteTractorArm(gfx);
    WriteLightBeam(gfx);
    WriteCanister(gfx);
  });
}
