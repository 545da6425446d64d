#include "ui/materials/material_definition.h"

#include <cmath>
#include <cstring>

#include "core/config_block.h"
#include "core/config_file.h"
#include "core/math_text.h"
#include "core/named_list.h"
#include "core/text_number.h"
#include "platform/math/float_to_int.h"
#include "platform/render/halcyx3d.h"
#include "ui/interface/interface_host.h"
#include "ui/materials/blend_modes.h"

namespace {

bool Has(ConfigBlock* block, const char* key) { return block->FindByName(key) != nullptr; }

float Number(ConfigBlock* block, const char* key) {
  return static_cast<float>(TextToFloat(GetConfigValue(key, block)));
}

std::int32_t Integer(ConfigBlock* block, const char* key) {
  return TextToInt(GetConfigValue(key, block));
}

void ApplyColors(RenderMaterial* material, ConfigBlock* block) {
  if (Has(block, "color")) material->SetColor(ParseColor(GetConfigValue("color", block)));
  if (Has(block, "bcolor")) material->SetBColor(ParseColor(GetConfigValue("bcolor", block)));
  if (Has(block, "specular-color")) {
    Color color;
    float amount = 0.0f;
    material->GetSpecular(color, amount);
    material->SetSpecular(ParseColor(GetConfigValue("specular-color", block)), amount);
  }
  if (Has(block, "specular-amount")) {
    Color color;
    float amount = 0.0f;
    material->GetSpecular(color, amount);
    material->SetSpecular(color, Number(block, "specular-amount"));
  }
}

void ApplySurface(RenderMaterial* material, ConfigBlock* block) {
  // Both are set in every application; a missing key turns its setting off.
  material->SetTwoSidedWireframe(Integer(block, "two-sided") > 0 ? 1 : 0,
                                 Integer(block, "wireframe") > 0 ? 1 : 0);
  if (Has(block, "alpha-blendmode")) {
    material->SetAlphaBlendMode(
        ParseAlphaBlendMode(GetConfigValue("alpha-blendmode", block), true));
  }
  if (Has(block, "transparency")) material->SetTransparency(Number(block, "transparency"));
  if (Has(block, "glowonly"))
    material->SetGlowOnly(std::strcmp(GetConfigValue("glowonly", block), "1") == 0);
  if (Has(block, "glow-amount")) material->SetGlowAmount(Number(block, "glow-amount"));
  if (Has(block, "reflection-amount")) {
    material->SetReflectionAmount(Number(block, "reflection-amount"));
  }
  struct TexCoordKey {
    const char* key;
    int layer;
  };
  static constexpr TexCoordKey kTexCoordKeys[] = {
      {"dirt-texcoord-index", RenderMaterial::Dirt},
      {"base1-texcoord-index", RenderMaterial::Base},
      {"base2-texcoord-index", RenderMaterial::Base2},
      {"detail-texcoord-index", RenderMaterial::Detail}};
  for (const TexCoordKey& entry : kTexCoordKeys) {
    if (Has(block, entry.key)) material->SetTexCoordSet(entry.layer, Integer(block, entry.key));
  }
  if (Has(block, "alpha-ref")) material->SetAlphaRef(Integer(block, "alpha-ref"));
}

void ApplyComposite(InterfaceHost& host, RenderMaterial* material, ConfigBlock* block) {
  if (!Has(block, "composite")) return;
  const char* name = GetConfigValue("composite", block);
  RenderMaterial* composite = host.GetRenderer()->FindMaterial(name);
  material->SetComposite(composite);
  const String line = composite ? String(" - Composite material: ") + name
                                : String(" - Warning: Composite material not found: ") + name;
  host.PrintConsoleLine(line.GetText());
}

// The eight texture layers, each loaded with its own mip-level count; "null" clears a layer
// (except the bump layer, which asks the loader for a file of that name).
void ApplyTextureLayers(InterfaceHost& host, RenderMaterial* material, ConfigBlock* block) {
  IHalcyx3D* renderer = host.GetRenderer();
  const int noCompress = std::strcmp(GetConfigValue("nocompress", block), "1") == 0 ? 1 : 0;
  const int mipLevels = Integer(block, "mip-levels");
  // Whether the layer's key is present, and its texture (null for "null" or an unloadable file).
  auto layer = [&](const char* key, bool nullClears, int mips, RenderTexture*& texture) {
    if (!Has(block, key)) return false;
    const char* file = GetConfigValue(key, block);
    texture = nullClears && std::strcmp(file, "null") == 0
                  ? nullptr
                  : renderer->LoadTexture(file, noCompress, 0, mips);
    return true;
  };
  RenderTexture* texture = nullptr;
  if (layer("bump", false, 0, texture)) material->SetBumpTexture(texture, 1.0f);
  if (layer("texture-base", true, mipLevels, texture)) material->SetBaseTexture(texture);
  if (layer("texture-base2", true, mipLevels, texture)) {
    material->SetBase2Texture(texture, ParseBlendMode(GetConfigValue("base2-blendmode", block)),
                              0.5f);
  }
  if (layer("texture-dirt", true, mipLevels, texture)) material->SetDirtTexture(texture);
  if (layer("texture-glow", true, mipLevels, texture)) material->SetGlowTexture(texture, 1.0f);
  if (layer("texture-detail", true, mipLevels, texture)) {
    material->SetDetailTexture(texture, 0, 0.5f);
  }
  if (layer("texture-decal", true, mipLevels, texture)) {
    material->SetDecalTexture(texture, ParseBlendMode(GetConfigValue("decal-blendmode", block)),
                              0.5f);
  }
  if (layer("texture-reflection", true, 0, texture)) {
    material->SetReflectionTexture(texture, 0, 3, 0.5f);
  }
}

void ApplyTilingAndFrameRate(RenderMaterial* material, ConfigBlock* block) {
  const float base2Tiling = Has(block, "base2-tiling") ? Number(block, "base2-tiling") : -1.0f;
  const float detailTiling = Has(block, "detail-tiling") ? Number(block, "detail-tiling") : -1.0f;
  if (base2Tiling > 0.0f) material->SetTiling(RenderMaterial::Base2, base2Tiling);
  if (detailTiling > 0.0f) material->SetTiling(RenderMaterial::Detail, detailTiling);
  if (Has(block, "framerate")) {
    if (RenderTexture* texture = material->GetTexture()) {
      const float rate = std::fabs(Number(block, "framerate"));
      texture->SetFrameTime(plat::ToIntClamped(1000.0f / (rate + 0.01f)));
    }
  }
}

}  // namespace

void ParseMaterial(InterfaceHost& host, RenderMaterial* material, ConfigBlock* block) {
  if (!material || !block) return;
  ApplyColors(material, block);
  ApplySurface(material, block);
  ApplyComposite(host, material, block);
  ApplyTextureLayers(host, material, block);
  ApplyTilingAndFrameRate(material, block);
}

void DefineMaterial(InterfaceHost& host, ConfigBlock* block, RenderModel* model) {
  if (!block || GetBlockType(block) != "material") return;
  const String* nameValue = block->FindByName("name");
  if (!nameValue) return;
  const String name(*nameValue);
  IHalcyx3D* renderer = host.GetRenderer();
  int applications = 0;
  if (!model) {
    RenderIterator<RenderMaterial>* it = renderer->GetMaterialIterator();
    for (; !it->AtEnd(); it->Next()) {
      RenderMaterial* material = it->Current();
      const String materialName(material->GetName());
      if (materialName.GetLength() == 0) continue;
      NamedList<String> words(true);
      String::Split(&words, " ", &materialName, String::kNoSplitLimit);
      for (words.Rewind(); !words.IsAtEnd(); words.Advance()) {
        const String* word = words.GetCurrent();
        if (word && word->EqualsString(name)) {
          ParseMaterial(host, material, block);
          ++applications;
        }
      }
    }
    it->Delete(1);
  } else if (RenderMaterial* material = model->FindMaterial(name.GetText())) {
    ParseMaterial(host, material, block);
    ++applications;
  }
  if (applications == 0) ParseMaterial(host, renderer->CreateMaterial(name.GetText()), block);
}

void LoadMaterials(InterfaceHost& host, const char* fileName, RenderModel* model) {
  BlockList blocks(true);
  LoadConfigBlocks(&blocks, fileName, -1);
  for (blocks.Rewind(); !blocks.IsAtEnd(); blocks.Advance()) {
    ConfigBlock block(true);
    ParseConfigBlock(&block, *blocks.GetCurrent());
    DefineMaterial(host, &block, model);
  }
}
