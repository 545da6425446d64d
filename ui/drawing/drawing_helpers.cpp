/*
 * Builds line lists for rings and grids and turns levels into colours. BuildRingVertices and
 * BuildGridVertices reject unusable sizes, cap the number of lines, collect the vertices in pairs
 * and return what the scene's CreateVertexList gives back. LevelColor picks or blends three
 * colours through Mix, and the two public colour functions differ only in the third colour they
 * pass. No state is kept between calls.
 */
#include "ui/drawing/drawing_helpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/math/float_to_int.h"
#include "platform/render/halcyx3d.h"

namespace {

constexpr int kMaxRingSegments = 1024;
constexpr int kMaxGridLines = 256;
constexpr int kLinePairs = 2;
constexpr float kLevelLow = 0.2f;
constexpr float kLevelMiddle = 0.5f;
constexpr float kLevelFull = 1.0f;

Halcyx3D_Vertex LineVertex(float x, float y, float z, const Color& color) {
  Halcyx3D_Vertex vertex;
  vertex.position = Vector(x, y, z);
  vertex.color = color;
  return vertex;
}

Color Mix(const Color& a, const Color& b, float u) {
  return Color(Clamp01(a.r * (1.0f - u) + b.r * u), Clamp01(a.g * (1.0f - u) + b.g * u),
               Clamp01(a.b * (1.0f - u) + b.b * u));
}

// Blends in two stretches that meet without a jump, since u is 0 at 0.2 and again at 0.5. With
// red, yellow and white, level 0.35 gives u = 0.15 / 0.3 = 0.5 and so (1, 0.5, 0). A NaN level
// fails every comparison and gets the third colour.
Color LevelColor(float level, const Color& first, const Color& second, const Color& third) {
  if (level < kLevelLow) return first;
  if (level < kLevelMiddle) {
    return Mix(first, second, (level - kLevelLow) / (kLevelMiddle - kLevelLow));
  }
  if (level < kLevelFull) {
    return Mix(second, third, (level - kLevelMiddle) / (kLevelFull - kLevelMiddle));
  }
  return third;
}

const Color kRed{1.0f, 0.0f, 0.0f};
const Color kYellow{1.0f, 1.0f, 0.0f};
const Color kWhite{1.0f, 1.0f, 1.0f};
const Color kGreen{0.0f, 1.0f, 0.0f};

}  // namespace

int BuildRingVertices(RenderScene* scene, float radius, int segments, float red, float green,
                      float blue, const Vector2D& direction) {
  if (!scene || segments < 4 || radius < 0.001f) return 0;
  const int n = std::min(segments, kMaxRingSegments);
  const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(n);
  const Color color(red, green, blue);
  std::vector<Halcyx3D_Vertex> vertices;
  vertices.reserve(static_cast<std::size_t>(2 * n));
  if (direction.x == 0.0f && direction.y == 0.0f) {
    float angle = 0.0f;
    // Inner points are pushed twice, as the end of one segment and the start of the next, because
    // each pair is a line of its own.
    for (int i = 0; i < n; ++i) {
      const float next = angle + step;
      vertices.push_back(
          LineVertex(std::cos(angle) * radius, std::sin(angle) * radius, 0.0f, color));
      vertices.push_back(LineVertex(std::cos(next) * radius, std::sin(next) * radius, 0.0f, color));
      angle = next;
    }
  } else {
    // The outline is walked edge by edge, without a centre. An edge has the arc length step *
    // radius, about 15.7 for radius 10 and 4 segments.
    const float t = direction.CalculateAngle() + std::numbers::pi_v<float> / 2.0f + step * 0.5f;
    Vector stepVector(std::cos(t) * step * radius, std::sin(t) * step * radius, 0.0f);
    Rotation turn;
    turn.MakeFromAxisRotation(Vector(0.0f, 0.0f, 1.0f), -step);
    Vector point(0.0f, 0.0f, 1.0f);
    for (int i = 0; i < n; ++i) {
      const Vector next = point + stepVector;
      vertices.push_back(LineVertex(point.x, point.y, point.z, color));
      vertices.push_back(LineVertex(next.x, next.y, next.z, color));
      point = next;
      stepVector.Rotate(turn);
    }
    // The n turns of one step add up to a full circle, but rounding can leave a small gap, so the
    // last end is set exactly on the first point.
    vertices.back().position = vertices.front().position;
  }
  return scene->CreateVertexList(vertices.data(), static_cast<int>(vertices.size()), kLinePairs);
}

int BuildGridVertices(RenderScene* scene, float width, float height, float cellWidth,
                      float cellHeight, float red, float green, float blue, const Vector& offset) {
  // Below one pixel there would be no column or row to divide by.
  if (!scene || cellWidth < 2.0f || cellHeight < 2.0f || width < 1.0f || height < 1.0f) return 0;
  // The cap comes before the spacing, so fewer lines are spread wider. Width 100 with cellWidth 30
  // gives 4 columns and a spacing of 25: lines at 0, 25, 50 and 75, none on the right edge.
  const int columns = std::min(plat::ToIntClamped(std::ceil(width / cellWidth)), kMaxGridLines);
  const int rows = std::min(plat::ToIntClamped(std::ceil(height / cellHeight)), kMaxGridLines);
  const float spacingX = std::ceil(width / static_cast<float>(columns));
  const float spacingY = std::ceil(height / static_cast<float>(rows));
  const Color color(red, green, blue);
  std::vector<Halcyx3D_Vertex> vertices;
  vertices.reserve(static_cast<std::size_t>(2 * (columns + rows)));
  for (int i = 0; i < columns; ++i) {
    const float x = static_cast<float>(i) * spacingX;
    vertices.push_back(LineVertex(x + offset.x, offset.y, offset.z, color));
    vertices.push_back(LineVertex(x + offset.x, height + offset.y, offset.z, color));
  }
  for (int j = 0; j < rows; ++j) {
    const float y = static_cast<float>(j) * spacingY;
    vertices.push_back(LineVertex(offset.x, y + offset.y, offset.z, color));
    vertices.push_back(LineVertex(width + offset.x, y + offset.y, offset.z, color));
  }
  return scene->CreateVertexList(vertices.data(), static_cast<int>(vertices.size()), kLinePairs);
}

Color GetLevelColor(float level) { return LevelColor(level, kRed, kYellow, kWhite); }

Color GetLevelColorGreen(float level) { return LevelColor(level, kRed, kYellow, kGreen); }

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
