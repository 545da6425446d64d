// The generated models read back by the game's own model parser: every texture a material names
// is in the game folder, and every glow the renderer draws has a material (a glow without one
// shows as a flat square); mounts carrying an attached glow are hidden themselves.
#include <gtest/gtest.h>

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
