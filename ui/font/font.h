// A bitmap font cut from one image: the image is scanned for rows of glyphs and, within each
// row, for glyph boxes separated by empty columns; each box becomes a square texture with its
// own renderer material. The characters come from a letters text that lists them in image
// order, one "|"-separated group per row and one " "-separated token per box. Text is measured
// and drawn glyph by glyph as 2D pictures through a renderer scene.
#pragma once

#include <cstdint>
#include <vector>

#include "core/string.h"
#include "engine/ports/presentation.h"
#include "platform/math/math.h"

class IHalcyx3D;
class RenderMaterial;
class RenderScene;

class Font : public FontPort {
 public:
  static constexpr int kTableSize = 256;
  static constexpr float kDefaultKern = 0.5f;

  // The index of a character in the per-character tables: its code as a signed byte + 128.
  static int TableIndex(char c) { return static_cast<int>(static_cast<signed char>(c)) + 128; }

  Font(IHalcyx3D* renderer, RenderScene* scene);

  // Reads the image file through the renderer and cuts its glyphs. Without an image the font
  // keeps no glyphs.
  void Load(const char* letters, const char* file);

  // 1 while the font has no glyph, else the line height truncated.
  int GetHeight() const override;
  // Integer pixels (returned as a float): glyph widths x scale + kern over every character but
  // line feed and carriage return; characters without a glyph advance like 'i'.
  float GetTextWidth(const char* text, float scale) const override;
  // DrawText into the font's own scene with the overlay flag set.
  void Print(int x, int y, float scale, const Color& color, const char* text, float transparency,
             int align, int highlight) override;
  void SetScene(RenderScene* scene) override { scene_ = scene; }

  // Draws into the given scene. align: 0 left, 1 centred (also vertically on y), 2 right.
  // cursor: the index of the character drawn white over the cursor picture, -1 for the cursor
  // in front of the text, anything else (-999) for none.
  void DrawText(RenderScene* scene, bool overlay, int x, int y, float scale, const Color& color,
                const char* text, float transparency, int align, int cursor) override;

  float GetKern() const { return kern_; }
  void SetKern(float kern) { kern_ = kern; }
  RenderScene* GetScene() const { return scene_; }
  float GetScreenScale() const { return screenScale_; }
  bool IsColourKeyed() const { return colourKeyed_; }
  int GetGlyphCount() const { return glyphCount_; }
  float GetLineHeight() const { return lineHeight_; }
  // Per character: its glyph material (null without one), the advance in image pixels, the rows
  // from the top of its band to its base row, and its texture size.
  RenderMaterial* GetGlyphMaterial(char c) const { return materials_[TableIndex(c)]; }
  int GetGlyphWidth(char c) const { return widths_[TableIndex(c)]; }
  int GetGlyphBase(char c) const { return bases_[TableIndex(c)]; }
  int GetGlyphTextureWidth(char c) const { return textureWidths_[TableIndex(c)]; }
  int GetGlyphTextureHeight(char c) const { return textureHeights_[TableIndex(c)]; }
  // The table index of the first glyph cut, -1 before any.
  int GetReferenceIndex() const { return reference_; }

 private:
  static constexpr int kFallbackIndex = 233;  // 'i'
  static constexpr int kMaxBox = 100;

  void InitDefaults();
  // Cuts the glyphs of one row group from the band y1..y2.
  void BuildGlyphs(const String& group, int y1, int y2, int baseRow);
  // The glyph of the box x1..x2-1, y1..y2-1 as a new material, or null when nothing is left of
  // it after clamping to the reference texture size.
  RenderMaterial* GetLetter(int x1, int y1, int x2, int y2, int index, int baseRow);
  void ReportBadBox(int index, int x1, int y1, int x2, int y2) const;
  // The advance of the character at the table index (the fallback's without a glyph).
  float AdvanceOf(int index, float scale) const;

  IHalcyx3D* renderer_;
  RenderScene* scene_;
  float screenScale_ = 1.0f;
  float kern_ = kDefaultKern;

  std::vector<std::uint32_t> pixels_;
  int imageWidth_ = 0;
  int imageHeight_ = 0;
  bool colourKeyed_ = false;

  RenderMaterial* materials_[kTableSize] = {};
  int textureWidths_[kTableSize] = {};
  int textureHeights_[kTableSize] = {};
  int widths_[kTableSize] = {};
  int bases_[kTableSize] = {};

  int glyphCount_ = 0;
  int reference_ = -1;
  float glyphHeightSum_ = 0.0f;
  float averageGlyphHeight_ = 0.0f;
  bool averageComputed_ = false;
  float lineHeight_ = 15.0f;
};
