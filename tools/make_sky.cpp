// Makes the game's sky boxes: the star field behind the console, the nebula behind the menus
// and the sky of each star system.
//
// Usage: make_sky GAME_DIR
// Writes into GAME_DIR/gfx: starbox.h3d with starbox-SUFFIX.bmp (1024 x 1024) and
// nebula-fomalhaut.h3d with nebula-fomalhaut-SUFFIX.bmp (512 x 512), SUFFIX px nx py ny pz nz;
// each face also has a glow layer of its brightest stars, NAME-SUFFIX-glow.bmp (256 x 256).
// The star systems' skies sky-vessen, sky-aurin, sky-belvas, sky-provingground and
// sky-hyperspace are written the same way with 384 x 384 faces and 128 x 128 glow layers, and
// so is the star map's backdrop starmap_background.
// Also dynacube.jpg, the neutral sky picture of shiny materials.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>

#include "tools/asset_random.h"
#include "tools/image_file.h"
#include "tools/sky_cube.h"
#include "tools/star_splat.h"
#include "tools/tool_main.h"

namespace {

using assets::CubeImages;
using assets::Random;
using assets::Star;
using assets::Vec3;

constexpr double kHalfSize = 1000.0;  // world units; well inside the camera's range

struct Rgb {
  double r, g, b;
  Rgb operator+(const Rgb& o) const { return {r + o.r, g + o.g, b + o.b}; }
  Rgb operator*(double s) const { return {r * s, g * s, b * s}; }
};

Rgb Mix(const Rgb& a, const Rgb& b, double t) { return a * (1 - t) + b * t; }

double Smoothstep(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

double Fbm(const Vec3& p, int octaves) {
  return stb_perlin_fbm_noise3(float(p.x), float(p.y), float(p.z), 2.0f, 0.5f, octaves);
}

// Fills every texel of every face with colour(direction), one thread per face.
void FillFaces(CubeImages& faces, const std::function<Rgb(const Vec3&)>& colour) {
  std::vector<std::thread> threads;
  for (size_t f = 0; f < faces.size(); ++f) {
    threads.emplace_back([&faces, &colour, f] {
      auto& image = faces[f];
      for (int y = 0; y < image.size; ++y) {
        for (int x = 0; x < image.size; ++x) {
          const Vec3 d = assets::TexelDirection(assets::kCubeFaces[f], image.size, x, y);
          const Rgb c = colour(d.Normalized());
          float* p = image.At(x, y);
          p[0] = float(c.r), p[1] = float(c.g), p[2] = float(c.b);
        }
      }
    });
  }
  for (auto& t : threads) t.join();
}

// Bilinear enlargement of every face (the corner texels of both sizes lie on the cube's
// corners, so the faces still meet without seams).
CubeImages Enlarge(const CubeImages& small, int size) {
  CubeImages large = assets::MakeCubeImages(size);
  const int n = small[0].size;
  for (size_t f = 0; f < small.size(); ++f) {
    for (int y = 0; y < size; ++y) {
      const double sy = double(y) * (n - 1) / (size - 1);
      const int y0 = std::min(int(sy), n - 2);
      const double ty = sy - y0;
      for (int x = 0; x < size; ++x) {
        const double sx = double(x) * (n - 1) / (size - 1);
        const int x0 = std::min(int(sx), n - 2);
        const double tx = sx - x0;
        for (int c = 0; c < 3; ++c) {
          const double top = small[f].At(x0, y0)[c] * (1 - tx) + small[f].At(x0 + 1, y0)[c] * tx;
          const double bottom =
              small[f].At(x0, y0 + 1)[c] * (1 - tx) + small[f].At(x0 + 1, y0 + 1)[c] * tx;
          large[f].At(x, y)[c] = float(top * (1 - ty) + bottom * ty);
        }
      }
    }
  }
  return large;
}

Vec3 RandomDirection(Random& random) {
  for (;;) {
    const Vec3 v{random.Normal(), random.Normal(), random.Normal()};
    if (v.Length() > 1e-6) return v.Normalized();
  }
}

// Star colours from hot to cool, with how common each is.
void PickStarColour(Random& random, float* colour) {
  static const float kColours[][4] = {
      {0.70f, 0.80f, 1.00f, 0.18f}, {0.85f, 0.90f, 1.00f, 0.27f}, {1.00f, 1.00f, 1.00f, 0.25f},
      {1.00f, 0.94f, 0.80f, 0.16f}, {1.00f, 0.82f, 0.62f, 0.10f}, {1.00f, 0.68f, 0.52f, 0.04f},
  };
  constexpr int kCount = sizeof kColours / sizeof kColours[0];
  double pick = random.Uniform();
  int i = 0;
  while (i < kCount - 1 && (pick -= kColours[i][3]) >= 0) ++i;
  std::copy(kColours[i], kColours[i] + 3, colour);
}

// The glow layers' faces: small, since the glow image is drawn small anyway.
constexpr int kGlowSize = 256;
// Stars at least this bright also glow.
constexpr double kGlowingFlux = 4.0;

// A star with a power-law brightness (many faint, few bright); bright ones get a faint halo,
// and the brightest go into the glow faces too when there are some.
void AddRandomStar(CubeImages& faces, Random& random, const Vec3& direction, double faintest,
                   double exponent, double brightest, CubeImages* glow = nullptr) {
  Star star{direction, {}, 0, 0};
  PickStarColour(random, star.color);
  star.flux = std::min(brightest, faintest * std::pow(1.0 - random.Uniform(), -1.0 / exponent));
  const double magnitude = std::log(star.flux / faintest);
  star.sigma = 0.5 + 0.07 * magnitude;
  assets::SplatStar(faces, star);
  if (glow && star.flux >= kGlowingFlux) {
    Star core = star;
    core.sigma = 0.7;
    core.flux = 0.5 * star.flux;
    assets::SplatStar(*glow, core);
  }
  if (star.flux > 1.5) {
    star.sigma = 2.0 + 0.4 * magnitude;
    star.flux *= 0.06;
    assets::SplatStar(faces, star);
  }
}

// How a star field looks: the galaxy band's pole, the colours of its light, the dust and the
// empty sky, the size of the faces and of their glow layers, the number of stars and the seeds.
struct StarFieldLook {
  const char* name;
  Vec3 pole;
  Rgb bandLight, coreLight, dust, sky;
  int faceSize, glowSize;
  int stars, crowd;
  uint64_t starSeed, ditherSeed;
};

// The first-start sky behind the console.
const StarFieldLook kStarbox{"starbox",
                             Vec3{0.25, 1.0, 0.4},
                             Rgb{0.050, 0.056, 0.082},
                             Rgb{0.075, 0.058, 0.040},
                             Rgb{0.030, 0.016, 0.060},
                             Rgb{0.004, 0.005, 0.012},
                             1024,
                             kGlowSize,
                             7000,
                             24000,
                             0x5EED0001,
                             0xD17E0001};

// The skies of the star systems: the same kind of field seen from elsewhere, each with its own
// band, tint and stars.
const StarFieldLook kSystemSkies[] = {
    {"sky-vessen", Vec3{0.4, 1.0, -0.2}, Rgb{0.045, 0.060, 0.095}, Rgb{0.070, 0.065, 0.060},
     Rgb{0.012, 0.024, 0.060}, Rgb{0.006, 0.008, 0.020}, 384, 128, 3000, 9000, 0x5EED0101,
     0xD17E0101},
    {"sky-aurin", Vec3{-0.3, 1.0, 0.6}, Rgb{0.060, 0.060, 0.070}, Rgb{0.090, 0.085, 0.070},
     Rgb{0.030, 0.030, 0.036}, Rgb{0.006, 0.006, 0.010}, 384, 128, 3600, 11000, 0x5EED0102,
     0xD17E0102},
    {"sky-belvas", Vec3{0.8, 0.6, 0.3}, Rgb{0.070, 0.040, 0.035}, Rgb{0.095, 0.055, 0.030},
     Rgb{0.060, 0.020, 0.014}, Rgb{0.014, 0.006, 0.006}, 384, 128, 2400, 7000, 0x5EED0103,
     0xD17E0103},
    {"sky-provingground", Vec3{0.1, 1.0, 0.9}, Rgb{0.050, 0.055, 0.070}, Rgb{0.065, 0.060, 0.055},
     Rgb{0.020, 0.020, 0.030}, Rgb{0.005, 0.006, 0.010}, 384, 128, 2800, 8000, 0x5EED0104,
     0xD17E0104},
    {"sky-hyperspace", Vec3{0.0, 1.0, 0.0}, Rgb{0.120, 0.060, 0.200}, Rgb{0.200, 0.120, 0.300},
     Rgb{0.080, 0.030, 0.140}, Rgb{0.030, 0.012, 0.060}, 384, 128, 1200, 3000, 0x5EED0105,
     0xD17E0105},
};

// The star map's backdrop: a deep blue field, a faint band and sparse stars, calm enough for the
// markers and lines drawn over it.
const StarFieldLook kStarMapBackground{"starmap_background",
                                       Vec3{0.0, 0.3, 1.0},
                                       Rgb{0.020, 0.030, 0.060},
                                       Rgb{0.030, 0.035, 0.060},
                                       Rgb{0.010, 0.014, 0.040},
                                       Rgb{0.004, 0.006, 0.020},
                                       384,
                                       128,
                                       1500,
                                       4000,
                                       0x5EED0201,
                                       0xD17E0201};

// The star field: a dark sky, a faint band of the galaxy with dust lanes and a brighter core,
// and many stars, crowded along the band.
void MakeStarField(const std::filesystem::path& gfx, const StarFieldLook& look) {
  const Vec3 pole = look.pole.Normalized();
  const Vec3 core = Vec3{1.0, 0.0, 0.3}.Cross(pole).Cross(pole).Normalized() * -1.0;
  CubeImages background = assets::MakeCubeImages(256);
  FillFaces(background, [&](const Vec3& d) {
    const double latitude = std::asin(std::clamp(d.Dot(pole), -1.0, 1.0));
    const double band = std::exp(-0.5 * std::pow(latitude / 0.16, 2));
    const double plane = std::exp(-0.5 * std::pow(latitude / 0.05, 2));
    const double toCore = std::acos(std::clamp(d.Dot(core), -1.0, 1.0));
    const double bulge = std::exp(-0.5 * std::pow(toCore / 0.5, 2));
    const double clouds = Smoothstep(-0.35, 0.45, Fbm(d * 3.0, 5));
    const double rift = Smoothstep(0.0, 0.35, Fbm(d * 3.2 + Vec3{7.1, 3.3, 1.7}, 5)) * plane;
    const double patches = Smoothstep(0.1, 0.45, Fbm(d * 6.0 + Vec3{4.4, 0.6, 9.3}, 4)) * band;
    const double glow = band * (0.3 + 0.7 * clouds) * (1.0 + 2.5 * bulge) * (1.0 - 0.8 * rift) *
                        (1.0 - 0.45 * patches);
    const double dust = std::pow(std::max(0.0, Fbm(d * 1.6 + Vec3{2.9, 8.4, 5.2}, 4)), 2);
    const Rgb light = Mix(look.bandLight, look.coreLight, bulge);
    return look.sky + light * glow + look.dust * dust;
  });
  CubeImages faces = Enlarge(background, look.faceSize);

  CubeImages glow = assets::MakeCubeImages(look.glowSize);
  Random random(look.starSeed);
  for (int i = 0; i < look.stars; ++i)
    AddRandomStar(faces, random, RandomDirection(random), 0.18, 1.35, 20, &glow);
  // The band's unresolved crowd: many faint stars close to the galaxy's plane.
  for (int i = 0; i < look.crowd; ++i) {
    Vec3 d = RandomDirection(random);
    d = (d - pole * d.Dot(pole)).Normalized() + pole * (0.12 * random.Normal());
    AddRandomStar(faces, random, d, i < look.crowd / 3 ? 0.12 : 0.07, 1.6, 6);
  }
  assets::WriteSkyBox(gfx, look.name, faces, kHalfSize, look.ditherSeed, &glow);
}

// A bright star with a soft glow and four thin diffraction spikes.
void AddBeacon(CubeImages& faces, const Vec3& direction, const float* colour) {
  const Vec3 d = direction.Normalized();
  const Vec3 a = d.Cross(Vec3{0, 1, 0}).Normalized();
  const Vec3 b = d.Cross(a);
  const Star layers[] = {{d, {}, 40.0, 1.0}, {d, {}, 6.0, 4.0}, {d, {}, 10.0, 16.0}};
  for (Star star : layers) {
    std::copy(colour, colour + 3, star.color);
    assets::SplatStar(faces, star);
  }
  const double step = 1.5 / 512;  // about three quarters of a texel of the nebula's faces
  for (const Vec3& axis : {a, b, a * -1.0, b * -1.0}) {
    for (int k = 4; k < 60; ++k) {
      Star spike{d + axis * (k * step), {}, 0.3 * std::exp(-k / 14.0), 0.55};
      std::copy(colour, colour + 3, spike.color);
      assets::SplatStar(faces, spike);
    }
  }
}

// The menu backdrop: a glowing nebula of magenta and blue gas with dark lanes over the menu
// scene's deep blue, with faint stars and one beacon star.
void MakeNebula(const std::filesystem::path& gfx) {
  const Vec3 centre = Vec3{0.25, 0.05, 1.0}.Normalized();
  CubeImages faces = assets::MakeCubeImages(512);
  FillFaces(faces, [&](const Vec3& d) {
    const Vec3 q = d * 1.2;
    const Vec3 warp{Fbm(q + Vec3{5.2, 1.3, 2.8}, 4), Fbm(q + Vec3{1.7, 9.2, 4.1}, 4),
                    Fbm(q + Vec3{8.3, 2.8, 6.6}, 4)};
    const Vec3 r = q + warp * 0.9;
    const double envelope = Smoothstep(-0.35, 0.3, Fbm(q * 0.7 + Vec3{6.5, 4.2, 0.8}, 3));
    const double density = Smoothstep(-0.3, 0.7, Fbm(r * 1.3, 6)) * envelope;
    // The menu camera pans along the horizon: the gas gathers there, brightest ahead.
    const double toCentre = std::acos(std::clamp(d.Dot(centre), -1.0, 1.0));
    const double mask =
        (0.3 + 0.7 * std::exp(-2.0 * d.y * d.y)) * (0.55 + 0.45 * Smoothstep(2.6, 0.4, toCentre));
    const double hue = Smoothstep(-0.35, 0.35, Fbm(q * 0.9 + Vec3{3.1, 7.7, 1.9}, 3));
    const double lanes = Smoothstep(0.15, 0.5, Fbm(r * 2.4 + Vec3{9.9, 5.5, 3.3}, 4));
    const double emission = std::pow(density, 1.4) * mask;
    const double glowCore = std::pow(density, 4.0) * mask;
    const Rgb gas = Mix(Rgb{0.50, 0.12, 0.50}, Rgb{0.08, 0.30, 0.55}, hue);
    const Rgb sky = Rgb{0.010, 0.010, 0.128} * (1.0 - 0.5 * emission) +
                    gas * (1.0 * emission + 0.15 * envelope * mask) +
                    Rgb{1.0, 0.62, 0.45} * (0.7 * glowCore);
    return sky * (1.0 - 0.55 * lanes * std::sqrt(emission));
  });
  CubeImages glow = assets::MakeCubeImages(kGlowSize);
  Random random(0x5EED0002);
  for (int i = 0; i < 3000; ++i)
    AddRandomStar(faces, random, RandomDirection(random), 0.15, 1.4, 12, &glow);
  const float beacon[3] = {0.85f, 0.92f, 1.0f};
  AddBeacon(faces, Vec3{0.45, 0.18, 1.0}, beacon);
  Star beaconGlow{Vec3{0.45, 0.18, 1.0}, {}, 20.0, 1.0};
  std::copy(beacon, beacon + 3, beaconGlow.color);
  assets::SplatStar(glow, beaconGlow);
  assets::WriteSkyBox(gfx, "nebula-fomalhaut", faces, kHalfSize, 0xD17E0002, &glow);
}

// "dynacube.jpg": a neutral sky for shiny surfaces, seen as a sphere map: a bright, slightly
// cool sky over a grey horizon band and a darker ground, without colour of its own.
void MakeDynacube(const std::filesystem::path& gfx) {
  constexpr int kSize = 256;
  assets::Image8 image(kSize, kSize, 3);
  Random random(0x5EED0003);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // The sphere map's disc: the rim looks back, the centre straight out.
      const double u = (x + 0.5) / kSize * 2 - 1, v = (y + 0.5) / kSize * 2 - 1;
      const double up = -v;
      const double height = Smoothstep(-0.15, 0.6, up);
      const double horizon = std::exp(-std::pow(up / 0.12, 2));
      const double rim = Smoothstep(0.85, 1.0, std::sqrt(u * u + v * v));
      const Rgb ground{0.22, 0.22, 0.23};
      const Rgb sky{0.80, 0.83, 0.88};
      const Rgb c = Mix(ground, sky, height) + Rgb{0.15, 0.15, 0.15} * horizon;
      const Rgb shaded = c * (1.0 - 0.35 * rim);
      uint8_t* p = image.At(x, y);
      p[0] = assets::ToByte(shaded.r, random.Uniform() - 0.5);
      p[1] = assets::ToByte(shaded.g, random.Uniform() - 0.5);
      p[2] = assets::ToByte(shaded.b, random.Uniform() - 0.5);
    }
  }
  assets::WriteImage(gfx / "dynacube.jpg", image);
}

}  // namespace

int main(int argc, char** argv) {
  return assets::RunGenerator(argc, argv, 1, "GAME_DIR", [](char** args) {
    const auto gfx = std::filesystem::path(args[1]) / "gfx";
    std::filesystem::create_directories(gfx);
    MakeStarField(gfx, kStarbox);
    for (const StarFieldLook& look : kSystemSkies) MakeStarField(gfx, look);
    MakeStarField(gfx, kStarMapBackground);
    MakeNebula(gfx);
    MakeDynacube(gfx);
  });
}
