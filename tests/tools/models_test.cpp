// The generated models read back by the game's own model parser: every texture a material names
// is in the game folder, and every glow the renderer draws has a material (a glow without one
// shows as a flat square); mounts carrying an attached glow are hidden themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/render/h3d_parser.h"
#include "tests/tools/game_files.h"

namespace {

namespace h3d = plat::render::h3d;

TEST(GeneratedModels, TexturesExistAndDrawnGlowsHaveAMaterial) {
  const std::filesystem::path gfx = gamefiles::GameDir() / "gfx";
  int models = 0;
  for (const auto& entry : std::filesystem::directory_iterator(gfx)) {
    if (entry.path().extension() != ".h3d") continue;
    ++models;
    const std::string name = entry.path().filename().string();
    h3d::ModelDef model;
    h3d::ParseError error;
    ASSERT_TRUE(h3d::Parse(gamefiles::ReadText(entry.path()), model, error))
        << name << ":" << error.line << ": " << error.message;
    for (const h3d::MaterialDef& material : model.materials) {
      for (const h3d::LayerDef& layer : material.layers) {
        if (layer.file.empty()) continue;
        EXPECT_TRUE(std::filesystem::exists(gfx / layer.file))
            << name << ": material " << material.name << " names " << layer.file;
      }
    }
    for (const h3d::EffectDef& effect : model.effects) {
      const bool drawn = effect.value[0] == 0.0f;
      if (drawn) {
        EXPECT_GE(effect.material, 0) << name << ": glow " << effect.name;
      }
      if (effect.attached) {
        EXPECT_FALSE(drawn) << name << ": mount " << effect.name << " is drawn";
        EXPECT_GE(effect.attached->material, 0) << name << ": glow on " << effect.name;
      }
    }
  }
  EXPECT_GT(models, 0);
}

// The carrier's hangar: on each side where its cargo inputs lie, the hull's plating is open
// over a recess whose material glows (the hangar lit inside) and lights line the opening, so a
// craft its tractor draws in is seen entering a lit bay.
TEST(GeneratedModels, TheCarrierHasALitHangarBayOpenOnEachSideOfItsCargoInputs) {
  h3d::ModelDef model;
  h3d::ParseError error;
  ASSERT_TRUE(
      h3d::Parse(gamefiles::ReadText(gamefiles::GameDir() / "gfx" / "carrier.h3d"), model, error))
      << error.line << ": " << error.message;
  const auto mesh = [&](const char* name) -> const h3d::MeshDef* {
    for (const h3d::MeshDef& m : model.meshes) {
      if (m.name == name) return &m;
    }
    return nullptr;
  };
  const h3d::MeshDef* hull = mesh("hull");
  const h3d::MeshDef* bays = mesh("hangar-bays");
  ASSERT_NE(hull, nullptr);
  ASSERT_NE(bays, nullptr);
  ASSERT_GE(bays->material, 0);
  const h3d::MaterialDef& lit = model.materials[static_cast<std::size_t>(bays->material)];
  EXPECT_GT(lit.bcolor.r + lit.bcolor.g + lit.bcolor.b, 0.5f) << lit.name;
  // The nearest face a ray from the origin along the direction meets in the mesh, as a distance
  // (a large one when it meets none).
  const auto hitDistance = [](const h3d::MeshDef& m, const Vector& origin, const Vector& d) {
    float best = 1e9f;
    for (const Halcyx3D_Face& face : m.faces) {
      const Vector& a = m.vertices[static_cast<std::size_t>(face.index[0])].position;
      const Vector e1 = m.vertices[static_cast<std::size_t>(face.index[1])].position - a;
      const Vector e2 = m.vertices[static_cast<std::size_t>(face.index[2])].position - a;
      const Vector p = d.GetCrossWith(e2);
      const float det = e1.GetDotWith(p);
      if (std::abs(det) < 1e-9f) continue;
      const Vector t = origin - a;
      const float u = t.GetDotWith(p) / det;
      const Vector q = t.GetCrossWith(e1);
      const float v = d.GetDotWith(q) / det;
      const float along = e2.GetDotWith(q) / det;
      if (u >= 0.0f && v >= 0.0f && u + v <= 1.0f && along > 0.0f) best = std::min(best, along);
    }
    return best;
  };
  for (const h3d::HelperDef& input : model.helpers) {
    if (input.name.rfind("input", 0) != 0) continue;
    SCOPED_TRACE(input.name);
    const float side = input.position.x > 0.0f ? 1.0f : -1.0f;
    // The middle of the bay on the input's side; it lies near the input.
    Vector middle;
    int count = 0;
    for (const Halcyx3D_Vertex& v : bays->vertices) {
      if (side * v.position.x <= 0.0f) continue;
      middle = middle + v.position;
      ++count;
    }
    ASSERT_GT(count, 0);
    middle = middle * (1.0f / static_cast<float>(count));
    EXPECT_LT(input.position.GetRangeTo(middle), 40.0f);
    // Looking in from outside the hull at the bay, the sight meets the lit recess first.
    const Vector outside(side * 100.0f, middle.y, middle.z);
    const Vector in(-side, 0.0f, 0.0f);
    const float recess = hitDistance(*bays, outside, in);
    EXPECT_LT(recess, 1e9f);
    EXPECT_LT(recess, hitDistance(*hull, outside, in));
  }
  int lights = 0;
  for (const h3d::EffectDef& effect : model.effects) {
    if (effect.name.rfind("baylight", 0) == 0 && effect.material >= 0) ++lights;
  }
  EXPECT_GE(lights, 4);
}

// Every star system shows a sky: its file has a "background" block naming a generated model.
TEST(GeneratedModels, EveryStarSystemHasItsSky) {
  const std::filesystem::path game = gamefiles::GameDir();
  int systems = 0;
  for (const auto& entry : std::filesystem::directory_iterator(game / "scripts" / "starsystems")) {
    if (entry.path().extension() != ".ini") continue;
    ++systems;
    std::istringstream text(gamefiles::ReadText(entry.path()));
    std::string line, sky;
    bool background = false;
    while (std::getline(text, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line == "BLOCK") background = false;
      if (line == "type=background") background = true;
      if (background && line.rfind("file=", 0) == 0) sky = line.substr(5);
    }
    const std::string name = entry.path().filename().string();
    ASSERT_FALSE(sky.empty()) << name << " has no sky";
    EXPECT_TRUE(std::filesystem::exists(game / "gfx" / (sky + ".h3d"))) << name << ": " << sky;
  }
  EXPECT_GT(systems, 0);
}

}  // namespace
