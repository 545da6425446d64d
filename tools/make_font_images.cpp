// Renders the game's bitmap fonts with FreeType and writes the interface definitions that load
// them.
//
// Usage: make_font_images GAME_DIR SANS.ttf SANS_BOLD.ttf
// Writes GAME_DIR/gfx/fonts/NAME.png for every font and GAME_DIR/scripts/fonts.ini.
//
// Image layout, as the game's font loader scans it: the image has no alpha channel (every pixel
// opaque), so the loader reads the glyphs' alpha from their brightness (R + G + B) / 2 and treats
// pure black as empty. Glyphs stand in rows, one letters group per row. Every glyph box is
// exactly the font's line height tall and as wide as the glyph's advance minus one; its
// background is (0, 0, 1), which the scan sees as filled but which draws fully transparent, so
// boxes keep their side bearings, never split at gaps inside a glyph, and all bands share one
// height and baseline. Boxes are separated by at least one black column, rows by black rows.
// The first glyph ('_') is the loader's reference glyph and the console's cursor picture.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/image_file.h"
#include "tools/tool_main.h"

namespace {

struct FontSpec {
  const char* name;  // the name the game looks the font up by, and the image's file name
  bool bold;
  int lineHeight;  // height of every glyph band: the font's reported height in pixels
  int imageWidth;
};

constexpr FontSpec kFonts[] = {
    {"arial18", false, 18, 256},  {"arial", false, 14, 256},  {"smallfont", false, 13, 256},
    {"menufont2", true, 26, 512}, {"verdana", true, 12, 256},
};

constexpr int kMargin = 1;     // empty border of the image
constexpr int kColumnGap = 2;  // empty columns between glyph boxes
constexpr int kRowGap = 2;     // empty rows between glyph rows
constexpr int kMaxBox = 100;   // the loader rejects wider boxes

struct Glyph {
  char code;
  int left, top, width, rows;  // ink bitmap placement relative to the pen and baseline
  int advance;
  std::vector<uint8_t> coverage;
  int boxLeft = 0, boxWidth = 0;  // box columns relative to the pen
};

// The characters of the image in order: the cursor glyph first, then printable ASCII. "|" and
// the blank cannot be listed (they separate the letters text).
std::string FontCharacters() {
  std::string chars = "_";
  for (char c = '!'; c <= '~'; ++c) {
    if (c != '_' && c != '|') chars += c;
  }
  return chars;
}

// Texture size the loader gives every glyph: the next power of two (16..512) of the reference
// glyph's larger side.
int LoaderTextureSize(int n) {
  int size = 16;
  while (n > size && size < 512) size *= 2;
  return size;
}

class FontRenderer {
 public:
  FontRenderer() {
    if (FT_Init_FreeType(&library_)) throw std::runtime_error("FreeType does not start");
  }
  ~FontRenderer() { FT_Done_FreeType(library_); }
  FontRenderer(const FontRenderer&) = delete;
  FontRenderer& operator=(const FontRenderer&) = delete;

  // The glyphs at the largest pixel size whose ink fits into lineHeight rows; sets ascent.
  std::vector<Glyph> Render(const std::string& fontFile, int lineHeight, int& ascent) {
    FT_Face face = nullptr;
    if (FT_New_Face(library_, fontFile.c_str(), 0, &face)) {
      throw std::runtime_error("cannot open font " + fontFile);
    }
    std::vector<Glyph> glyphs;
    ascent = -1;
    for (int size = lineHeight; size >= 4 && ascent < 0; --size) {
      glyphs = RenderAtSize(face, size);
      int top = 0, bottom = 0;
      for (const Glyph& g : glyphs) {
        if (g.rows == 0) continue;
        top = std::max(top, g.top);
        bottom = std::max(bottom, g.rows - g.top);
      }
      if (top + bottom <= lineHeight) ascent = top + (lineHeight - top - bottom) / 2;
    }
    FT_Done_Face(face);
    if (ascent < 0) throw std::runtime_error("no font size fits the line height");
    return glyphs;
  }

 private:
  static std::vector<Glyph> RenderAtSize(FT_Face face, int size) {
    if (FT_Set_Pixel_Sizes(face, 0, size)) throw std::runtime_error("bad font size");
    std::vector<Glyph> glyphs;
    for (char c : FontCharacters()) {
      if (FT_Load_Char(face, static_cast<unsigned char>(c),
                       FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)) {
        throw std::runtime_error(std::string("cannot render glyph ") + c);
      }
      const FT_GlyphSlot slot = face->glyph;
      const FT_Bitmap& bitmap = slot->bitmap;
      Glyph g{c,
              slot->bitmap_left,
              slot->bitmap_top,
              static_cast<int>(bitmap.width),
              static_cast<int>(bitmap.rows),
              static_cast<int>((slot->advance.x + 32) >> 6),
              {}};
      g.coverage.resize(size_t(g.width) * g.rows);
      for (int y = 0; y < g.rows; ++y) {
        for (int x = 0; x < g.width; ++x) {
          g.coverage[size_t(y) * g.width + x] = bitmap.buffer[y * bitmap.pitch + x];
        }
      }
      // The box spans the advance (its last column is the empty one after the box) and any ink
      // outside it; at least two columns, so that a box at the end of a row is still cut.
      g.boxLeft = std::min(0, g.left);
      const int right = std::max(g.advance - 1, g.left + g.width);
      g.boxWidth = std::max(right - g.boxLeft, 2);
      glyphs.push_back(std::move(g));
    }
    return glyphs;
  }

  FT_Library library_ = nullptr;
};

// Writes the glyph's brightness so that the loader's alpha, trunc((R + G + B) * 0.5), is exactly
// `alpha`; zero becomes (0, 0, 1): transparent, but not empty for the scan.
void PutAlpha(uint8_t* pixel, int alpha) {
  if (alpha == 0) {
    pixel[0] = pixel[1] = 0;
    pixel[2] = 1;
    return;
  }
  const int sum = 2 * alpha;
  pixel[0] = static_cast<uint8_t>((sum + 2) / 3);
  pixel[1] = static_cast<uint8_t>((sum + 1) / 3);
  pixel[2] = static_cast<uint8_t>(sum / 3);
}

int NextPowerOfTwo(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

// Lays the glyphs out in rows, draws the image and returns the letters text.
std::string BuildImage(const FontSpec& spec, const std::vector<Glyph>& glyphs, int ascent,
                       const std::filesystem::path& file) {
  // The loader sizes every glyph texture from the first glyph and clips boxes that do not fit
  // two columns inside it (glyphs are copied two columns in); check before anything is drawn.
  const int texture = LoaderTextureSize(std::max(glyphs.front().boxWidth + 1, spec.lineHeight));
  if (spec.lineHeight >= texture) throw std::runtime_error("line height fills the glyph texture");
  for (const Glyph& g : glyphs) {
    if (g.boxWidth + 3 > texture || g.boxWidth + 1 > kMaxBox) {
      throw std::runtime_error(std::string(spec.name) + ": glyph too wide: " + g.code);
    }
  }

  struct Place {
    int x, y;
  };
  std::vector<Place> places;
  std::string letters;
  int x = kMargin, y = kMargin;
  for (const Glyph& g : glyphs) {
    if (x + g.boxWidth + kMargin > spec.imageWidth) {
      x = kMargin;
      y += spec.lineHeight + kRowGap;
      letters += '|';
    } else if (!places.empty()) {
      letters += ' ';
    }
    letters += g.code;
    places.push_back({x, y});
    x += g.boxWidth + kColumnGap;
  }

  assets::Image8 image(spec.imageWidth, NextPowerOfTwo(y + spec.lineHeight + kMargin), 3);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const Glyph& g = glyphs[i];
    const Place& p = places[i];
    for (int row = 0; row < spec.lineHeight; ++row) {
      for (int col = 0; col < g.boxWidth; ++col) PutAlpha(image.At(p.x + col, p.y + row), 0);
    }
    const int penX = p.x - g.boxLeft;
    const int inkY = p.y + ascent - g.top;
    for (int row = 0; row < g.rows; ++row) {
      for (int col = 0; col < g.width; ++col) {
        PutAlpha(image.At(penX + g.left + col, inkY + row),
                 g.coverage[size_t(row) * g.width + col]);
      }
    }
  }
  assets::WriteImage(file, image);
  return letters;
}

}  // namespace

int main(int argc, char** argv) {
  return assets::RunGenerator(argc, argv, 3, "GAME_DIR SANS.ttf SANS_BOLD.ttf", [](char** args) {
    const std::filesystem::path game = args[1];
    FontRenderer renderer;
    std::string definitions =
        "# Fonts rendered at build time by tools/make_font_images.cpp: do not edit.\r\n";
    bool first = true;
    for (const FontSpec& spec : kFonts) {
      int ascent = 0;
      const auto glyphs = renderer.Render(spec.bold ? args[3] : args[2], spec.lineHeight, ascent);
      const std::string image = std::string(spec.name) + ".png";
      const std::string letters = BuildImage(spec, glyphs, ascent, game / "gfx" / "fonts" / image);
      if (!first) definitions += "BLOCK\r\n";
      first = false;
      definitions += "type=font\r\nname=" + std::string(spec.name) +
                     "\r\nkern=0.5\r\nfile=fonts\\" + image + "\r\nletters=" + letters + "\r\n";
    }
    const auto scripts = game / "scripts";
    std::filesystem::create_directories(scripts);
    std::ofstream out(scripts / "fonts.ini", std::ios::binary);
    out << definitions;
    if (!out) throw std::runtime_error("cannot write fonts.ini");
  });
}
