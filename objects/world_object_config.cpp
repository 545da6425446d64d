// Building a world object from its configuration: the head blocks of its configuration file
// follow its own entries; info, speaker, script, debris, symbols, material and model blocks;
// the scalar keys; a rendered icon. LoadConfig later registers the prototype, reads the
// collision spheres and drops the configuration.
#include <cmath>
#include <cstring>
#include <memory>

#include "core/config_block.h"
#include "core/data_place.h"
#include "core/math_text.h"
#include "core/text_number.h"
#include "engine/core/engine.h"
#include "object/type_codes.h"
#include "objects/model_object.h"
#include "objects/object_info.h"
#include "objects/object_settings.h"
#include "objects/particle_system.h"
#include "objects/world_object.h"
#include "platform/render/halcyx3d.h"
#include "script/script_holder.h"
#include "ui/link/engine_interface_host.h"

namespace {

// Appends the "head" blocks' entries of the object's configuration file to target.
void FindHead(zObject& object, ConfigBlock* target) {
  // BuildFromConfig passes the object's own block as target, so the entries added here land in the
  // block that the later lookups and the loop over the scalar keys read.
  if (!target || !object.GetConfig()) return;
  ConfigBlock* own = object.GetConfig();
  if (!own->FindByName("config")) return;
  Engine* engine = ObjectEngine();
  if (!engine) return;
  // Kept in the object and not in a local, since BuildFromConfig walks the same blocks again for
  // info, scripts and models. The returns above leave the member as it was.
  object.configBlocks = engine->LoadLabelledBlocks(GetConfigValue("config", own));
  NamedList<ConfigBlock>* blocks = object.configBlocks;
  if (!blocks) return;
  for (blocks->Rewind(); !blocks->IsAtEnd(); blocks->Advance()) {
    ConfigBlock* block = blocks->GetCurrent();
    if (!block || GetBlockType(block) != "head") continue;
    for (block->Rewind(); !block->IsAtEnd(); block->Advance()) {
      const char* key = block->GetCurrentKey();
      target->Add(new String(*block->GetCurrent()), String(key));
    }
  }
}

// The entry's text, "" when absent.
const char* Value(ConfigBlock* block, const char* key) {
  return block->FindByName(key) ? GetConfigValue(key, block) : "";
}

// Registers the object under the name unless the name is taken.
void RequestModel(zObject* object, const char* name) {
  // The first object to ask for a name keeps it; later ones with the same name return here and
  // change nothing.
  Engine* engine = ObjectEngine();
  if (!engine || !name || !*name || engine->FindNamedEntry(name)) return;
  engine->AddNamedEntry(object, name);
}

}  // namespace

// Goes through the blocks twice, first for info, speaker and idle script, then for models and what
// belongs to them, and reads the scalar keys and makes the icon last. It has to run before
// LoadConfig, which takes the collision spheres from the models built here and then deletes the
// configuration.
void WorldObject::BuildFromConfig(bool privateModels) {
  Stir();
  ConfigBlock* own = GetConfig();
  if (!own) return;
  configName = Value(own, "config");
  FindHead(*this, own);
  Engine* engine = ObjectEngine();
  IHalcyx3D* renderer = engine ? engine->renderer : nullptr;
  if (renderer) {
    // Looked up after FindHead, so a head block can supply it too. A value of "ships" gives
    // "gfx\ships", and no entry gives plain "gfx". The directory is set before the first model is
    // built.
    const String resource = own->FindByName("resource")
                                ? String("gfx\\") + GetConfigValue("resource", own)
                                : String("gfx");
    renderer->SetResourceDirectory(resource.GetText(), 1);
  }
  ClearModels();
  NamedList<ConfigBlock>* blocks = configBlocks;
  // Without blocks the build ends here, before the scalar keys and the icon.
  if (!blocks) return;
  // What the file names and lacks is reported as named there.
  const DataPlace place(DottedName{configName.GetText()}, nullptr);

  for (blocks->Rewind(); !blocks->IsAtEnd(); blocks->Advance()) {
    ConfigBlock* block = blocks->GetCurrent();
    if (!block || !block->FindByName("type")) continue;
    const String type = GetBlockType(block);
    const String blockName(Value(block, "name"));
    if (type == "info" && (blockName == "info" || blockName == "")) {
      // Assigning the new info frees one from an earlier block, so info_ must be pointed at the
      // new one at once. With several info blocks the last one stays.
      ownedInfo_ = std::make_unique<ObjectInfo>();
      info_ = ownedInfo_.get();
      info_->Load(block);
    } else if (type == "objectscript" && blockName == "idle" && block->FindByName("src")) {
      const char* src = GetConfigValue("src", block);
      // A script is compiled once for each source: "a.txt" is looked up as "script-a.txt", and
      // only a miss compiles it. A failed compilation is not registered, so the next object tries
      // again.
      const String key = String("script-") + src;
      zObject* entry = engine ? engine->FindNamedEntry(key.GetText()) : nullptr;
      if (!entry && engine) {
        entry = CompileScriptHolder(key.GetText(), src, "");
        if (entry) engine->AddNamedEntry(entry, key.GetText());
      }
      // Names are shared by all kinds of engine entries, so the type is checked before the cast.
      if (entry && entry->GetTypeCode() == kTypeScriptHolder) {
        AddScript(static_cast<ScriptHolder*>(entry)->GetScript());
      }
    } else if (type == "speaker") {
      // Rare() has to come first, because the next line reads through rare_ without testing it.
      Rare().ownedSpeaker = std::make_unique<ObjectInfo>();
      speaker_ = rare_->ownedSpeaker.get();
      speaker_->Load(block);
    }
  }

  for (blocks->Rewind(); !blocks->IsAtEnd(); blocks->Advance()) {
    ConfigBlock* block = blocks->GetCurrent();
    if (!block) continue;
    // Unlike the first pass, this one keeps blocks without a type, so that their typename still
    // counts. If several blocks give one, the last wins.
    const String type = block->FindByName("type") ? GetBlockType(block) : String("unidentified");
    if (block->FindByName("typename")) typeName_ = GetConfigValue("typename", block);
    if (type == "debris") {
      for (block->Rewind(); !block->IsAtEnd(); block->Advance()) {
        // The key may occur many times in one block, so the entries are walked and each match is
        // added, where a lookup by name would give a single value.
        if (block->GetCurrentName() == "debris") debris_.push_back(*block->GetCurrent());
      }
    } else if (type == "symbols") {
      AddSymbols(*block);
    } else if (type == "material") {
      // Blocks are handled in file order, so a material has to stand before the model block that
      // relies on it.
      if (engine) DefineMaterial(*engine, block, nullptr);
    } else if (type == "model") {
      ModelObject* model = nullptr;
      // "file" wins when both keys are present. It passes the caller's privateModels on, while
      // "pfile" sets that argument to true whatever the caller asked for.
      if (block->FindByName("file")) {
        model =
            new ModelObject(configName.GetText(), GetConfigValue("file", block), "", privateModels);
      } else if (block->FindByName("pfile")) {
        model = new ModelObject(configName.GetText(), GetConfigValue("pfile", block), "", true);
      }
      if (!model) continue;
      // Added before the renderer's model is checked: a model without one still counts in models_,
      // and only its "simple" and "color" entries are skipped.
      AddModel(model);
      RenderModel* rm = model->GetRendererModel();
      if (!rm) continue;
      if (block->FindByName("simple")) {
        // Only a value of exactly 1 turns it on; 0 and 2 both turn it off.
        rm->SetSimple(String(GetConfigValue("simple", block)).ToFloat() == 1.0f);
      }
      if (block->FindByName("color") && renderer) {
        const Color color = ParseColor(GetConfigValue("color", block));
        for (const auto& mesh : rm->Meshes()) {
          // A mesh without a material gets one under its own name and keeps its texture. An
          // existing material is changed in place, so the colour shows wherever else that material
          // is used.
          if (!mesh->GetMaterial()) {
            RenderMaterial* material = rm->CreateSharedMaterial(mesh->GetName());
            material->SetTexture(mesh->GetTexture());
            mesh->SetMaterial(material);
          }
          mesh->GetMaterial()->SetColor(Color(0.0f, 0.0f, 0.0f));
          mesh->GetMaterial()->SetBColor(color);
        }
      }
    }
  }

  // Set before the keys are read, so that an object without "lifetime" has -1 and not the value of
  // an earlier build.
  countdown_ = -1.0f;
  // Each match assigns at once, so when a key occurs twice the later entry wins. Keys not listed
  // here are passed over.
  for (own->Rewind(); !own->IsAtEnd(); own->Advance()) {
    const char* key = own->GetCurrentKey();
    const String& value = *own->GetCurrent();
    const char* text = value.GetText();
    if (std::strcmp(key, "hp") == 0) {
      hitpoints_ = maxHitpoints_ = static_cast<float>(TextToFloat(text));
    } else if (std::strcmp(key, "mass") == 0) {
      mass_ = static_cast<float>(TextToFloat(text));
    } else if (std::strcmp(key, "child-dependency-lvl") == 0) {
      SetChildDependencyLevel(value.ToInt());
    } else if (std::strcmp(key, "ignorerange") == 0) {
      SetIgnoreRange(value.ToFloat());
    } else if (std::strcmp(key, "lifetime") == 0) {
      countdown_ = static_cast<float>(TextToFloat(text));
    } else if (std::strcmp(key, "nocollision") == 0) {
      SetNoCollision(value.ToFloat() > 0.0f, true);
    } else if (std::strcmp(key, "destroy-time") == 0) {
      destroyTime_ = value.ToFloat();
    } else if (std::strcmp(key, "navigateable") == 0) {
      SetNavigable(value.ToFloat() > 0.0f);
    } else if (std::strcmp(key, "targetable") == 0) {
      targetable_ = value.ToInt();
    } else if (std::strcmp(key, "explosive-strength") == 0) {
      // A whole number: a fractional text loses its fraction.
      explosiveStrength_ = std::trunc(static_cast<float>(TextToFloat(text)));
    } else if (std::strcmp(key, "explosion") == 0) {
      // An effect that can't be found or built leaves the present explosion_ in place.
      if (ParticleSystem* effect = FindOrBuildExplosion(text)) explosion_ = effect;
    }
  }

  if (info_ == DefaultObjectInfo() || models_.empty() || !renderer || !engine) return;
  RenderMaterial* defaultIcon = engine->FindMaterial("icon-default-big");
  // An icon of the object's own is kept; only a missing one or the default is replaced by a
  // rendered picture.
  if (info_->GetIcon() && info_->GetIcon() != defaultIcon) return;
  // The objects of one configuration show the same models: the first one's picture serves all.
  RenderMaterial*& shared = engine->renderedIcons[configName.GetText()];
  // shared refers to the engine's table entry, so the assignment also stores the picture for the
  // next object. A failed rendering leaves it null, and the next object tries again.
  if (!shared) shared = RenderIcon(*engine, *renderer);
  if (shared) info_->SetIcon(shared);
}

RenderMaterial* WorldObject::RenderIcon(Engine& engine, IHalcyx3D& renderer) {
  RenderTexture* texture = renderer.CreateRenderTarget(64, 64, 1);
  // Rendering comes before the material is created, so a failure leaves no icon material behind.
  if (!engine.RenderObjectIcon(texture, this, Rotation(0.0f, 0.0f, 0.0f, 1.0f))) return nullptr;
  RenderMaterial* icon = renderer.CreateMaterial("icon-rendered");
  icon->SetTexture(texture);
  icon->SetAlphaBlendMode(2);
  icon->SetColor(Color(1.0f, 1.0f, 1.0f));
  icon->SetBColor(Color(1.0f, 1.0f, 1.0f));
  return icon;
}

// Does its work once, guarded by configLoaded_. An object without a configuration is marked loaded
// too, but its models are not searched for collision spheres.
void WorldObject::LoadConfig() {
  if (configLoaded_) return;
  ConfigBlock* block = GetConfig();
  if (!block) {
    configLoaded_ = true;
    return;
  }
  if (block->FindByName("config")) {
    RequestModel(this, (String("config-") + GetConfigValue("config", block)).GetText());
  }
  configLoaded_ = true;
  // ApplyDamage ignores hits while this flag is set.
  detached_ = false;
  for (ModelObject* model : models_) {
    RenderIterator<RenderHelper>* helpers = model ? model->GetHelperIterator() : nullptr;
    if (!helpers) continue;
    for (; !helpers->AtEnd(); helpers->Next()) {
      RenderHelper* helper = helpers->Current();
      // Ten characters are compared, the whole length of the prefix, so "zcollision01" counts as
      // well.
      if (std::strncmp(helper->GetName(), "zcollision", 10) == 0) {
        AddCollisionSphere(helper->GetPosition(), helper->GetRadius());
      }
    }
    helpers->Delete(1);
  }
  // Comes last, as the "config" entry is read above; after this the object's entries are gone.
  DeleteConfig();
}

// Both lists grow together, so that one index gives the centre and the radius of the same sphere.
// Collide turns the centres by the object's direction, so they are stored unturned.
void WorldObject::AddCollisionSphere(const Vector& centre, float radius) {
  sphereCentres_.push_back(centre);
  sphereRadii_.push_back(radius);
}
