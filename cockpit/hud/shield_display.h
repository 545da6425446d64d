// The HUD's picture of an object's shield and hull: two concentric rings split into a front
// (lower) and a rear (upper) half, each half's inner ring filling over the first half of its
// level and the outer ring over the second; the object's icon in the middle tinted by its hull
// level; and the front, rear and hull percentages. A status window makes one on its first
// drawing and hands it the object it shows.
#pragma once

#include <cstdint>
#include <string>

#include "ui/widgets/ui_widget.h"

class FontPort;
class RenderMaterial;
class WorldObject;

class ShieldDisplay : public UIWidget {
 public:
  static constexpr std::int32_t kTypeCode = 2008;
  static constexpr const char* kInnerImage = "shield-inner";
  static constexpr const char* kOuterImage = "shield-outer";
  static constexpr const char* kDefaultIcon = "icon-default";
  // The icon quad's side in pixels.
  static constexpr float kIconSize = 64.0f;

  // The ring centre (the widget's position) and the ring size (outer diameter) in pixels.
  ShieldDisplay(std::int32_t centreX, std::int32_t centreY, float ringSize);
  ~ShieldDisplay() override;

  void SetFont(FontPort* newFont) { font = newFont; }
  // Makes the four ring materials and the three quads once (nothing without an Engine).
  void LoadImages(Engine* engine, const char* innerName, const char* outerName);
  // Recomputes the rings, the icon and the texts from the object (null: nothing shown).
  void SetObject(WorldObject* object);

  // Messages of the hundred from 100300 go to the numeric message handler; others to the base.
  void HandleEvent(Message* message) override;
  void SetAlignment(Engine* engine, std::int32_t horizontalMode,
                    std::int32_t verticalMode) override;
  void UpdateScreenPosition(Engine* engine) override;
  void DrawSelf(Engine* engine) override;
  // Size requests are ignored.
  void Resize(std::int32_t, std::int32_t) override {}

  float GetRingSize() const { return ringSize; }
  bool AreRingsHidden() const { return ringsHidden; }
  bool AreImagesLoaded() const { return imagesLoaded; }
  const std::string& GetFrontText() const { return frontText; }
  const std::string& GetRearText() const { return rearText; }
  const std::string& GetHullText() const { return hullText; }
  RenderMaterial* GetFrontInner() const { return frontInner; }
  RenderMaterial* GetFrontOuter() const { return frontOuter; }
  RenderMaterial* GetRearInner() const { return rearInner; }
  RenderMaterial* GetRearOuter() const { return rearOuter; }
  RenderMaterial* GetIcon() const { return icon; }
  std::int32_t GetUpperQuad() const { return upperQuad; }
  std::int32_t GetLowerQuad() const { return lowerQuad; }
  std::int32_t GetIconQuad() const { return iconQuad; }

 private:
  // The inner and outer materials and the percentage text of one half from its energy: the
  // text reads the rings' level, so both always agree.
  void ShowHalf(RenderMaterial* inner, RenderMaterial* outer, std::string& text, float energy,
                float maximum);

  float ringSize;
  bool imagesLoaded = false;
  bool repositionPending = true;
  bool ringsHidden = true;
  FontPort* font = nullptr;
  std::string frontText, rearText, hullText;
  std::int32_t lowerQuad = -1, upperQuad = -1, iconQuad = -1;
  RenderMaterial* frontInner = nullptr;
  RenderMaterial* frontOuter = nullptr;
  RenderMaterial* rearInner = nullptr;
  RenderMaterial* rearOuter = nullptr;
  RenderMaterial* icon = nullptr;
  RenderMaterial* defaultIcon = nullptr;
};
