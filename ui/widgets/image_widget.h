// A picture drawn over the widget's rectangle, tinted by the mouse state, with a tooltip while
// hovered; menu files use it for their "image" items.
#pragma once

#include <cstdint>

#include "ui/widgets/ui_widget.h"

class RenderImage;
class RenderMaterial;

class ImageWidget : public UIWidget {
 public:
  static constexpr std::int32_t kTypeCode = 2006;

  // A picture material is drawn as it is; a texture gets a picture material of its own.
  ImageWidget(std::int32_t imageX, std::int32_t imageY, std::int32_t imageWidth,
              std::int32_t imageHeight, RenderImage* image, FontPort* font);

  const char* GetName() const override { return GetTitleText(); }
  // The first texture makes the picture; later ones go into it; null takes the picture away, and
  // a texture after it goes into the picture made before (renderer materials are never freed: a
  // speaker's portrait shown for each radio line would otherwise leave one behind each time).
  void SetImage(RenderTexture* texture) override;
  void SetPicture(RenderMaterial* material) { picture = material; }
  RenderMaterial* GetPicture() const { return picture; }

  void Draw(Engine* engine) override;
  void DrawSelf(Engine* engine) override;

  String tooltipText{""};
  FontPort* tooltipFont = nullptr;
  RenderMaterial* picture = nullptr;

 private:
  // Sets the picture from a material or a texture.
  void TakeImage(RenderImage* image);

  // The picture material made for a texture, kept for the next texture.
  RenderMaterial* madePicture_ = nullptr;
};
