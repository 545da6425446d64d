// The generated models read back by the game's own model parser: every texture a material names
// is in the game folder, and every glow the renderer draws has a material (a glow without one
// shows as a flat square); mounts carrying an attached glow are hidden themselves.
#include <gtest/gtest.h>

#include <filesystem>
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

}  // namespace
