/*
 * Builds sphere-like meshes and writes them as ".h3d" text. OpenModel starts the file, SphereMesh
 * fills the point, coordinate and face vectors, and WriteMesh appends them to the open stream as
 * one mesh block. Faces are flat triples of indices into the points.
 */
#include "tools/model_writer.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace assets {

void WriteMesh(std::ofstream& out, const char* name, const char* material,
               const std::vector<Vec>& points, const std::vector<double>& us,
               const std::vector<double>& vs, const std::vector<int>& faces) {
  out << "mesh " << name << "\n  material " << material << "\n  format p t\n  vertices "
      << points.size() << "\n";
  char line[160];
  for (std::size_t i = 0; i < points.size(); ++i) {
    // us and vs are read by the point's index, so both need at least as many entries as points.
    std::snprintf(line, sizeof line, "  v %.4f %.4f %.4f %.4f %.4f\n", points[i].x, points[i].y,
                  points[i].z, us[i], vs[i]);
    out << line;
  }
  out << "  faces " << faces.size() / 3 << "\n";
  for (std::size_t f = 0; f < faces.size(); f += 3) {
    out << "  f " << faces[f] << " " << faces[f + 1] << " " << faces[f + 2] << "\n";
  }
  out << "end\n";
}

void SphereMesh(int rings, int segments, const std::function<Vec(Vec)>& point,
                std::vector<Vec>& points, std::vector<double>& us, std::vector<double>& vs,
                std::vector<int>& faces) {
  for (int r = 0; r <= rings; ++r) {
    const double theta = kPi * r / rings;
    // Both loops include their end, so the seam's points are doubled with u = 0 and u = 1; 4 rings
    // of 6 segments give 5 * 7 = 35 points.
    for (int s = 0; s <= segments; ++s) {
      const double phi = 2 * kPi * s / segments;
      const Vec d{std::sin(theta) * std::cos(phi), std::cos(theta),
                  std::sin(theta) * std::sin(phi)};
      points.push_back(point(d));
      us.push_back(static_cast<double>(s) / segments);
      vs.push_back(static_cast<double>(r) / rings);
    }
  }
  // Indices count from zero, so the output vectors must arrive empty.
  const auto index = [segments](int r, int s) { return r * (segments + 1) + s; };
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const int a = index(r, s), b = index(r, s + 1), c = index(r + 1, s + 1), d = index(r + 1, s);
      for (const auto& tri : {std::vector<int>{a, b, c}, std::vector<int>{a, c, d}}) {
        const Vec pa = points[tri[0]], pb = points[tri[1]], pc = points[tri[2]];
        const Vec n = Cross(Sub(pb, pa), Sub(pc, pa));
        // At a pole a whole ring shares one position, so one triangle of each quad there has no
        // area and is dropped.
        if (Dot(n, n) < 1e-12) continue;
        const Vec centre{(pa.x + pb.x + pc.x) / 3, (pa.y + pb.y + pc.y) / 3,
                         (pa.z + pb.z + pc.z) / 3};
        // The origin must lie inside the surface for this test; an inward triangle is turned by
        // swapping its last two corners.
        const bool outward = Dot(n, centre) > 0;
        faces.insert(faces.end(), {tri[0], outward ? tri[1] : tri[2], outward ? tri[2] : tri[1]});
      }
    }
  }
}

std::ofstream OpenModel(const std::filesystem::path& file, const char* title) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  if (!out) throw std::runtime_error("cannot write " + file.string());
  out << "h3d 1\n# " << title << "\n";
  return out;
}

}  // namespace assets
