// Information records of world objects (description, icons, theme colour, activation sound,
// speaker) and speakers with their weighted radio phrases. Two shared defaults serve every
// object until its configuration gives it its own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/config_block.h"
#include "core/named_hash_table.h"
#include "core/string.h"
#include "engine/ports/objects.h"
#include "object/zobject.h"
#include "platform/math/math.h"

class RenderMaterial;
class SpeakerInfo;

class ObjectInfo : public zObject {
 public:
  ObjectInfo();
  ~ObjectInfo() override;

  void SetDefaults();
  // The symbol loader of objects stays callable beside the block reader.
  using zObject::Load;
  virtual void Load(ConfigBlock* block);

  const String& GetDescription() const { return description_; }
  void SetDescription(const char* text) { description_ = text; }
  RenderMaterial* GetIcon() const { return icon_; }
  void SetIcon(RenderMaterial* icon) { icon_ = icon; }
  RenderMaterial* GetSmallIcon() const { return smallIcon_; }
  const Color& GetThemeColor() const { return themeColor_; }
  void SetThemeColor(const Color& c) { themeColor_ = c; }
  SpeakerInfo* GetSpeakerReference() const { return speakerReference_; }
  void SetSpeakerReference(SpeakerInfo* speaker) { speakerReference_ = speaker; }
  std::int32_t GetActivateSound() const { return activateSound_; }
  // What the engine reads of the record (the speaker of a message line).
  ObjectInfoPort* AsPort() { return &port_; }

 protected:
  String description_;
  RenderMaterial* icon_ = nullptr;
  RenderMaterial* smallIcon_ = nullptr;
  Color themeColor_{1.0f, 1.0f, 1.0f};
  SpeakerInfo* speakerReference_ = nullptr;
  std::int32_t activateSound_ = 0;

 private:
  class PortView : public ObjectInfoPort {
   public:
    explicit PortView(ObjectInfo& info) : info_(info) {}
    const String& GetName() const override { return info_.name; }
    const Color& GetColor() const override { return info_.themeColor_; }
    RenderTexture* GetIcon() const override;

   private:
    ObjectInfo& info_;
  };
  PortView port_{*this};
};

// One variant of a phrase with its share of the range 0..1.
struct Phrase {
  String text;
  float weight = 1.0f;
  float low = 0.0f, high = 0.0f;
};

// The variants of one phrase key; owns them.
class PhraseList {
 public:
  void Add(std::unique_ptr<Phrase> phrase);
  // Weights of 0 or below count 1; shares sum to 1; bounds follow in list order.
  void Normalize();
  void Clear() { phrases_.clear(); }
  std::int32_t GetCount() const { return static_cast<std::int32_t>(phrases_.size()); }
  Phrase& At(std::int32_t i) { return *phrases_[i]; }

 private:
  std::vector<std::unique_ptr<Phrase>> phrases_;
};

class PhraseTable {
 public:
  PhraseTable() : lists_(32, true) {}
  void AddPhrase(const char* key, const char* text);
  // index < 0: a weighted random variant, whose weight then drops to a quarter; else the
  // variant of that index. Null when there is none.
  const char* PickPhrase(const char* key, std::int32_t index);
  std::int32_t GetCount() const { return count_; }
  // The variants of a key, or null.
  PhraseList* GetList(const char* key) { return lists_.FindByName(key); }

 private:
  NamedHashTable<PhraseList> lists_;
  std::int32_t count_ = 0;
};

class SpeakerInfo : public ObjectInfo {
 public:
  SpeakerInfo();
  // The record's keys, then every "phrase-KEY" entry as a variant of KEY.
  void Load(ConfigBlock* block) override;
  PhraseTable& GetPhrases() { return phrases_; }
  SpeakerInfo* GetFallback() const { return fallback_; }
  void SetFallback(SpeakerInfo* speaker) { fallback_ = speaker; }

 private:
  PhraseTable phrases_;
  SpeakerInfo* fallback_ = nullptr;
};

// The shared default information and speaker records (plain information records).
ObjectInfo* DefaultObjectInfo();
ObjectInfo* DefaultSpeakerInfo();
