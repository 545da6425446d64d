// Writing ".h3d" models: meshes of points, texture coordinates and faces in the text form, and
// spheres whose surface a function gives.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace assets {

inline constexpr double kPi = 3.14159265358979323846;

struct Vec {
  double x = 0, y = 0, z = 0;
};

inline Vec Sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec Cross(Vec a, Vec b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// One mesh of the points and faces, in the ".h3d" text form.
void WriteMesh(std::ofstream& out, const char* name, const char* material,
               const std::vector<Vec>& points, const std::vector<double>& us,
               const std::vector<double>& vs, const std::vector<int>& faces);

// A sphere of rings x segments whose point at each unit direction the function gives;
// outward faces.
void SphereMesh(int rings, int segments, const std::function<Vec(Vec)>& point,
                std::vector<Vec>& points, std::vector<double>& us, std::vector<double>& vs,
                std::vector<int>& faces);

// A new model file with its header and a title comment; throws when it cannot be written.
std::ofstream OpenModel(const std::filesystem::path& file, const char* title);

}  // namespace assets
