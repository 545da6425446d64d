// The generated sky boxes: models the renderer can show from inside, textures that meet
// without seams, and skies dark enough for the console's text yet not black.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/game_files.h"

namespace {

struct V3 {
  double x, y, z;
  V3 operator-(const V3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  V3 Cross(const V3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
  double Dot(const V3& o) const { return x * o.x + y * o.y + z * o.z; }
};

struct Mesh {
  std::string material;
  std::vector<V3> positions;
  std::vector<std::pair<double, double>> uvs;
  std::vector<std::array<int, 3>> faces;
};

struct Model {
  std::map<std::string, std::string> baseTextures;  // material name -> file
  std::map<std::string, std::string> glowTextures;  // material name -> file
  std::vector<Mesh> meshes;
};

// Reads the parts of a generated ".h3d" file the checks need; fails the test on anything
// the file format does not allow.
Model ReadModel(const std::string& name) {
  std::istringstream in(gamefiles::ReadText(gamefiles::GameDir() / "gfx" / (name + ".h3d")));
  Model model;
  std::string line, material;
  std::getline(in, line);
  EXPECT_EQ(line, "h3d 1");
  Mesh* mesh = nullptr;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string word;
    if (!(words >> word) || word[0] == '#') continue;
    if (word == "material" && !mesh) {
      std::getline(words >> std::ws, material);
      model.baseTextures[material];
    } else if (word == "layer") {
      std::string layer, file;
      words >> layer >> file;
      if (layer == "base") model.baseTextures[material] = file;
      if (layer == "glow") model.glowTextures[material] = file;
    } else if (word == "mesh") {
      mesh = &model.meshes.emplace_back();
    } else if (word == "material") {
      std::getline(words >> std::ws, mesh->material);
      EXPECT_TRUE(model.baseTextures.count(mesh->material)) << "undefined " << mesh->material;
    } else if (word == "format") {
      std::string rest;
      std::getline(words >> std::ws, rest);
      EXPECT_EQ(rest, "p n t");
    } else if (word == "v") {
      V3 p, n;
      double u, v;
      words >> p.x >> p.y >> p.z >> n.x >> n.y >> n.z >> u >> v;
      mesh->positions.push_back(p);
      mesh->uvs.emplace_back(u, v);
    } else if (word == "f") {
      std::array<int, 3> f;
      words >> f[0] >> f[1] >> f[2];
      mesh->faces.push_back(f);
    } else if (word == "vertices" || word == "faces") {
      size_t count;
      words >> count;
      EXPECT_GT(count, 0u);
    } else if (word == "end") {
      mesh = nullptr;
    }
  }
  return model;
}

// The glow layers hold the brightest stars only: a few bright points on black.
TEST(SkyGlow, EachFaceGlowsWithItsBrightestStarsOnly) {
  for (const char* name : {"starbox", "nebula-fomalhaut"}) {
    const Model model = ReadModel(name);
    ASSERT_EQ(model.glowTextures.size(), 6u) << name;
    int bright = 0, dark = 0, total = 0;
    for (const auto& [material, file] : model.glowTextures) {
      const auto image = gamefiles::LoadImage(gamefiles::GameDir() / "gfx" / file);
      ASSERT_FALSE(image.rgba.empty()) << file;
      for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
          const uint8_t* p = image.At(x, y);
          const int high = std::max({p[0], p[1], p[2]});
          bright += high > 128;
          dark += high < 8;
          ++total;
        }
      }
    }
    EXPECT_GT(bright, 3) << name;
    EXPECT_GT(dark, total * 95 / 100) << name;
  }
}

struct SkyCase {
  const char* name;
  int textureSize;
  double minMean, maxMean;  // mean brightness of the faces, 0..255
};
void PrintTo(const SkyCase& c, std::ostream* out) { *out << c.name; }

class Sky : public testing::TestWithParam<SkyCase> {};

TEST_P(Sky, IsACubeOfInwardFacesWithItsTextures) {
  const SkyCase& c = GetParam();
  const Model model = ReadModel(c.name);
  ASSERT_EQ(model.meshes.size(), 6u);
  int facesSeen = 0;
  for (const Mesh& mesh : model.meshes) {
    for (const auto& f : mesh.faces) {
      for (int i : f) ASSERT_TRUE(i >= 0 && i < int(mesh.positions.size()));
      const V3 a = mesh.positions[f[0]], b = mesh.positions[f[1]], cc = mesh.positions[f[2]];
      const V3 centroid{(a.x + b.x + cc.x) / 3, (a.y + b.y + cc.y) / 3, (a.z + b.z + cc.z) / 3};
      // Front faces have the normal (b - a) x (c - a) towards the viewer in the middle.
      EXPECT_LT((b - a).Cross(cc - a).Dot(centroid), 0) << mesh.material;
      ++facesSeen;
    }
    for (const auto& [u, v] : mesh.uvs) {
      EXPECT_TRUE(u > 0 && u < 1 && v > 0 && v < 1) << mesh.material;
    }
    const std::string texture = model.baseTextures.at(mesh.material);
    const auto image = gamefiles::LoadImage(gamefiles::GameDir() / "gfx" / texture);
    EXPECT_EQ(image.width, c.textureSize) << texture;
    EXPECT_EQ(image.height, c.textureSize) << texture;
  }
  EXPECT_EQ(facesSeen, 12);
}

TEST_P(Sky, FacesMeetWithoutSeamsAndKeepTextReadable) {
  const SkyCase& c = GetParam();
  std::map<std::string, gamefiles::Image> faces;
  double sum = 0;
  for (const char* suffix : {"px", "nx", "py", "ny", "pz", "nz"}) {
    auto& image = faces[suffix] = gamefiles::LoadImage(
        gamefiles::GameDir() / "gfx" / (std::string(c.name) + "-" + suffix + ".bmp"));
    ASSERT_EQ(image.width, c.textureSize);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
      sum += (image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2]) / 3.0;
    }
  }
  const double mean = sum / (6.0 * c.textureSize * c.textureSize);
  EXPECT_GT(mean, c.minMean);
  EXPECT_LT(mean, c.maxMean);

  // Around the horizon each face's right column is the next face's left column, and the top
  // face's bottom row is the front face's top row: the same texels up to the dithering and the
  // rounding of stars right on the edge (a turned or mirrored face differs by several levels).
  const int last = c.textureSize - 1;
  const auto expectSame = [&](const char* a, int ax, int ay, const char* b, int bx, int by, int dx,
                              int dy) {
    double difference = 0;
    for (int i = 0; i < c.textureSize; ++i) {
      const uint8_t* p = faces[a].At(ax + dx * i, ay + dy * i);
      const uint8_t* q = faces[b].At(bx + dx * i, by + dy * i);
      for (int k = 0; k < 3; ++k) difference += std::abs(p[k] - q[k]);
    }
    EXPECT_LT(difference / (3 * c.textureSize), 1.0) << a << " against " << b;
  };
  expectSame("pz", last, 0, "px", 0, 0, 0, 1);
  expectSame("px", last, 0, "nz", 0, 0, 0, 1);
  expectSame("nz", last, 0, "nx", 0, 0, 0, 1);
  expectSame("nx", last, 0, "pz", 0, 0, 0, 1);
  expectSame("py", 0, last, "pz", 0, 0, 1, 0);
}

INSTANTIATE_TEST_SUITE_P(Skies, Sky,
                         testing::Values(SkyCase{"starbox", 1024, 2.0, 25.0},
                                         SkyCase{"nebula-fomalhaut", 512, 10.0, 60.0}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
