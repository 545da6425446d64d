// A world object's saved state (a list of named escaped values), its loading, its id setter
// and its copy of another world object.
#include <algorithm>
#include <memory>
#include <string>

#include "core/config_block.h"
#include "core/escaped_value.h"
#include "core/named_list.h"
#include "object/type_codes.h"
#include "objects/clone_object.h"
#include "objects/model_object.h"
#include "objects/object_info.h"
#include "objects/world_object.h"
#include "platform/render/halcyx3d.h"
#include "platform/win/exit.h"
#include "platform/win/messagebox.h"
#include "world/placement_epoch.h"

// Writes an object's state as named text values, reads it back one value at a time, and copies one
// object into another. Save and Load share the key names, so a key changed in one must change in
// the other. The models are nested: each writes its own state into a list that is stored as a
// single value. Clone works on the live fields instead, replacing the models and cloning the
// children, while the target keeps its own parent and world.
void WorldObject::Save(NamedList<String>& list) {
  zObject::Save(list);
  AddEncodedPosition(&list, position_, "position");
  AddEncodedVector(&list, velocity_, "velocity");
  AddEncodedDouble(&list, hitpoints_, "hitpoints");
  AddEncodedDouble(&list, maxHitpoints_, "max_hitpoints");
  AddEncodedBool(&list, alignToParent_, "alignToParent");
  AddEncodedBool(&list, alignToCamera_, "alignToCamera");
  // The count includes null slots, which write no entry below. Of 3 slots with one null, 2 entries
  // are saved, and loading fills the list up to 3 again.
  AddEncodedLongint(&list, static_cast<std::int32_t>(models_.size()), "NumModels");
  NamedList<String> models(true);
  for (ModelObject* model : models_) {
    if (!model) continue;
    auto* text = new String();
    model->SaveState(*text);
    models.Add(text, String(model->GetName()));
  }
  AddEncodedNamedList(&list, &models, "models");
  AddEncodedRotation(&list, direction_, "direction");
  AddEncodedRotation(&list, ddelta_, "ddelta");
  AddEncodedVector(&list, angleDelta_, "angledelta");
  AddEncodedDouble(&list, yawRate_, "xo");
  AddEncodedDouble(&list, pitchRate_, "yo");
  AddEncodedDouble(&list, rollRate_, "zo");
}

// Handles one named value per call, with a null value read as empty text. The count in NumModels
// has to arrive before models to have an effect on it.
void WorldObject::Load(const String& key, const String* value, zObject** objects,
                       std::int32_t count) {
  Stir();
  const String& text = value ? *value : String::Empty();
  auto real = [&] { return static_cast<float>(DecodeDouble(text)); };
  if (key == "position") {
    position_ = DecodePosition(text);
    NoteMoved();
  } else if (key == "velocity") {
    velocity_ = DecodeVector(text);
  } else if (key == "hitpoints") {
    hitpoints_ = real();
  } else if (key == "max_hitpoints") {
    maxHitpoints_ = real();
  } else if (key == "alignToParent") {
    alignToParent_ = DecodeLongint(text) > 0;
  } else if (key == "alignToCamera") {
    alignToCamera_ = DecodeLongint(text) > 0;
  } else if (key == "NumModels") {
    // Until "models" arrives the current models stay; the count sizes the new array.
    loadedModelCount_ = std::max(DecodeLongint(text), 0);
  } else if (key == "models") {
    // The old models go; exactly the decoded entries come, empty shells filled up to the saved
    // count. A value that does not decode gives no models.
    const std::int32_t wanted = loadedModelCount_ >= 0 ? loadedModelCount_ : GetModelCount();
    ClearModels();
    const std::unique_ptr<NamedList<String>> list = DecodeNamedList(text);
    if (!list) return;
    for (list->Rewind(); !list->IsAtEnd(); list->Advance()) {
      // Entries beyond the saved count are dropped.
      if (static_cast<std::int32_t>(models_.size()) >= wanted) break;
      auto* model = new ModelObject();
      const String* entry = list->GetCurrent();
      model->LoadState(entry ? *entry : String::Empty(), objects, count);
      models_.push_back(model);
    }
    // A short list is padded with null, so code that walks the models has to check each slot.
    models_.resize(static_cast<std::size_t>(wanted), nullptr);
    NotePlacementChange(typeCode);
  } else if (key == "direction") {
    direction_ = DecodeRotation(text);
    // The axes are not saved; the next update in a world rebuilds them from the direction.
    axesDirty_ = true;
  } else if (key == "ddelta") {
    ddelta_ = DecodeRotation(text);
  } else if (key == "angledelta") {
    angleDelta_ = DecodeVector(text);
  } else if (key == "xo") {
    yawRate_ = real();
  } else if (key == "yo") {
    pitchRate_ = real();
  } else if (key == "zo") {
    rollRate_ = real();
  }
}

void WorldObject::SetId(std::int32_t value) {
  zObject::SetId(value);
  for (ModelObject* model : models_) {
    // The renderer's models carry the object's id too and have to change with it.
    if (model && model->GetRendererModel()) model->GetRendererModel()->SetId(value);
  }
}

void WorldObject::Clone(zObject* source) {
  if (!source) return;
  Stir();
  WorldObject* other = AsWorld(source);
  // Only a world object can be the source; any other type ends the program with a message.
  if (!other) {
    const std::string text =
        "Error cloning object - zClass (type) mismatch: " + std::to_string(typeCode) +
        " != " + std::to_string(source->GetTypeCode());
    MessageBoxA(nullptr, text.c_str(), "zEngine internal error", 0);
    plat::Exit(plat::kExitFatalData, plat::ExitKind::Fatal);
  }
  CopySymbols(other);
  CopyConfigEntries(config.get(), other->config.get());
  name = other->name.GetText();
  fullName = other->fullName.GetText();
  ownedInfo_.reset();
  // The copy gives up info of its own and uses the source's from here on.
  info_ = other->info_;
  mass_ = other->mass_;
  ignoreRangeSquared_ = other->ignoreRangeSquared_;
  SetChildDependencyLevel(other->childDependencyLevel_);
  hitpoints_ = other->hitpoints_;
  maxHitpoints_ = other->maxHitpoints_;
  destructible_ = other->destructible_;
  detached_ = other->detached_;
  countdown_ = other->countdown_;
  active = other->active;
  suspended_ = other->suspended_;
  // Has to be set before CopyModelsFrom, because AddModel reports the placement change under this
  // type code.
  typeCode = other->typeCode;
  radius_ = other->radius_;
  sizeRatio1_ = other->sizeRatio1_;
  sizeRatio2_ = other->sizeRatio2_;
  radiusComputed_ = other->radiusComputed_;
  noCollision_ = other->noCollision_;
  rememberedNoCollision_ = other->noCollision_;
  position_ = other->position_;
  NoteMoved();
  velocity_ = other->velocity_;
  direction_ = other->direction_;
  ddelta_ = other->ddelta_;
  explosiveStrength_ = other->explosiveStrength_;
  // The block list belongs to the Engine's cache; the debris names are copied.
  debris_ = other->debris_;
  configName = other->configName;
  configBlocks = other->configBlocks;
  // Makes the copy's next update load the configuration by the name and blocks just taken over.
  configLoaded_ = false;
  // Also measures the radius again from the new models, replacing the value copied above.
  CopyModelsFrom(other);
  explosion_ = other->explosion_;
  sphereCentres_ = other->sphereCentres_;
  sphereRadii_ = other->sphereRadii_;
  // A world place worked out before the copy no longer fits the new position and direction.
  transformValid_ = false;
  axesDirty_ = true;
  // Lights stay with their original; the child array grows once for the copies.
  children.reserve(children.size() + other->children.size());
  for (std::int32_t i = 0; i < other->GetChildCount(); ++i) {
    zObject* child = other->GetChildren()[i];
    if (child && child->GetTypeCode() != kTypeLight) CloneObject(child, this);
  }
}

// Starts from an object with an empty configuration text and lets Clone fill it. Clone copies no
// world, so joining one is left to the caller.
zObject* WorldObject::Duplicate() {
  auto* copy = new WorldObject(name.GetText(), "", false);
  copy->Clone(this);
  return copy;
}
