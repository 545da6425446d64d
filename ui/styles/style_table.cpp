#include "ui/styles/style_table.h"

#include <algorithm>
#include <cmath>

#include "core/config_block.h"
#include "core/math_text.h"
#include "core/text_number.h"
#include "platform/render/halcyx3d.h"
#include "ui/interface/interface_host.h"
#include "ui/materials/blend_modes.h"

namespace {

// The pair of the key, or the fallback when the block lacks it.
Vector2D Pair(ConfigBlock* block, const char* key, const Vector2D& fallback) {
  const String* value = block->FindByName(key);
  return value ? TextToVector2D(value) : fallback;
}

// A margin pair: each part within +-kMaxMargin pixels (a part that is no number counts 0), so
// that the widgets may turn it into whole pixels.
constexpr float kMaxMargin = 10000.0f;
float MarginPart(float value) {
  return std::isnan(value) ? 0.0f : std::clamp(value, -kMaxMargin, kMaxMargin);
}
Vector2D Margin(ConfigBlock* block, const char* key, const Vector2D& fallback) {
  const Vector2D value = Pair(block, key, fallback);
  return Vector2D(MarginPart(value.x), MarginPart(value.y));
}

// A material named after the texture file with the suffix, the file loaded as its base texture.
RenderMaterial* TextureMaterial(IHalcyx3D* renderer, const char* file, const char* suffix) {
  RenderMaterial* material = renderer->CreateMaterial((String(file) + suffix).GetText());
  material->SetBaseTexture(renderer->LoadTexture(file, 0, 0, 1));
  return material;
}

// The material of a texture key ("-buttonleft" for every one of them), or the current one.
RenderMaterial* KeyMaterial(IHalcyx3D* renderer, ConfigBlock* block, const char* key,
                            RenderMaterial* current) {
  const String* file = block->FindByName(key);
  return file ? TextureMaterial(renderer, file->GetText(), "-buttonleft") : current;
}

template <class Style>
void ReadNameAndColors(Style& style, ConfigBlock* block) {
  if (const String* name = block->FindByName("name")) style.name = *name;
  if (block->FindByName("color")) style.color = ParseColor(GetConfigValue("color", block));
  if (block->FindByName("hover-color"))
    style.hoverColor = ParseColor(GetConfigValue("hover-color", block));
  if (block->FindByName("click-color"))
    style.clickColor = ParseColor(GetConfigValue("click-color", block));
  if (block->FindByName("text-color"))
    style.textColor = ParseColor(GetConfigValue("text-color", block));
  if (block->FindByName("transparency")) {
    style.transparency = static_cast<float>(TextToFloat(GetConfigValue("transparency", block)));
  }
}

ButtonStyle* ReadButtonStyle(IHalcyx3D* renderer, ConfigBlock* block) {
  auto* style = new ButtonStyle();
  style->leftMaterial = KeyMaterial(renderer, block, "texture-left", nullptr);
  style->rightMaterial = KeyMaterial(renderer, block, "texture-right", nullptr);
  style->middleMaterial = KeyMaterial(renderer, block, "texture-middle", nullptr);
  ReadNameAndColors(*style, block);
  return style;
}

// The frame quad and margins of the "graphic" texture.
void ReadGraphic(IHalcyx3D* renderer, WindowStyle& style, ConfigBlock* block) {
  const String* graphic = block->FindByName("graphic");
  if (!graphic) return;
  RenderMaterial* material = TextureMaterial(renderer, graphic->GetText(), "-graphictxt");
  // A texture that does not load has no size; the quad is still built.
  Vector2D size(0.0f, 0.0f);
  if (RenderTexture* texture = material->GetTexture()) {
    size =
        Vector2D(static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight()));
  }
  const Vector2D tileTopLeft = Pair(block, "tile-top-left", Vector2D(0.0f, 0.0f));
  const Vector2D tileBottomRight = Pair(block, "tile-bottom-right", Vector2D(64.0f, 64.0f));
  const Vector2D textureSize = Pair(block, "texture-size", size);
  const Vector2D textureOrigin = Pair(block, "texture-origin", Vector2D(0.0f, 0.0f));
  style.marginTopLeft = Margin(block, "margin-top-left", style.marginTopLeft);
  style.marginBottomRight = Margin(block, "margin-bottom-right", style.marginBottomRight);
  style.titlePosition = Pair(block, "title-position", style.titlePosition);
  style.frameQuad =
      std::make_unique<TexturedQuad>(tileTopLeft.x, tileTopLeft.y, tileBottomRight.x,
                                     tileBottomRight.y, textureSize.x, textureSize.y, material);
  style.frameQuad->SetTextureOrigin(textureOrigin);
  if (block->FindByName("grid-tile"))
    style.frameQuad->SetSnap(TextToInt(GetConfigValue("grid-tile", block)) != 0);
  if (!style.fillMaterial) style.fillMaterial = material;
}

WindowStyle* ReadWindowStyle(IHalcyx3D* renderer, ConfigBlock* block) {
  auto* style = new WindowStyle();
  ReadGraphic(renderer, *style, block);
  style->marginTopLeft = Margin(block, "margin-top-left", style->marginTopLeft);
  style->cornerMaterial = KeyMaterial(renderer, block, "texture-corner", style->cornerMaterial);
  style->edgeMaterial = KeyMaterial(renderer, block, "texture-edge", style->edgeMaterial);
  if (block->FindByName("texture-fill")) {
    style->fillMaterial = KeyMaterial(renderer, block, "texture-fill", style->fillMaterial);
    RenderTexture* texture = style->fillMaterial->GetTexture();
    if (texture && texture->GetWidth() > 0) {
      style->fillAspect =
          static_cast<float>(texture->GetHeight()) / static_cast<float>(texture->GetWidth());
    }
  }
  ReadNameAndColors(*style, block);
  return style;
}

void SetBlendMode(RenderMaterial* material, std::int32_t mode) {
  if (material) material->SetAlphaBlendMode(mode);
}

}  // namespace

UIStyle* LoadStyle(InterfaceHost& host, ConfigBlock* block) {
  if (!block) return nullptr;
  const String type = GetBlockType(block);
  const bool button = type == "buttonstyle";
  if (!button && !(type == "windowstyle")) return nullptr;
  IHalcyx3D* renderer = host.GetRenderer();
  const std::int32_t blendMode =
      ParseAlphaBlendMode(GetConfigValue("alpha-blendmode", block), false);
  const bool visible =
      block->FindByName("visible") ? TextToInt(GetConfigValue("visible", block)) > 0 : true;

  UIStyle* style = nullptr;
  if (button) {
    ButtonStyle* buttonStyle = ReadButtonStyle(renderer, block);
    SetBlendMode(buttonStyle->leftMaterial, blendMode);
    SetBlendMode(buttonStyle->rightMaterial, blendMode);
    SetBlendMode(buttonStyle->middleMaterial, blendMode);
    style = buttonStyle;
  } else {
    WindowStyle* windowStyle = ReadWindowStyle(renderer, block);
    SetBlendMode(windowStyle->cornerMaterial, blendMode);
    SetBlendMode(windowStyle->edgeMaterial, blendMode);
    SetBlendMode(windowStyle->fillMaterial, blendMode);
    style = windowStyle;
  }
  style->visible = visible;
  AddStyle(host.GetStyleTable(), style);
  return style;
}

UIStyle* GetStyle(NamedHashTable<UIStyle>& styles, const char* name) {
  return styles.FindByName(name ? name : "");
}

void AddStyle(NamedHashTable<UIStyle>& styles, UIStyle* style) {
  if (style) styles.Add(style, style->name.GetText());
}

UIStyle* GetIconButtonStyle(NamedHashTable<UIStyle>& styles, RenderMaterial* material,
                            std::int32_t kind) {
  if (!material) return nullptr;
  const String name = String(material->GetName()).ConcatInt(kind);
  if (UIStyle* existing = GetStyle(styles, name.GetText())) return existing;
  if (kind != UIStyle::kButton) return nullptr;
  auto* style = new ButtonStyle();
  style->name = name;
  style->middleMaterial = material;
  AddStyle(styles, style);
  return style;
}
