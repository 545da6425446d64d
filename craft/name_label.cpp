/*
 * Turns a craft's "name-*" settings into a label that is redrawn each frame at the craft's place
 * on the screen. Read has to run first, since Draw returns at once until some key has set shown.
 * Draw then rules out the cheap cases, looks up the font and material, projects the craft's view
 * position and draws the plate, if wanted, and the text. The looked-up font and material are kept
 * in the struct, so a font name changed after the font was found has no effect.
 */
#include "craft/name_label.h"

#include "core/math_text.h"
#include "core/text_number.h"
#include "engine/core/engine.h"
#include "engine/core/startup.h"
#include "engine/ports/presentation.h"
#include "objects/world_object.h"
#include "platform/render/halcyx3d.h"
#include "ui/materials/blend_modes.h"
#include "world/dimension.h"

namespace {

constexpr const char* kKeys[] = {"name-material", "name-font",      "name-fontsize", "name-color",
                                 "name-bgcolor",  "name-blendmode", "name-x",        "name-y"};
// The plate reaches this far beyond the text, pixels.
constexpr float kPlateMargin = 4.0f;
constexpr float kPlateTransparency = 0.35f;
// A label shows while the craft is nearer than this many radii.
constexpr float kVisibleRadii = 1000.0f;

}  // namespace

void CraftNameLabel::Read(ConfigBlock* block) {
  if (!block) return;
  // One key of the eight is enough, whatever its value. The flag is only ever raised here, so
  // reading a second block cannot hide the label again.
  for (const char* key : kKeys) shown = shown || block->FindByName(key);
  // Null stands for an absent key, so the member keeps its default from the header.
  const auto value = [block](const char* key) -> const char* {
    return block->FindByName(key) ? GetConfigValue(key, block) : nullptr;
  };
  if (const char* text = value("name-font")) fontName = String(text);
  if (const char* text = value("name-fontsize")) fontSize = static_cast<float>(TextToFloat(text));
  if (const char* text = value("name-color")) color = ParseColorOrWhite(text);
  if (const char* text = value("name-bgcolor")) {
    plate = true;
    plateColor = ParseColor(text);
  }
  if (const char* text = value("name-material")) materialName = String(text);
  if (const char* text = value("name-blendmode")) blendMode = ParseAlphaBlendMode(text, true);
  if (const char* text = value("name-x")) offsetX = static_cast<float>(TextToFloat(text));
  if (const char* text = value("name-y")) offsetY = static_cast<float>(TextToFloat(text));
}

void CraftNameLabel::Draw(Engine& engine, WorldObject& craft) {
  if (!shown || &craft == engine.playerCraft || !engine.currentCamera) return;
  // The label goes to the world's own 2D scene, which the windows do not cover: on the "killed"
  // screen it would stand over the death menu's panel.
  if (gStartup.killedScreen >= 0 && engine.GetCurrentScreen() == gStartup.killedScreen) return;
  // A craft of radius 20 loses its label from 20000 units on; one of radius 0 has no label at any
  // distance.
  if (craft.GetViewDistance() >= craft.GetRadius() * kVisibleRadii) return;
  if (!font_) font_ = engine.GetFont(fontName.GetText());
  // The material is searched for once, even if that finds nothing, while a missing font is asked
  // for again at the next drawing.
  if (!resolved_) {
    resolved_ = true;
    material_ = materialName.GetText()[0] ? engine.FindMaterial(materialName.GetText()) : nullptr;
    if (material_ && blendMode >= 0) material_->SetAlphaBlendMode(blendMode);
  }
  Vector screen;
  float depth = 0.0f;
  if (!font_ ||
      !craft.GetViewPosition().GetTransformedToScreen(engine.currentCamera, screen, depth) ||
      depth < 1.0f) {
    return;
  }
  // The projected place is a fraction of the screen: 0.5 on a 1920 pixel wide screen gives 960, to
  // which the pixel offset is added.
  const float x = screen.x * engine.screenWidthF + offsetX;
  const float y = screen.y * engine.screenHeightF + offsetY;
  const char* name = craft.GetFullName();
  if (plate) {
    // A text 100 pixels wide gives 54, so the plate spans 108 pixels around x.
    const float halfWidth = font_->GetTextWidth(name, fontSize) * 0.5f + kPlateMargin;
    const float halfHeight =
        static_cast<float>(font_->GetHeight()) * fontSize * 0.5f + kPlateMargin;
    engine.DrawQuad2D(
        static_cast<std::int32_t>(x - halfWidth), static_cast<std::int32_t>(y - halfHeight),
        static_cast<std::int32_t>(x + halfWidth), static_cast<std::int32_t>(y + halfHeight),
        plateColor, kPlateTransparency, material_, 0);
  }
  // The label's own scene: the 2D scene of the craft's world, drawn without the overlay flag.
  Dimension* world = craft.GetWorld();
  RenderScene* scene = world && world->GetScene2D() ? world->GetScene2D() : engine.activeScene;
  font_->DrawText(scene, false, static_cast<int>(x), static_cast<int>(y), fontSize, color, name,
                  0.0f, 1, -999);
}
