/*
 * Cuts a picture of letters into one texture and material per glyph, then measures and draws text
 * with them. Load reads the pixels, finds the bands of glyphs and passes each band to BuildGlyphs,
 * which has GetLetter fill the tables indexed by character. The first glyph built becomes the
 * reference: its texture size and base row apply to the later ones, and DrawText takes its sprite
 * size, line step and cursor picture from it. Loading has to come before the first drawing,
 * because the average glyph height is computed once and then kept.
 */
#include "ui/font/font.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/named_list.h"
#include "platform/math/float_to_int.h"
#include "platform/render/halcyx3d.h"
#include "platform/win/messagebox.h"
#include "ui/font/glyph_scan.h"

namespace {

constexpr int kBlendFromTexture = 2;  // "tex": alpha from the glyph texture
// Matches no text position, so DrawText draws this cursor once, at the start of the text, before
// the loop.
constexpr int kCursorInFront = -1;

// 16, doubled while n is larger and the size is below 512.
int NextPowerOfTwo(int n) {
  int size = 16;
  while (n > size && size < 512) size *= 2;
  return size;
}

int TruncToInt(float value) { return plat::ToIntClamped(value); }

}  // namespace

Font::Font(IHalcyx3D* renderer, RenderScene* scene) : renderer_(renderer), scene_(scene) {
  InitDefaults();
  // The scale is relative to a screen 640 wide, so a width of 1280 gives 2. Without a renderer the
  // field keeps its earlier value.
  if (renderer_) screenScale_ = static_cast<float>(renderer_->GetScreenWidth()) / 640.0f;
}

void Font::InitDefaults() {
  kern_ = kDefaultKern;
  std::fill(std::begin(materials_), std::end(materials_), nullptr);
  std::fill(std::begin(textureWidths_), std::end(textureWidths_), 0);
  std::fill(std::begin(textureHeights_), std::end(textureHeights_), 0);
  std::fill(std::begin(widths_), std::end(widths_), 0);
  std::fill(std::begin(bases_), std::end(bases_), 0);
  glyphCount_ = 0;
  // -1 means no reference glyph yet; code that indexes the tables with it outside GetLetter has to
  // check for that first.
  reference_ = -1;
  glyphHeightSum_ = 0.0f;
  averageGlyphHeight_ = 0.0f;
  averageComputed_ = false;
  lineHeight_ = 15.0f;
}

// ---- Loading -----------------------------------------------------------------------------

void Font::Load(const char* letters, const char* file) {
  if (!renderer_) return;
  RenderTexture* texture = renderer_->LoadTexture(file ? file : "", 1, 0, 0);
  if (!texture) return;
  imageWidth_ = texture->GetWidth();
  imageHeight_ = texture->GetHeight();
  pixels_.assign(static_cast<std::size_t>(imageWidth_) * static_cast<std::size_t>(imageHeight_),
                 0u);
  if (!pixels_.empty()) texture->GetPixels(pixels_.data());
  const std::uint32_t firstAlpha = pixels_.empty() ? 0u : pixels_.front() >> 24;
  // If all pixels have the same alpha, the alpha channel cannot show the glyph shapes, and
  // GetLetter derives alpha from brightness instead.
  colourKeyed_ = std::all_of(pixels_.begin(), pixels_.end(),
                             [firstAlpha](std::uint32_t p) { return (p >> 24) == firstAlpha; });

  if (!pixels_.empty()) {
    const String lettersText(letters ? letters : "");
    NamedList<String> groups(true);
    String::Split(&groups, "|", &lettersText, String::kNoSplitLimit);
    const GlyphScan scan(pixels_, imageWidth_, imageHeight_, colourKeyed_);
    int y = scan.FirstFilledRow();
    // Bands and groups advance together, so the groups in the letters text must follow the picture
    // from top to bottom. Whichever runs out first ends the loading.
    while (!scan.RowsEmptyBelow(y) && !groups.IsAtEnd()) {
      const int y2 = scan.NextEmptyRow(y, 0.01f);
      // The search for the base row starts halfway down the band: for y = 10 and y2 = 30 it starts
      // at row 20.
      const int baseRow = scan.NextEmptyRow(y + (y2 - y) / 2, 0.9f);
      const String* group = groups.GetCurrent();
      BuildGlyphs(group ? *group : String::Empty(), y, y2, baseRow);
      groups.Advance();
      y = scan.NextFilledRow(y2);
    }
  }
  // The glyphs are cut from the copy in pixels_, so the source texture is no longer needed.
  renderer_->ReleaseTexture(texture);
}

void Font::BuildGlyphs(const String& group, int y1, int y2, int baseRow) {
  NamedList<String> tokens(true);
  String::Split(&tokens, " ", &group, String::kNoSplitLimit);
  const bool hadGlyphs = glyphCount_ > 0;
  const GlyphScan scan(pixels_, imageWidth_, imageHeight_, colourKeyed_);
  int x = scan.FirstFilledColumn(y1, y2);
  while (!scan.ColumnsEmptyRightOf(x, y1, y2) && !tokens.IsAtEnd()) {
    const int x2 = scan.NextEmptyColumn(x, y1, y2) + 1;
    const String* token = tokens.GetCurrent();
    // Only the first character of a token counts. An empty token still uses up one glyph box,
    // stored under the index of '\0'.
    const char c = token && token->GetLength() > 0 ? token->GetText()[0] : '\0';
    const int index = TableIndex(c);
    materials_[index] = GetLetter(x, y1, x2, y2, index, baseRow);
    tokens.Advance();
    x = scan.NextFilledColumn(x2, y1, y2);
  }
  const int baseOfA = bases_[TableIndex('A')];
  // The first band sets the line height in any case, falling back to the reference glyph's base if
  // 'A' has none. A later band changes it only once 'A' has a base: with a reference base of 18
  // and an 'A' of base 22 in the second band, it goes from 18 to 22.
  if (!hadGlyphs || baseOfA != 0) {
    lineHeight_ = static_cast<float>(baseOfA);
    if (lineHeight_ <= 0.0f && reference_ >= 0)
      lineHeight_ = static_cast<float>(bases_[reference_]);
  }
}

void Font::ReportBadBox(int index, int x1, int y1, int x2, int y2) const {
  // Takes the table index as the character value plus 128, so 193 gives 'A'.
  const char letter[2] = {static_cast<char>(index - 128), '\0'};
  const std::string text = "Tried to get letter " + std::string(letter) + " " +
                           std::to_string(glyphCount_) + " at (" + std::to_string(x1) + "," +
                           std::to_string(y1) + ") (" + std::to_string(x2) + "," +
                           std::to_string(y2) + ")";
  MessageBoxA(nullptr, text.c_str(), "zFont Error", MB_OK);
}

RenderMaterial* Font::GetLetter(int x1, int y1, int x2, int y2, int index, int baseRow) {
  int w = x2 - x1;
  int h = y2 - y1;
  const int base = baseRow - y1;
  // The message does not stop the work; the box goes on to the cuts and the size check below.
  if (w < 1 || h < 1 || w > kMaxBox || h > kMaxBox) ReportBadBox(index, x1, y1, x2, y2);

  int tw = 0;
  int th = 0;
  // Textures are square and all share the size chosen here. A first glyph of 20 by 30 gives 32 by
  // 32, and a later one 40 wide keeps only 31 columns.
  if (glyphCount_ == 0) {
    tw = th = std::max(NextPowerOfTwo(w), NextPowerOfTwo(h));
    reference_ = index;
  } else {
    tw = textureWidths_[reference_];
    th = textureHeights_[reference_];
  }
  textureWidths_[index] = tw;
  textureHeights_[index] = th;
  // The uncut width is stored, so the advance in text follows the box in the picture. These
  // entries must be written before bases_[reference_] is read below, because the first glyph is
  // its own reference.
  widths_[index] = w;
  bases_[index] = base;

  if (w >= tw) w = tw - 1;
  if (h >= th) h = th - 1;
  if (w < 1 || h < 1) return nullptr;

  // The glyph's rows end on the reference glyph's base row, two columns in.
  const int referenceBase = bases_[reference_];
  const long total = static_cast<long>(tw) * th;
  std::vector<std::uint32_t> buffer(static_cast<std::size_t>(total), 0u);
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      // With a reference base of 25, a glyph 10 rows high fills rows 15 to 24. Positions outside
      // the buffer are skipped.
      const long position = static_cast<long>(r + referenceBase - h) * tw + c + 2;
      if (position < 0 || position >= total) continue;
      const int sx = x1 + c;
      const int sy = y1 + r;
      if (sx < 0 || sy < 0 || sx >= imageWidth_ || sy >= imageHeight_) continue;
      std::uint32_t pixel = pixels_[static_cast<std::size_t>(sy) * imageWidth_ + sx];
      if (colourKeyed_) {
        const int sum = static_cast<int>((pixel >> 16) & 0xFFu) +
                        static_cast<int>((pixel >> 8) & 0xFFu) + static_cast<int>(pixel & 0xFFu);
        // Half the channel sum, capped at 255, becomes alpha: grey 100, 100, 100 gives 150 and
        // white gives 255. The colour itself turns white so that the material's colour can tint
        // it.
        const int alpha = std::min(255, static_cast<int>(static_cast<float>(sum) * 0.5f));
        pixel = (static_cast<std::uint32_t>(alpha) << 24) | 0xFFFFFFu;
      }
      buffer[static_cast<std::size_t>(position)] = pixel;
    }
  }

  RenderTexture* texture = renderer_->CreateTexture(tw, th, 1);
  texture->SetPixels(buffer.data());
  RenderMaterial* material = renderer_->CreateMaterial("");
  material->SetColor(Color(1.0f, 1.0f, 1.0f));
  material->SetBaseTexture(texture);
  material->SetAlphaBlendMode(kBlendFromTexture);

  glyphHeightSum_ += static_cast<float>(h);
  ++glyphCount_;
  return material;
}

// ---- Measuring ---------------------------------------------------------------------------

int Font::GetHeight() const { return glyphCount_ == 0 ? 1 : TruncToInt(lineHeight_); }

// A character without a material takes the fallback entry's width, so it still leaves a space. The
// kerning is added unscaled.
float Font::AdvanceOf(int index, float scale) const {
  const int width = materials_[index] ? widths_[index] : widths_[kFallbackIndex];
  return static_cast<float>(width) * scale + kern_;
}

// Line breaks are skipped, not measured separately, so text of several lines gives the sum of all
// its lines.
float Font::GetTextWidth(const char* text, float scale) const {
  float sum = 0.0f;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '\n' || *p == '\r') continue;
    sum += AdvanceOf(TableIndex(*p), scale);
  }
  return static_cast<float>(TruncToInt(sum));
}

// ---- Drawing -----------------------------------------------------------------------------

void Font::Print(int x, int y, float scale, const Color& color, const char* text,
                 float transparency, int align, int highlight) {
  DrawText(scene_, true, x, y, scale, color, text, transparency, align, highlight);
}

void Font::DrawText(RenderScene* scene, bool overlay, int x, int y, float scale, const Color& color,
                    const char* text, float transparency, int align, int cursor) {
  if (!scene) return;
  if (!averageComputed_) {
    // A font without glyphs draws nothing; its average stays 0 rather than 0 / 0.
    averageGlyphHeight_ =
        glyphCount_ > 0 ? glyphHeightSum_ / static_cast<float>(glyphCount_) : 0.0f;
    averageComputed_ = true;
  }
  if (!text) text = "";
  const float referenceBase = reference_ >= 0 ? static_cast<float>(bases_[reference_]) : 0.0f;
  float fx = static_cast<float>(x);
  // Lifts the sprite by the empty rows above a glyph of average height: base 25, average 20 and
  // scale 1 move y from 100 to 95.
  float fy = static_cast<float>(y) - (referenceBase - averageGlyphHeight_) * scale;
  // 1 centres the text on the point in both directions, 2 ends it at x, and other values start it
  // at x.
  if (align == 1) {
    fx -= static_cast<float>(TruncToInt(GetTextWidth(text, scale)) / 2);
    fy -= scale * averageGlyphHeight_ * 0.5f;
  } else if (align == 2) {
    fx -= GetTextWidth(text, scale);
  }
  const int startX = TruncToInt(fx);
  int penX = startX;
  int penY = TruncToInt(fy);

  const float size = static_cast<float>(
      TruncToInt(static_cast<float>(reference_ >= 0 ? textureWidths_[reference_] : 0) * scale));
  RenderMaterial* cursorPicture = reference_ >= 0 ? materials_[reference_] : nullptr;
  auto draw = [&](RenderMaterial* material) {
    const Vector2D position(static_cast<float>(penX), static_cast<float>(penY));
    if (overlay) {
      scene->DrawSprite(material, position, Vector2D(size, size), 0.0f, 0, 0, 0);
    } else {
      scene->DrawSprite(material, position, Vector2D(size, size), 0.0f, 0);
    }
  };
  // The cursor borrows the reference glyph's own material and changes its colour and transparency.
  // The loop therefore sets both again for each glyph it draws.
  auto drawCursor = [&]() {
    if (!cursorPicture) return;
    cursorPicture->SetColor(Color(0.4f, 0.4f, 0.4f));
    cursorPicture->SetTransparency(0.5f);
    draw(cursorPicture);
  };

  if (cursor == kCursorInFront) drawCursor();
  for (int i = 0; text[i]; ++i) {
    const char c = text[i];
    if (c == '\n') {
      penX = startX;
      // A new line starts at the first line's left edge, lower by 0.7 of the scaled base: 35 for
      // base 25 and scale 2.
      penY = TruncToInt(static_cast<float>(penY) + referenceBase * scale * 0.7f);
      continue;
    }
    const int index = TableIndex(c);
    if (RenderMaterial* material = materials_[index]) {
      if (i == cursor) {
        // The cursor must be drawn before the colour is set, since this glyph may be the reference
        // and share its material.
        drawCursor();
        material->SetColor(Color(1.0f, 1.0f, 1.0f));
      } else {
        material->SetColor(color);
      }
      material->SetTransparency(transparency);
      draw(material);
    } else if (i == cursor) {
      drawCursor();
    }
    // The pen returns to a whole number after each character, while GetTextWidth converts only the
    // final sum, so the two can differ slightly at fractional scales.
    penX = TruncToInt(static_cast<float>(penX) + AdvanceOf(index, scale));
  }
}
