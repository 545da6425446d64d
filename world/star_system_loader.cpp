// The star-system file loader: files of configuration blocks read into a world, block by block
// in file order, with the blocks that set the world up (head, script, sun, fog, background,
// hyperspace background, console); the object blocks are in object_blocks.cpp.
#include <cstring>
#include <string>

#include "core/config_file.h"
#include "core/data_place.h"
#include "core/error_box.h"
#include "core/math_text.h"
#include "core/text_number.h"
#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "objects/light.h"
#include "objects/model_object.h"
#include "objects/object_settings.h"
#include "objects/particle_system.h"
#include "platform/render/halcyx3d.h"
#include "world/dimension.h"
#include "world/galaxy.h"
#include "world/object_blocks.h"
#include "world/star_system.h"

namespace {

// The guards let a world load without an engine or a console; the text is then dropped.
void PrintLine(Engine* engine, const char* text) {
  if (engine && engine->console) engine->console->Print(text);
}

void SetLoading(Engine* engine, bool on) {
  if (engine && engine->console) engine->console->loading = on;
}

// Without a selector a block counts when it has no label or an empty one; with one, only a
// block labelled exactly so.
bool Selected(ConfigBlock& block, const String& selector) {
  const String* label = block.FindByName("label");
  if (selector.GetLength() == 0) return !label || label->GetLength() == 0;
  return label && *label == selector;
}

float FloatValue(const String& text) { return static_cast<float>(TextToFloat(text.GetText())); }

}  // namespace

// Extra blocks do not count as content: a file with no blocks of its own returns false before they
// are looked at. True means that blocks were read, not that all were loaded, since a quit ends the
// loop early and still returns true.
bool Dimension::LoadObjectFile(const char* fileName, const ExtraBlocks* extraBlocks) {
  Engine* engine = ObjectEngine();
  const char* given = fileName ? fileName : "";
  // Set here and cleared before both returns; a new early return has to clear it too, or the
  // console stays marked as loading.
  SetLoading(engine, true);
  DefaultExplosion();
  String name(given);
  // The length test keeps the pointer from starting before the text. For "sol.ini", 7 characters
  // long, the comparison starts at offset 3 and the name becomes "sol". The match is
  // case-sensitive.
  if (name.GetLength() >= 4 && std::strcmp(given + name.GetLength() - 4, ".ini") == 0) {
    name = name.Mid(0, name.GetLength() - 4);
  }
  BlockList blocks(true);
  const String selector = LoadConfigFile(&blocks, name.GetText());
  if (blocks.GetCount() == 0) {
    SetLoading(engine, false);
    return false;
  }
  // Counted before the extra blocks are added, so that a block's index tells which file it came
  // from.
  const std::int32_t ownBlocks = blocks.GetCount();
  if (extraBlocks) {
    for (const String& extra : extraBlocks->texts) blocks.Add(new String(extra), "");
  }
  PrintLine(engine, (String("Processing file ") + given).GetText());
  const std::string ownFile = ConfigFilePath(name.GetText()).GetText();
  // Advanced in the loop header, so that blocks passed over by the selector are counted too and
  // index stays the block's place in the list.
  std::int32_t index = 0;
  for (const auto* node = blocks.FirstNode(); node; node = node->next, ++index) {
    // Messages are handled between blocks, so the window keeps responding during a long load and a
    // quit can be noticed.
    if (engine) engine->PeekAndDispatchMessage();
    // Once the player has quit, the rest is not loaded: the game ends as soon as it can.
    if (engine && engine->quitRequested) break;
    ConfigBlock block(true);
    ParseConfigBlock(&block, *node->value);
    const String type = GetBlockType(&block);
    if (!Selected(block, selector)) continue;
    // With 5 own blocks and 2 extra ones, indices 0 to 4 take ownFile and 5 and 6 take
    // extraBlocks->file. Without extra blocks the index stays below ownBlocks, so the null pointer
    // is not read. The object lives until the end of the iteration and so spans the LoadBlock
    // call.
    const DataPlace place(index < ownBlocks ? ownFile : extraBlocks->file.GetText(), &block);
    LoadBlock(block, type, given);
  }
  // The steps from here on also run after a quit has cut the loop short, so the object lists are
  // rebuilt for whatever was loaded.
  PrintLine(engine, "File processed.");
  if (engine) engine->worldLoaded = true;
  RebuildObjectLists();
  if (scenesAdopted_) ShowLoadedEnvironment();
  if (engine) engine->PerformAction(-3, 0, 0);
  SetLoading(engine, false);
  return true;
}

// An unknown type is ignored without a message. Block order in the file matters: LoadSunBlock
// reads the hyperspace flag that LoadHeadBlock sets, so the head block has to come before the sun.
void Dimension::LoadBlock(ConfigBlock& block, const String& type, const char* fileName) {
  if (type == "head") {
    LoadHeadBlock(block, fileName);
  } else if (type == "ship" || type == "worldship") {
    LoadShipBlock(*this, block, type == "worldship");
  } else if (type == "script") {
    if (const String* source = block.FindByName("src")) AddScriptThread(source->GetText(), false);
  } else if (type == "obj" || type == "field") {
    LoadPlainObjectBlock(*this, block, type == "field");
  } else if (type == "sun") {
    LoadSunBlock(block);
  } else if (type == "fog") {
    LoadFogBlock(block);
  } else if (type == "background") {
    if (const String* file = block.FindByName("file")) {
      backgroundName_ = *file;
      LoadBackground(file->GetText());
    }
  } else if (type == "hyperspace-background") {
    if (const String* file = block.FindByName("file")) LoadHyperspaceBackground(file->GetText());
  } else if (type == "console") {
    Engine* engine = ObjectEngine();
    // Walks the block because "exec" may be repeated; the commands run in the order they are
    // listed.
    for (const auto* node = block.FirstNode(); node && engine; node = node->next) {
      if (node->key == "exec" && node->value) engine->ExecuteConsoleCommand(node->value->GetText());
    }
  } else if (type == "planet") {
    LoadPlanetBlock(*this, block);
  } else if (type == "navpoint") {
    LoadNavPointBlock(*this, block);
  } else if (type == "jumppoint") {
    LoadJumpPointBlock(*this, block);
  }
}

void Dimension::LoadHeadBlock(ConfigBlock& block, const char* fileName) {
  const String* kind = block.FindByName("class");
  // Only the first six characters are compared. A head block of another class, or of none, leaves
  // the world's name, portals and star system untouched.
  if (!kind || std::strncmp(kind->GetText(), "system", 6) != 0) return;
  if (const String* value = block.FindByName("name")) {
    SetName(value->GetText());
  } else {
    // Loading goes on after the error: the dimension keeps the name it had, and the star system is
    // looked up by that one.
    ShowError((String("Error: star system ") + fileName +
               " does not contain a 'name' attribute in it's header block")
                  .GetText());
  }
  if (const String* value = block.FindByName("fullname")) SetFullName(value->GetText());
  if (const String* value = block.FindByName("hyperspace")) {
    hyperspace = TextToInt(value->GetText()) > 0;
  }
  if (const String* value = block.FindByName("section")) section = *value;
  CreateHyperspacePortals();
  // Uses the name set above, so it has to follow SetName.
  starSystem_ = FindStarSystem(GetName());
}

void Dimension::LoadSunBlock(ConfigBlock& block) {
  Color sunColor(1.0f, 1.0f, 1.0f);
  if (const String* value = block.FindByName("sun-color")) {
    sunColor = ParseColorOrWhite(value->GetText());
  }
  Engine* engine = ObjectEngine();
  // The dimension keeps one sun light: a later sun block resets it instead of making another. It
  // stays null without a renderer, hence the test before Set.
  if (!sunLight_) {
    if (engine && engine->renderer) sunLight_ = engine->renderer->CreateLight();
  } else {
    sunLight_->Reset();
  }
  Color lightColor = sunColor;
  float intensity = 0.0f;
  for (const auto* node = block.FirstNode(); node; node = node->next) {
    if (!node->value) continue;
    const char* value = node->value->GetText();
    if (node->key == "light-intensity") {
      lightColor = sunColor;
      intensity = FloatValue(*node->value);
    } else if (node->key == "flare-intensity") {
      flareIntensity = FloatValue(*node->value);
    } else if (node->key == "light-color") {
      lightColor = ParseColorOrWhite(value);
      // The light is set as soon as "light-color" is met, with the intensity read so far. With
      // "light-intensity" 2 listed before it the light gets 2; listed after it, the light has
      // already been set with 0.
      if (sunLight_) sunLight_->Set("sun", lightColor, intensity, Vector(0.0f, 0.0f, 1.0f));
    } else if (node->key == "ambient-color") {
      ambientColor_ = ParseColorOrWhite(value);
    } else if (node->key == "background-color") {
      backgroundColor_ = ParseColorOrWhite(value);
    }
  }
  // The key's presence is what counts, not its value. An existing flare is kept and styled again.
  if (block.FindByName("lens-flare")) {
    if (!lensFlare_) {
      // The factor turns the vector into (-450, 0, 400).
      lensFlare_ = new Light(nullptr, Position::FromVector(Vector(900.0f, 0.0f, -800.0f) * -0.5f),
                             sunColor, 5.0f, nullptr, nullptr);
    }
    lensFlare_->SetColor(sunColor);
    lensFlare_->SetFlareSize(5.0f);
    lensFlare_->SetGlareEnabled(true);
    lensFlare_->SetReflection(true);
    lensFlareSize = lensFlare_->GetFlareSize();
  }
  // In hyperspace the sun keeps its current position; elsewhere it goes back to a default Position
  // before SetSun passes it on.
  if (!hyperspace) sunPosition_ = Position();
  SetSun(sunLight_, sunPosition_);
}

// A missing key keeps the current value, so a later block may change just one setting.
// "fog-active" is read as a float: 0.5 switches fog on, 0 or less switches it off. The flag is
// only stored here; ShowLoadedEnvironment applies it.
void Dimension::LoadFogBlock(ConfigBlock& block) {
  if (const String* value = block.FindByName("fog-color"))
    fogColor_ = ParseColorOrWhite(value->GetText());
  if (const String* value = block.FindByName("fog-range-max")) fogMax_ = FloatValue(*value);
  if (const String* value = block.FindByName("fog-range-min")) fogMin_ = FloatValue(*value);
  if (const String* value = block.FindByName("fog-active")) fogActive_ = FloatValue(*value) > 0.0f;
}

void Dimension::LoadHyperspaceBackground(const char* modelName) {
  delete hyperspaceBackground_;
  hyperspaceBackground_ = new ModelObject("hspcbg", modelName, "", false);
  // The old element came from the model just deleted, so it is cleared before the early return can
  // leave it dangling.
  hyperspaceBackgroundElement_ = nullptr;
  RenderModel* model = hyperspaceBackground_->GetRendererModel();
  if (!model) return;
  RenderIterator<RenderItem>* elements = model->GetElementIterator();
  if (!elements->AtEnd()) hyperspaceBackgroundElement_ = elements->Current();
  elements->Delete(1);
}

// Called at the end of a load, after all blocks, so the fog flag is the last one the file gave.
// Either scene may be absent, and so may the sun light.
void Dimension::ShowLoadedEnvironment() {
  if (sunLight_) {
    if (scene_) scene_->AddItem(sunLight_);
    if (scene2_) scene2_->AddItem(sunLight_);
  }
  SetFogActive(fogActive_);
}

// Hands the flare over to the caller and forgets it, so a second call returns null and a later sun
// block with "lens-flare" makes a new one. A flare already placed in this world stays in
// lensFlare_, and null is returned.
Light* Dimension::TakeUnplacedFlare() {
  Light* flare = lensFlare_ && lensFlare_->GetWorld() != this ? lensFlare_ : nullptr;
  if (flare) lensFlare_ = nullptr;
  return flare;
}
