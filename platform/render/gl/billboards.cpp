// The flat items of a 3D pass: glow sprites and beam lights of models, camera-facing textured
// lines, 3D sprites and particle batches. They test depth but do not write it, and take the fog.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/gl/flat_batch.h"
#include "platform/render/gl/pass_drawer.h"
#include "platform/render/gl/smooth_lines.h"

namespace plat::render::gl {

namespace {

constexpr float kFullImage[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
constexpr float kTwoPi = 6.2831853f;
// The widest beam cone drawn (radians from the axis), short of a flat disc.
constexpr float kWidestBeam = 1.4f;

class BillboardBuilder {
 public:
  BillboardBuilder(Device& d, const Pass3D& pass)
      : batch_(d, d.flat, d.flat, true), cam_(pass.camera) {}

  // A square of full width size facing the camera, its image turned counter-clockwise on the
  // screen by rotation.
  void Sprite(const FlatLook& look, const Vector& centre, float size, float rotation,
              const Color& color, float alpha) {
    const float h = size * 0.5f;
    const float c = std::cos(rotation), s = std::sin(rotation);
    // The image's right and down axes after the turn, in the scene.
    const Vector ax = (cam_.right * c - cam_.down * s) * h;
    const Vector ay = (cam_.right * s + cam_.down * c) * h;
    const Vector corners[4] = {centre - ax - ay, centre + ax - ay, centre + ax + ay,
                               centre - ax + ay};
    AddQuad(batch_.Begin(GL_TRIANGLES, look), corners, kFullImage, color, alpha);
  }

  // A dark round splat of full width size facing the camera, fading out to its rim.
  void Splat(const Vector& point, float size) {
    constexpr int kSides = 12;
    constexpr Color kSoot{0.04f, 0.035f, 0.03f};
    constexpr float kCentreAlpha = 0.75f;
    FlatLook look;
    look.mode = 1;
    std::vector<FlatVertex>& out = batch_.Begin(GL_TRIANGLES, look);
    const float h = size * 0.5f;
    // Drawn a little in front of the surface it marks, so the surface does not hide it.
    const Vector toEye = cam_.position - point;
    const float distance = toEye.GetLength();
    const Vector centre =
        distance > 0.0f ? point + toEye * (std::fmin(h * 0.5f, distance * 0.5f) / distance) : point;
    const FlatVertex mid{centre.x, centre.y, centre.z, 0.5f,        0.5f,
                         kSoot.r,  kSoot.g,  kSoot.b,  kCentreAlpha};
    for (int i = 0; i < kSides; ++i) {
      FlatVertex rim[2];
      for (int k = 0; k < 2; ++k) {
        const float t = kTwoPi * static_cast<float>(i + k) / kSides;
        const Vector p = centre + (cam_.right * std::cos(t) + cam_.down * std::sin(t)) * h;
        rim[k] = FlatVertex{p.x, p.y, p.z, 0.5f, 0.5f, kSoot.r, kSoot.g, kSoot.b, 0.0f};
      }
      out.push_back(mid);
      out.push_back(rim[0]);
      out.push_back(rim[1]);
    }
  }

  // A ribbon of full width from a to b facing the camera: u runs along it, v across. alphas
  // gives the alpha at evenly spaced points along it (2 or 3 of them). A smooth ribbon fades to
  // nothing over the outer half of each side.
  void Ribbon(const FlatLook& look, const Vector& a, const Vector& b, float width,
              const Color& color, const float* alphas, int points, bool smooth = false) {
    const Vector along = b - a;
    Vector side = along.GetCrossWith(cam_.position - (a + along * 0.5f));
    if (side.GetSquareLength() < 1e-20f) side = cam_.right.GetCrossWith(along);
    if (side.GetSquareLength() < 1e-20f) side = cam_.right;
    side = side.GetNormalized() * (width * 0.5f);
    if (smooth) {
      FlatLook fringed = look;
      fringed.mode = SmoothLineMode(look.mode);
      std::vector<FlatVertex>& out = batch_.Begin(GL_TRIANGLES, fringed);
      for (int i = 0; i + 1 < points; ++i) {
        const float u0 = static_cast<float>(i) / static_cast<float>(points - 1);
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(points - 1);
        const Vector p0 = a + along * u0, p1 = a + along * u1;
        const FlatVertex v0{
            p0.x, p0.y, p0.z, u0, 0.5f, color.r, color.g, color.b, Clamp01(alphas[i])};
        const FlatVertex v1{
            p1.x, p1.y, p1.z, u1, 0.5f, color.r, color.g, color.b, Clamp01(alphas[i + 1])};
        AddFringedBand(out, v0, v1, side * 0.5f, side * 0.5f, true);
      }
      return;
    }
    std::vector<FlatVertex>& out = batch_.Begin(GL_TRIANGLES, look);
    for (int i = 0; i + 1 < points; ++i) {
      const float u0 = static_cast<float>(i) / static_cast<float>(points - 1);
      const float u1 = static_cast<float>(i + 1) / static_cast<float>(points - 1);
      const Vector p0 = a + along * u0, p1 = a + along * u1;
      // v = 0 on the side that is up for a line running left to right on the screen.
      const Vector q[4] = {p0 + side, p1 + side, p1 - side, p0 - side};
      const Vector* corners[6] = {&q[0], &q[1], &q[2], &q[0], &q[2], &q[3]};
      const float us[6] = {u0, u1, u1, u0, u1, u0};
      const float vs[6] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f};
      const float a0 = Clamp01(alphas[i]), a1 = Clamp01(alphas[i + 1]);
      const float as[6] = {a0, a1, a1, a0, a1, a0};
      for (int k = 0; k < 6; ++k) {
        const Vector& p = *corners[k];
        out.push_back({p.x, p.y, p.z, us[k], vs[k], color.r, color.g, color.b, as[k]});
      }
    }
  }

  // A beam light: two additive cones along its +z, the inner cone (inner angle) in colour 0 and
  // the outer one in colour 1, each scaled by the intensity. Alpha falls from 1 - fade offset
  // at the light by the fade scale over the beam's length.
  void Beam(const PassLight& l) {
    if (!(l.range > 0.0f)) return;
    const float outer = std::clamp(l.coneOuter, 0.0f, kWidestBeam);
    const float inner = std::clamp(l.coneInner, 0.0f, outer);
    Cone(l, std::tan(inner), l.color * l.intensity);
    Cone(l, std::tan(outer), l.color2 * l.intensity);
  }

 private:
  // The surface of a cone in the beam's frame: apex at the light, radius spread at length 1.
  void Cone(const PassLight& l, float spread, const Color& color) {
    if (!(spread > 0.0f)) return;
    constexpr int kSides = 24, kSteps = 4;  // steps along the beam follow the clamped fade
    std::vector<FlatVertex>& out = batch_.Begin(GL_TRIANGLES, LookOfMaterial(nullptr, 3));
    auto put = [&](float t, int side) {
      const float phi = kTwoPi * static_cast<float>(side) / kSides;
      const Vector p =
          l.beam.Apply(Vector(spread * t * std::cos(phi), spread * t * std::sin(phi), t));
      const float a = Clamp01(1.0f - l.fadeOffset - l.fadeScale * t);
      out.push_back({p.x, p.y, p.z, 0.0f, 0.0f, color.r, color.g, color.b, a});
    };
    for (int s = 0; s < kSteps; ++s) {
      const float t0 = static_cast<float>(s) / kSteps, t1 = static_cast<float>(s + 1) / kSteps;
      for (int k = 0; k < kSides; ++k) {
        put(t0, k), put(t1, k), put(t1, k + 1);
        put(t0, k), put(t1, k + 1), put(t0, k + 1);
      }
    }
  }

  FlatBatch batch_;
  const CameraTransform& cam_;
};

FlatLook LookOfSprite(const PassSprite& s) {
  if (s.material) return LookOfMaterial(s.material, 2);
  return LookOfTexture(s.texture.get());
}

}  // namespace

void DrawPassBillboards(Device& d, const Pass3D& pass, const Mat4& viewProj) {
  d.flat.SetView(viewProj);
  d.flat.SetFog(pass.camera.position, pass.fog, pass.fogColor, pass.fogMin, pass.fogMax);

  BillboardBuilder b(d, pass);
  // Glows: value 1 (the level) scales size and alpha.
  for (const PassGlow& g : pass.glows) {
    const float level = g.level;
    if (!(level > 0.0f) || !(g.size > 0.0f)) continue;
    const FlatLook look = LookOfMaterial(g.material, 3);
    b.Sprite(look, g.position, g.size * level, 0.0f, g.color * look.color,
             look.alpha * std::fmin(level, 1.0f));
  }
  for (const PassLight& l : pass.lights) {
    if (l.kind == 4) b.Beam(l);
  }
  // Lines: fadeStart fades the start end, fadeBoth both ends.
  for (const PassLine& l : pass.lines) {
    const FlatLook look = LookOfMaterial(l.material, 1);
    const float a = look.alpha * (1.0f - l.transparency);
    if (!(a > 0.0f) || l.extent.GetSquareLength() <= 0.0f) continue;
    const Color color = l.color * look.color;
    if (l.fadeBoth) {
      const float alphas[3] = {0.0f, a, 0.0f};
      b.Ribbon(look, l.start, l.start + l.extent, l.width, color, alphas, 3, pass.lineAntialiasing);
    } else {
      const float alphas[2] = {l.fadeStart ? 0.0f : a, a};
      b.Ribbon(look, l.start, l.start + l.extent, l.width, color, alphas, 2, pass.lineAntialiasing);
    }
  }
  for (const PassScorch& s : pass.scorches) b.Splat(s.position, s.size);
  for (const PassSprite& s : pass.sprites) {
    const FlatLook look = LookOfSprite(s);
    b.Sprite(look, s.position, s.size, s.rotation, look.color, look.alpha);
  }
  // Particles: draw colour x alpha, turned by their angle; a streak stretches a particle back
  // along its streak vector.
  for (const PassParticles& batch : pass.particles) {
    for (const ParticleRecord& r : batch.records) {
      const FlatLook look = LookOfMaterial(r.material, 3);
      const Color color = r.drawColor * look.color;
      const float alpha = r.alpha * look.alpha;
      if (r.streakFactor > 0.0f && r.streakVector.GetSquareLength() > 1e-12f) {
        const float alphas[2] = {alpha, alpha};
        b.Ribbon(look, r.position - r.streakVector, r.position, r.size, color, alphas, 2);
      } else {
        b.Sprite(look, r.position, r.size, r.angle, color, alpha);
      }
    }
  }
}

}  // namespace plat::render::gl
