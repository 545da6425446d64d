// The sky box: six square face images seen from the cube's centre, and the ".h3d" model of a
// cube of inward faces that shows them.
#pragma once

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace assets {

struct Vec3 {
  double x = 0, y = 0, z = 0;
  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
  double Dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
  Vec3 Cross(const Vec3& o) const {
    return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
  }
  double Length() const { return std::sqrt(Dot(*this)); }
  Vec3 Normalized() const { return *this * (1.0 / Length()); }
};

// A face of the cube in the world frame (+x right, +y up, +z forward): its outward normal and
// the directions of the image's x and y axes as seen from the centre.
struct CubeFace {
  const char* suffix;
  Vec3 normal, right, down;
};

// In the order +x, -x, +y, -y, +z, -z.
extern const std::array<CubeFace, 6> kCubeFaces;

// Float RGB pixels of one face, rows top to bottom.
struct FaceImage {
  int size = 0;
  std::vector<float> rgb;
  explicit FaceImage(int n) : size(n), rgb(size_t(n) * n * 3, 0.0f) {}
  float* At(int x, int y) { return &rgb[(size_t(y) * size + x) * 3]; }
  const float* At(int x, int y) const { return &rgb[(size_t(y) * size + x) * 3]; }
};
using CubeImages = std::array<FaceImage, 6>;
CubeImages MakeCubeImages(int size);

// The direction (not normalised) through texel (x, y) of a face `size` texels wide. The first
// and last texels of a row lie exactly on the cube's edges, so neighbouring faces share them and
// the sky has no seams.
Vec3 TexelDirection(const CubeFace& face, int size, double x, double y);

// The texel coordinates at which a direction crosses a face's plane (they may lie outside the
// face); false when the direction points away from the face.
bool DirectionToTexel(const CubeFace& face, int size, const Vec3& direction, double& x, double& y);

// Writes the faces as GFX/NAME-SUFFIX.bmp (24-bit; values tone-mapped and dithered) and
// GFX/NAME.h3d, a cube of half-size `halfSize` whose faces look inwards, each with its own
// unlit material showing its image.
// With glow faces each material also gets a glow layer, GFX/NAME-SUFFIX-glow.bmp: what of the
// sky blooms (its brightest stars).
void WriteSkyBox(const std::filesystem::path& gfx, const std::string& name, const CubeImages& faces,
                 double halfSize, uint64_t ditherSeed, const CubeImages* glow = nullptr);

}  // namespace assets
