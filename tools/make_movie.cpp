// Makes the intro movie "movies/intro.avi": 640 x 480 at 25 frames per second, six seconds. A
// title card with the game's name (1.5 s, still), then a flight through a star field, over a
// synthesised soundtrack (a swelling chord and a rising rush of noise).
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/asset_random.h"
#include "tools/movie_writer.h"
#include "tools/synth.h"
#include "tools/tool_main.h"

namespace {

constexpr int kWidth = 640, kHeight = 480, kFps = 25;
constexpr int kFrames = 6 * kFps;
constexpr int kTitleFrames = 3 * kFps / 2;
constexpr std::uint32_t kSpace = 0xFF02030Au;

using Image = std::vector<std::uint32_t>;

void Blend(Image& image, int x, int y, double r, double g, double b, double a) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || a <= 0.0) return;
  std::uint32_t& p = image[static_cast<std::size_t>(y) * kWidth + x];
  auto mix = [a](std::uint32_t old, double v) {
    const double out = old * (1.0 - a) + std::clamp(v, 0.0, 1.0) * 255.0 * a;
    return static_cast<std::uint32_t>(std::lround(out));
  };
  p = 0xFF000000u | (mix((p >> 16) & 0xFF, r) << 16) | (mix((p >> 8) & 0xFF, g) << 8) |
      mix(p & 0xFF, b);
}

// Writes a line of text centred on row baseline in the font at a pixel size.
void DrawText(Image& image, FT_Face face, const std::string& text, int size, int baseline, double r,
              double g, double b) {
  if (FT_Set_Pixel_Sizes(face, 0, size)) throw std::runtime_error("bad font size");
  int width = 0;
  for (char c : text) {
    if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_DEFAULT)) continue;
    width += static_cast<int>((face->glyph->advance.x + 32) >> 6);
  }
  int pen = (kWidth - width) / 2;
  for (char c : text) {
    if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER)) continue;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    for (unsigned y = 0; y < bitmap.rows; ++y) {
      for (unsigned x = 0; x < bitmap.width; ++x) {
        const double a = bitmap.buffer[y * bitmap.pitch + x] / 255.0;
        Blend(image, pen + slot->bitmap_left + static_cast<int>(x),
              baseline - slot->bitmap_top + static_cast<int>(y), r, g, b, a);
      }
    }
    pen += static_cast<int>((slot->advance.x + 32) >> 6);
  }
}

Image TitleCard(const std::string& fontFile) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library)) throw std::runtime_error("FreeType does not start");
  FT_Face face = nullptr;
  if (FT_New_Face(library, fontFile.c_str(), 0, &face)) {
    FT_Done_FreeType(library);
    throw std::runtime_error("cannot open font " + fontFile);
  }
  Image image(static_cast<std::size_t>(kWidth) * kHeight, kSpace);
  DrawText(image, face, "ORVALON", 72, 240, 0.95, 0.92, 0.80);
  DrawText(image, face, "VESSEN", 36, 300, 0.55, 0.70, 0.95);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return image;
}

struct Star {
  double x, y, z;
};

// The flight: stars come towards the viewer, faster as the flight goes on, drawn as short
// streaks brighter when near.
Image StarField(std::vector<Star>& stars, double seconds) {
  Image image(static_cast<std::size_t>(kWidth) * kHeight, kSpace);
  const double speed = 20.0 + 60.0 * seconds;  // units per second
  const double step = speed / kFps;
  for (Star& s : stars) {
    s.z -= step;
    if (s.z < 1.0) s.z += 100.0;
    const double focal = 320.0;
    for (int k = 0; k < 6; ++k) {
      const double z = s.z + step * k / 6.0;
      const int px = static_cast<int>(std::lround(kWidth / 2 + s.x * focal / z));
      const int py = static_cast<int>(std::lround(kHeight / 2 - s.y * focal / z));
      const double bright = std::clamp(1.5 - z / 70.0, 0.0, 1.0) * (1.0 - k / 6.0);
      Blend(image, px, py, 0.85, 0.9, 1.0, bright);
    }
  }
  return image;
}

std::vector<std::int16_t> Soundtrack() {
  const int frames = assets::kSampleRate * kFrames / kFps;
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(frames) * 2);
  assets::Random noise(20);
  assets::Svf left, right;
  const double chord[] = {45, 52, 57, 64};  // A, E, A, E
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / assets::kSampleRate;
    const double swell = std::min(1.0, t / 1.5) * std::min(1.0, (6.0 - t) / 0.5);
    double tone = 0.0;
    for (double note : chord) tone += std::sin(2.0 * assets::kPi * assets::MidiToHz(note) * t);
    tone *= 0.08 * swell;
    const double rush = t < 1.5 ? 0.0 : std::min(1.0, (t - 1.5) / 3.0) * swell;
    const double cutoff = 200.0 + 3000.0 * rush;
    left.Process(noise.Uniform(-1.0, 1.0), cutoff);
    right.Process(noise.Uniform(-1.0, 1.0), cutoff);
    const double l = tone + 0.5 * rush * left.Low();
    const double r = tone + 0.5 * rush * right.Low();
    pcm[2 * i] = static_cast<std::int16_t>(std::lround(std::clamp(l, -1.0, 1.0) * 32000.0));
    pcm[2 * i + 1] = static_cast<std::int16_t>(std::lround(std::clamp(r, -1.0, 1.0) * 32000.0));
  }
  return pcm;
}

}  // namespace

int main(int argc, char** argv) {
  return assets::RunGenerator(argc, argv, 2, "GAME_FOLDER FONT", [](char** args) {
    const std::filesystem::path folder = std::filesystem::path(args[1]) / "movies";
    std::filesystem::create_directories(folder);
    assets::MovieWriter writer;
    assets::MovieSpec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.fps = kFps;
    writer.Open((folder / "intro.avi").string(), spec);
    const std::vector<std::int16_t> sound = Soundtrack();
    const int samplesPerFrame = assets::kSampleRate / kFps;
    const Image title = TitleCard(args[2]);
    assets::Random random(7);
    std::vector<Star> stars(600);
    for (Star& s : stars)
      s = {random.Uniform(-40.0, 40.0), random.Uniform(-30.0, 30.0), random.Uniform(1.0, 101.0)};
    for (int f = 0; f < kFrames; ++f) {
      if (f < kTitleFrames) {
        writer.WriteFrame(title.data());
      } else {
        const Image frame = StarField(stars, static_cast<double>(f - kTitleFrames) / kFps);
        writer.WriteFrame(frame.data());
      }
      writer.WriteSound(sound.data() + static_cast<std::size_t>(f) * samplesPerFrame * 2,
                        samplesPerFrame);
    }
    writer.Close();
  });
}
