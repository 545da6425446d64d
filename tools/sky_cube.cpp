#include "tools/sky_cube.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "tools/asset_random.h"
#include "tools/image_file.h"

namespace assets {

const std::array<CubeFace, 6> kCubeFaces = {{
    {"px", {1, 0, 0}, {0, 0, -1}, {0, -1, 0}},
    {"nx", {-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {"py", {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    {"ny", {0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {"pz", {0, 0, 1}, {1, 0, 0}, {0, -1, 0}},
    {"nz", {0, 0, -1}, {-1, 0, 0}, {0, -1, 0}},
}};

CubeImages MakeCubeImages(int size) {
  return {FaceImage(size), FaceImage(size), FaceImage(size),
          FaceImage(size), FaceImage(size), FaceImage(size)};
}

Vec3 TexelDirection(const CubeFace& face, int size, double x, double y) {
  const double s = 2.0 * x / (size - 1) - 1.0;
  const double t = 2.0 * y / (size - 1) - 1.0;
  return face.normal + face.right * s + face.down * t;
}

bool DirectionToTexel(const CubeFace& face, int size, const Vec3& direction, double& x, double& y) {
  const double k = direction.Dot(face.normal);
  if (k <= 1e-9) return false;
  const Vec3 p = direction * (1.0 / k);
  x = (p.Dot(face.right) + 1.0) * 0.5 * (size - 1);
  y = (p.Dot(face.down) + 1.0) * 0.5 * (size - 1);
  return true;
}

namespace {

// The face image as a 24-bit picture: a soft shoulder keeps bright star cores from clipping
// hard, and a little noise keeps the dark gradients free of bands.
void WriteFaceImage(const std::filesystem::path& file, const FaceImage& face, Random& random) {
  Image8 image(face.size, face.size, 3);
  for (int y = 0; y < face.size; ++y) {
    for (int x = 0; x < face.size; ++x) {
      const float* v = face.At(x, y);
      uint8_t* out = image.At(x, y);
      for (int c = 0; c < 3; ++c) {
        const double mapped = 1.0 - std::exp(-double(v[c]));
        out[c] = ToByte(mapped, random.Uniform() - 0.5);
      }
    }
  }
  WriteImage(file, image);
}

// One vertex line: position, normal, texture coordinates.
std::string VertexLine(const Vec3& p, const Vec3& n, double u, double v) {
  char line[200];
  std::snprintf(line, sizeof line, "  v %.6g %.6g %.6g  %.6g %.6g %.6g  %.9g %.9g\n", p.x, p.y, p.z,
                n.x, n.y, n.z, u, v);
  return line;
}

}  // namespace

void WriteSkyBox(const std::filesystem::path& gfx, const std::string& name, const CubeImages& faces,
                 double halfSize, uint64_t ditherSeed, const CubeImages* glow) {
  Random random(ditherSeed);
  Random glowDither(ditherSeed + 1);
  std::string model = "h3d 1\n# " + name + ": sky box made by tools/make_sky.cpp\n";
  for (size_t i = 0; i < kCubeFaces.size(); ++i) {
    const CubeFace& face = kCubeFaces[i];
    const int size = faces[i].size;
    const std::string part = name + "-" + face.suffix;
    WriteFaceImage(gfx / (part + ".bmp"), faces[i], random);

    // Unlit: the lit colour is texture x (colour x lighting + bcolor) = texture.
    model += "material " + part + "\n  color 0 0 0\n  bcolor 1 1 1\n  blend 0\n  twosided 1\n";
    model += "  layer base " + part + ".bmp\n";
    if (glow) {
      WriteFaceImage(gfx / (part + "-glow.bmp"), (*glow)[i], glowDither);
      model += "  layer glow " + part + "-glow.bmp 0 1\n";
    }
    model += "end\n";
    model += "mesh " + part + "\n  material " + part + "\n  switch 1\n  format p n t\n";
    model += "  vertices 4\n";
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Vec3 p[4];
    for (int k = 0; k < 4; ++k) {
      const double s = corners[k][0], t = corners[k][1];
      p[k] = face.normal + face.right * (2 * s - 1) + face.down * (2 * t - 1);
      p[k] = p[k] * halfSize;
      // Texel centres: the corner texels were computed exactly on the cube's corners.
      const double u = (0.5 + s * (size - 1)) / size, v = (0.5 + t * (size - 1)) / size;
      model += VertexLine(p[k], face.normal * -1.0, u, v);
    }
    // Front faces are those whose normal (b - a) x (c - a) points at the viewer: the centre.
    const bool inward = (p[1] - p[0]).Cross(p[2] - p[0]).Dot(face.normal) < 0;
    model += inward ? "  faces 2\n  f 0 1 2\n  f 0 2 3\nend\n"
                    : "  faces 2\n  f 0 2 1\n  f 0 3 2\nend\n";
  }
  std::ofstream out(gfx / (name + ".h3d"), std::ios::binary);
  out << model;
  if (!out) throw std::runtime_error("cannot write " + name + ".h3d");
}

}  // namespace assets
