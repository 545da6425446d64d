// Lights made from the named points of a model (a missile's flare, a craft's engine glow).
#include <cstdlib>
#include <cstring>

#include "core/config_block.h"
#include "core/math_text.h"
#include "core/text_number.h"
#include "engine/core/engine.h"
#include "objects/light.h"
#include "objects/object_settings.h"
#include "platform/render/halcyx3d.h"

namespace {

// The point's own entries, then the head entries of a named configuration.
void ReadPointEntries(const char* name, ConfigBlock& entries) {
  // The point's name is itself a config line, so its entries are parsed straight into the block.
  ParseConfigLine(&entries, String(name));
  if (!entries.FindByName("config")) return;
  Engine* engine = ObjectEngine();
  NamedList<ConfigBlock>* blocks =
      engine ? engine->LoadLabelledBlocks(GetConfigValue("config", &entries)) : nullptr;
  if (!blocks) return;
  for (blocks->Rewind(); !blocks->IsAtEnd(); blocks->Advance()) {
    ConfigBlock* block = blocks->GetCurrent();
    if (!block || GetBlockType(block) != "head") continue;
    for (block->Rewind(); !block->IsAtEnd(); block->Advance()) {
      // The string is copied, so the caller's entries do not share it with the loaded block.
      entries.Add(new String(*block->GetCurrent()), String(block->GetCurrentKey()));
    }
  }
}

// A point's colour: three numbers ("1 0.6 0.2"), or the nine digits of ParseColor.
Color PointColor(const char* text) {
  // Text with neither a space nor a dot goes to ParseColor. Anything else is read as separate
  // numbers, so "0.5" alone gives (0.5, 0, 0): at the end of the text strtof returns 0 and stays
  // where it is.
  if (!std::strpbrk(text, " .")) return ParseColor(text);
  float c[3] = {0.0f, 0.0f, 0.0f};
  // The cast only suits strtof's end pointer; the text is not written.
  char* at = const_cast<char*>(text);
  for (float& channel : c) channel = std::strtof(at, &at);
  return Color(c[0], c[1], c[2]);
}

}  // namespace

// An entry that is absent leaves the struct's default standing: white, intensity 1, no reflection.
PointLightSettings PointLightSettings::Read(const char* settings) {
  ConfigBlock entries(true);
  ReadPointEntries(settings, entries);
  PointLightSettings read;
  if (entries.FindByName("col")) read.color = PointColor(GetConfigValue("col", &entries));
  if (entries.FindByName("int")) {
    read.intensity = static_cast<float>(TextToFloat(GetConfigValue("int", &entries)));
  }
  // The cast cuts off the fraction before the comparison, so "refl=0.5" counts as off and "refl=1"
  // as on.
  read.reflection = entries.FindByName("refl") &&
                    static_cast<std::int32_t>(TextToFloat(GetConfigValue("refl", &entries))) > 0;
  return read;
}

// The caller gets a light even for a null point: a white one that skips SetParameters, so parent
// and both levels are ignored.
Light* Light::FromModelPoint(zObject* parent, RenderHelper* point, float* level, float* level2) {
  if (!point) {
    auto* light = new Light();
    light->color_ = Color(1.0f, 1.0f, 1.0f);
    return light;
  }
  return FromPointSettings(parent, point->GetPosition(), PointLightSettings::Read(point->GetName()),
                           level, level2);
}

Light* Light::FromPointSettings(zObject* parent, const Vector& at,
                                const PointLightSettings& settings, float* level, float* level2) {
  auto* light = new Light();
  light->SetParameters(parent, Position::FromVector(at), settings.color, settings.intensity, level,
                       level2);
  light->SetReflection(settings.reflection);
  return light;
}
