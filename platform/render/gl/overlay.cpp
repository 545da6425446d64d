#include "platform/render/gl/overlay.h"

#include <cmath>
#include <span>

#include "platform/render/gl/blend.h"
#include "platform/render/gl/flat_batch.h"
#include "platform/render/gl/smooth_lines.h"

namespace plat::render::gl {

namespace {

// Texture coordinates of the image's corners top-left, top-right, bottom-right, bottom-left.
constexpr float kCornerUV[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};

FlatLook LookOfItem(const Item2D& item) {
  FlatLook look;
  look.texture = item.texture;
  look.color = item.color;
  look.alpha = Clamp01(item.alpha);
  look.mode = NormalizedMode(item.blend);
  if (item.material) look.alphaRef = LookOfMaterial(item.material, 0).alphaRef;
  return look;
}

// Whether an additive item leaves the 8-bit image as it is: what it adds is at most its colour x
// alpha (the texture is at most 1), and every channel of that, or its alpha, rounds to 0. The
// screen flash is such a black rectangle over the whole screen in most frames.
bool AddsNothing(const FlatLook& look) {
  if (look.mode != 3 && look.mode != 6) return false;
  constexpr float kUnderHalfStep = 0.49f / 255.0f;
  const auto none = [](float v) { return Clamp01(v) < kUnderHalfStep; };
  return none(look.alpha) || (none(look.color.r) && none(look.color.g) && none(look.color.b));
}

void DrawSprite(FlatBatch& batch, const Item2D& item) {
  const FlatLook look = LookOfItem(item);
  if (AddsNothing(look)) return;
  // The image turned by quarter turns clockwise: rectangle corner i shows image corner i - k.
  const int k = ((item.orientation % 4) + 4) % 4;
  float uv[4][2];
  for (int i = 0; i < 4; ++i) {
    uv[i][0] = kCornerUV[(i - k + 4) % 4][0];
    uv[i][1] = kCornerUV[(i - k + 4) % 4][1];
  }
  // Then the rectangle turned counter-clockwise on the screen (y down) about its centre.
  const float cx = item.x + item.w * 0.5f, cy = item.y + item.h * 0.5f;
  const float c = std::cos(item.rotation), s = std::sin(item.rotation);
  const float offsets[4][2] = {{-item.w * 0.5f, -item.h * 0.5f},
                               {item.w * 0.5f, -item.h * 0.5f},
                               {item.w * 0.5f, item.h * 0.5f},
                               {-item.w * 0.5f, item.h * 0.5f}};
  Vector corners[4];
  for (int i = 0; i < 4; ++i) {
    const float ox = offsets[i][0], oy = offsets[i][1];
    corners[i] = Vector(cx + ox * c + oy * s, cy - ox * s + oy * c, 0.0f);
  }
  AddQuad(batch.Begin(GL_TRIANGLES, look), corners, uv, look.color, look.alpha);
}

FlatVertex VertexOf(const Halcyx3D_Vertex& v, const FlatLook& look, float offset) {
  return {v.position.x + offset,
          v.position.y + offset,
          0.0f,
          v.u,
          v.v,
          v.color.r * look.color.r,
          v.color.g * look.color.g,
          v.color.b * look.color.b,
          Clamp01(v.alpha * look.alpha)};
}

// Vertex lists of the Direct3D kinds, turned into lists: 1 points, 2 line pairs, 3 line strip,
// 4 triangles, 5 triangle strip, 6 fan. Points and lines sit on pixel centres.
void DrawVertexList(FlatBatch& batch, const Item2D& item, std::span<const Halcyx3D_Vertex> v) {
  const FlatLook look = LookOfItem(item);
  const std::size_t n = v.size();
  const bool thin = item.listKind >= 1 && item.listKind <= 3;
  const float offset = thin ? 0.5f : 0.0f;
  auto put = [&](std::vector<FlatVertex>& out, std::size_t i) {
    out.push_back(VertexOf(v[i], look, offset));
  };
  switch (item.listKind) {
    case 1: {
      auto& out = batch.Begin(GL_POINTS, look);
      for (std::size_t i = 0; i < n; ++i) put(out, i);
      break;
    }
    case 2:
    case 3: {
      const std::size_t step = item.listKind == 2 ? 2 : 1;
      if (item.smoothLines) {
        FlatLook smooth = look;
        smooth.mode = SmoothLineMode(look.mode);
        auto& out = batch.Begin(GL_TRIANGLES, smooth);
        for (std::size_t i = 0; i + 1 < n; i += step) {
          AddSmoothLine2D(out, VertexOf(v[i], look, offset), VertexOf(v[i + 1], look, offset));
        }
      } else {
        auto& out = batch.Begin(GL_LINES, look);
        for (std::size_t i = 0; i + 1 < n; i += step) put(out, i), put(out, i + 1);
      }
      break;
    }
    case 4: {
      auto& out = batch.Begin(GL_TRIANGLES, look);
      for (std::size_t i = 0; i + 2 < n; i += 3) put(out, i), put(out, i + 1), put(out, i + 2);
      break;
    }
    case 5: {
      auto& out = batch.Begin(GL_TRIANGLES, look);
      for (std::size_t i = 0; i + 2 < n; ++i) put(out, i), put(out, i + 1), put(out, i + 2);
      break;
    }
    case 6: {
      auto& out = batch.Begin(GL_TRIANGLES, look);
      for (std::size_t i = 1; i + 1 < n; ++i) put(out, 0), put(out, i), put(out, i + 1);
      break;
    }
    default:
      break;
  }
}

// A one-pixel line in the material's colour, through the pixel centres.
void DrawLine(FlatBatch& batch, const Item2D& item) {
  FlatLook look = LookOfItem(item);
  look.texture = nullptr;
  const Color& c = look.color;
  const FlatVertex a{item.x + 0.5f, item.y + 0.5f, 0.0f, 0.0f, 0.0f, c.r, c.g, c.b, look.alpha};
  const FlatVertex b{item.x2 + 0.5f, item.y2 + 0.5f, 0.0f, 1.0f, 0.0f, c.r, c.g, c.b, look.alpha};
  if (item.smoothLines) {
    look.mode = SmoothLineMode(look.mode);
    AddSmoothLine2D(batch.Begin(GL_TRIANGLES, look), a, b);
    return;
  }
  auto& out = batch.Begin(GL_LINES, look);
  out.push_back(a);
  out.push_back(b);
}

// Whether a channel of colour c drawn at alpha a over anything (0..1) rounds to one 8-bit value:
// c x a plus at most 1 - a of the channel under it, with a margin for the driver's arithmetic.
bool HidesUnder(float c, float a) {
  constexpr float kMargin = 1e-3f;
  const float low = Clamp01(c) * a * 255.0f, high = low + (1.0f - a) * 255.0f;
  return std::floor(low - kMargin + 0.5f) == std::floor(high + kMargin + 0.5f);
}

bool Covers(const Item2D& item, float layoutWidth, float layoutHeight) {
  if (item.kind != Item2D::Kind::Sprite || item.texture || item.rotation != 0.0f) return false;
  if (!(item.x <= 0.0f && item.y <= 0.0f && item.x + item.w >= layoutWidth &&
        item.y + item.h >= layoutHeight)) {
    return false;
  }
  const FlatLook look = LookOfItem(item);
  const int mode = FadedMode(look.mode, look.alpha);
  if (mode == 0) return true;
  if (mode != 1 && mode != 2) return false;
  return HidesUnder(look.color.r, look.alpha) && HidesUnder(look.color.g, look.alpha) &&
         HidesUnder(look.color.b, look.alpha);
}

}  // namespace

std::optional<std::size_t> LastCover(const std::vector<Item2D>& items, float layoutWidth,
                                     float layoutHeight) {
  for (std::size_t i = items.size(); i-- > 0;) {
    if (Covers(items[i], layoutWidth, layoutHeight)) return i;
  }
  return std::nullopt;
}

Color CoverColor(const Item2D& cover) {
  const FlatLook look = LookOfItem(cover);
  // Opaque, it writes its colour; so nearly opaque, its colour x alpha, which is what every pixel
  // rounds to (HidesUnder).
  const float a = FadedMode(look.mode, look.alpha) == 0 ? 1.0f : look.alpha;
  const auto eightBit = [a](float c) {
    return std::floor(Clamp01(c) * a * 255.0f + 0.5f) / 255.0f;
  };
  return Color(eightBit(look.color.r), eightBit(look.color.g), eightBit(look.color.b));
}

void DrawOverlay(Device& d, const Frame& frame, float layoutWidth, float layoutHeight,
                 std::size_t first) {
  const std::vector<Item2D>& items = frame.items;
  if (first >= items.size() || layoutWidth <= 0.0f || layoutHeight <= 0.0f) return;
  BeginLayoutDrawing(d, layoutWidth, layoutHeight);
  {
    FlatBatch batch(d, d.layoutFlat, d.layoutSolid, true);
    for (std::size_t i = first; i < items.size(); ++i) {
      const Item2D& item = items[i];
      switch (item.kind) {
        case Item2D::Kind::Sprite:
          DrawSprite(batch, item);
          break;
        case Item2D::Kind::Line:
          DrawLine(batch, item);
          break;
        case Item2D::Kind::VertexList:
          DrawVertexList(batch, item, frame.VerticesOf(item));
          break;
        case Item2D::Kind::Mark:
          break;
      }
    }
  }
  EndLayoutDrawing();
}

}  // namespace plat::render::gl
