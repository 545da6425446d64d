/*
 * Fills the information records of world objects from configuration blocks and picks a speaker's
 * phrases by weighted chance. A record starts from SetDefaults, and Load then replaces the fields
 * its block names. A speaker's Load also sends its phrase entries to the table, where each
 * addition renormalizes the list it joins. A random PickPhrase lowers the weight it used, so its
 * result depends on the picks before it.
 */
#include "objects/object_info.h"

#include <cstring>

#include "core/math_text.h"
#include "engine/core/engine.h"
#include "objects/object_settings.h"
#include "platform/random/random.h"
#include "platform/render/halcyx3d.h"

namespace {

// A picture file as an icon material (alpha from the texture).
RenderMaterial* LoadIconMaterial(const char* file) {
  Engine* engine = ObjectEngine();
  if (!engine || !engine->renderer) return nullptr;
  IHalcyx3D* renderer = engine->renderer;
  RenderTexture* texture = renderer->LoadTexture(file, 1, 0, 0);
  RenderMaterial* material = renderer->CreateMaterial(file);
  material->SetTexture(texture);
  material->SetAlphaBlendMode(2);
  return material;
}

}  // namespace

ObjectInfo::ObjectInfo() { SetDefaults(); }

ObjectInfo::~ObjectInfo() = default;

void ObjectInfo::SetDefaults() {
  // Objects made while the default icon is missing set the shared records' defaults again: the
  // text is made anew only when it differs.
  if (description_.View() != "unknown" || !description_.IsSet() || description_.IsEscaped()) {
    description_ = "unknown";
  }
  Engine* engine = ObjectEngine();
  icon_ = engine ? engine->FindMaterial("icon-default-big") : nullptr;
  smallIcon_ = nullptr;
  themeColor_ = Color(1.0f, 1.0f, 1.0f);
  speakerReference_ = nullptr;
  activateSound_ = 0;
}

void ObjectInfo::Load(ConfigBlock* block) {
  // This text stays when the block is null or has no description; the other fields keep what they
  // held before the call.
  description_ = "unavailable";
  if (!block) return;
  if (block->FindByName("name")) SetName(GetConfigValue("name", block));
  if (block->FindByName("description")) description_ = GetConfigValue("description", block);
  Engine* engine = ObjectEngine();
  if (block->FindByName("icon-material") && engine) {
    icon_ = engine->FindMaterial(GetConfigValue("icon-material", block));
  }
  if (block->FindByName("activate-sfx")) {
    if (engine) activateSound_ = engine->FindSampleId(GetConfigValue("activate-sfx", block));
  } else if (block->FindByName("icon")) {
    icon_ = LoadIconMaterial(GetConfigValue("icon", block));
  }
  if (block->FindByName("smallicon"))
    smallIcon_ = LoadIconMaterial(GetConfigValue("smallicon", block));
  if (block->FindByName("theme-color")) {
    themeColor_ = ParseColorOrWhite(GetConfigValue("theme-color", block));
  }
}

RenderTexture* ObjectInfo::PortView::GetIcon() const {
  return info_.icon_ ? info_.icon_->GetTexture() : nullptr;
}

void PhraseList::Add(std::unique_ptr<Phrase> phrase) {
  phrases_.push_back(std::move(phrase));
  Normalize();
}

// Must run after a change to the list or a weight, because PickPhrase reads the bounds set here.
// Weights 1 and 3 become 0.25 and 0.75, with bounds 0..0.25 and 0.25..1.
void PhraseList::Normalize() {
  float sum = 0.0f;
  for (auto& p : phrases_) {
    if (p->weight <= 0.0f) p->weight = 1.0f;
    sum += p->weight;
  }
  if (sum <= 0.0f) sum = 1.0f;
  float low = 0.0f;
  for (auto& p : phrases_) {
    p->weight /= sum;
    p->low = low;
    p->high = low + p->weight;
    low = p->high;
  }
}

void PhraseTable::AddPhrase(const char* key, const char* text) {
  auto phrase = std::make_unique<Phrase>();
  phrase->text = text;
  PhraseList* list = lists_.FindByName(key);
  const bool fresh = !list;
  // The weight 1/n equals the average share of the n variants already there, whose shares sum to
  // 1. A second variant enters with 1 beside 1, giving 0.5 each; a third enters with 0.5, giving a
  // third each.
  if (fresh)
    list = new PhraseList();
  else
    phrase->weight = 1.0f / static_cast<float>(list->GetCount());
  list->Add(std::move(phrase));
  if (fresh) lists_.Add(list, key);
  ++count_;
}

const char* PhraseTable::PickPhrase(const char* key, std::int32_t index) {
  PhraseList* list = lists_.FindByName(key);
  if (!list || list->GetCount() == 0) return nullptr;
  if (index >= list->GetCount()) return nullptr;
  if (index >= 0) return list->At(index).text.GetText();
  const float r = static_cast<float>(plat::Rand()) / 32767.0f;
  // When rounding leaves r outside every share, the last variant is taken.
  std::int32_t chosen = list->GetCount() - 1;
  for (std::int32_t i = 0; i < list->GetCount(); ++i) {
    if (list->At(i).low <= r && r <= list->At(i).high) {
      chosen = i;
      break;
    }
  }
  Phrase& phrase = list->At(chosen);
  // Makes an immediate repeat less likely without ruling it out: of two variants at 0.5, the
  // chosen one falls to 0.125 and, after normalizing, they hold 0.2 and 0.8.
  phrase.weight *= 0.25f;
  list->Normalize();
  return phrase.text.GetText();
}

SpeakerInfo::SpeakerInfo() { themeColor_ = Color(1.0f, 1.0f, 1.0f); }

void SpeakerInfo::Load(ConfigBlock* block) {
  ObjectInfo::Load(block);
  if (block) {
    for (block->Rewind(); !block->IsAtEnd(); block->Advance()) {
      const char* key = block->GetCurrentKey();
      // The seven characters of the prefix are cut off. Walking the entries lets a key that occurs
      // several times add several variants.
      if (std::strlen(key) >= 7 && std::strncmp(key, "phrase-", 7) == 0) {
        phrases_.AddPhrase(key + 7, block->GetCurrent()->GetText());
      }
    }
  }
  // A speaker refers to itself, even after a null block.
  speakerReference_ = this;
}

ObjectInfo* DefaultObjectInfo() {
  static ObjectInfo info;
  return &info;
}

ObjectInfo* DefaultSpeakerInfo() {
  static ObjectInfo info;
  return &info;
}
