#include "ui/styles/textured_quad.h"

#include <algorithm>
#include <cmath>

#include "platform/math/float_to_int.h"
#include "platform/render/halcyx3d.h"

namespace {

constexpr int kTriangles = 4;

}  // namespace

Vector2D Sprite2D::GetTextureCoordinate(float, float) const { return Vector2D(0.0f, 0.0f); }

void Sprite2D::SetSize(float w, float h) {
  width = static_cast<float>(plat::ToIntClamped(w));
  height = static_cast<float>(plat::ToIntClamped(h));
}

TexturedQuad::TexturedQuad(float ax, float ay, float bx, float by, float cx, float cy,
                           RenderMaterial* material)
    : material_(material), cornerA_(ax, ay), cornerB_(bx, by), cornerC_(cx, cy) {}

TexturedQuad::TexturedQuad(const TexturedQuad& other)
    : Sprite2D(),
      material_(other.material_),
      cornerA_(other.cornerA_),
      cornerB_(other.cornerB_),
      cornerC_(other.cornerC_),
      origin_(other.origin_),
      snap_(other.snap_) {}

bool TexturedQuad::TextureSize(float& w, float& h) const {
  RenderTexture* texture = material_ ? material_->GetTexture() : nullptr;
  if (!texture) return false;
  w = static_cast<float>(texture->GetWidth());
  h = static_cast<float>(texture->GetHeight());
  return true;
}

Vector2D TexturedQuad::GetTextureCoordinate(float x, float y) const {
  float tw = 0.0f;
  float th = 0.0f;
  if (!TextureSize(tw, th) || tw - 1.0f <= 0.0f || th - 1.0f <= 0.0f) return Vector2D(0.0f, 0.0f);
  return Vector2D((x + origin_.x) / (tw - 1.0f), (y + origin_.y) / (th - 1.0f));
}

void TexturedQuad::SetSize(float w, float h) {
  if (snap_) {
    const Vector2D tile = GetTileSize();
    const float left = cornerA_.x, top = cornerA_.y;
    const Vector2D far = GetBottomRightMargin();
    // Tiles below one pixel cannot be counted; such a side keeps its size.
    if (std::floor(tile.x) >= 1.0f) {
      const float fill = w - (left + far.x);
      w = left + far.x + std::ceil(fill / std::floor(tile.x)) * std::ceil(tile.x);
    }
    if (std::floor(tile.y) >= 1.0f) {
      const float fill = h - (top + far.y);
      h = top + far.y + std::ceil(fill / std::floor(tile.y)) * std::ceil(tile.y);
    }
  }
  Sprite2D::SetSize(w, h);
  lastX_ = lastY_ = kNotPlaced;
  rebuild_ = true;
}

void TexturedQuad::AddVertex(std::vector<Halcyx3D_Vertex>& vertices, float x, float y,
                             Vector2D shift) const {
  Halcyx3D_Vertex vertex;
  vertex.position = Vector(x, y, 0.0f);
  const Vector2D uv = GetTextureCoordinate(std::trunc(x), std::trunc(y));
  vertex.u = uv.x - shift.x;
  vertex.v = uv.y - shift.y;
  vertex.color = color;
  vertices.push_back(vertex);
}

int TexturedQuad::BuildTile(std::vector<Halcyx3D_Vertex>& vertices, Vector2D start, Vector2D end,
                            Vector2D tile) const {
  float tw = 0.0f;
  float th = 0.0f;
  if (!TextureSize(tw, th) || tile.x <= 0.0f || tile.y <= 0.0f) return 0;
  const Vector2D shift((start.x - std::min(start.x, cornerB_.x)) / tw,
                       (start.y - std::min(start.y, cornerB_.y)) / th);
  std::vector<Halcyx3D_Vertex> tileVertices;
  const float x0 = start.x, y0 = start.y;
  AddVertex(tileVertices, x0, y0, shift);
  AddVertex(tileVertices, x0 + tile.x, y0, shift);
  AddVertex(tileVertices, x0, y0 + tile.y, shift);
  AddVertex(tileVertices, x0, y0 + tile.y, shift);
  AddVertex(tileVertices, x0 + tile.x, y0, shift);
  AddVertex(tileVertices, x0 + tile.x, y0 + tile.y, shift);

  const int columns = plat::ToIntClamped(std::ceil((end.x - start.x) / tile.x));
  const int rows = plat::ToIntClamped(std::ceil((end.y - start.y) / tile.y));
  int added = 0;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      if (static_cast<int>(vertices.size()) + 6 > kMaxVertices) return added;
      const float dx = std::floor(static_cast<float>(column) * tile.x);
      const float dy = std::floor(static_cast<float>(row) * tile.y);
      for (Halcyx3D_Vertex vertex : tileVertices) {
        vertex.position.x += dx;
        vertex.position.y += dy;
        if (column == columns - 1 && vertex.position.x > end.x) {
          vertex.u -= (vertex.position.x - end.x) / tw;
          vertex.position.x = end.x;
        }
        if (row == rows - 1 && vertex.position.y > end.y) {
          vertex.v -= (vertex.position.y - end.y) / th;
          vertex.position.y = end.y;
        }
        vertices.push_back(vertex);
      }
      added += 6;
    }
  }
  return added;
}

void TexturedQuad::BuildMesh(RenderScene* scene2D) {
  if (vertexList_ != -1 && scene2D) scene2D->DeleteVertexList(vertexList_);
  vertexList_ = -1;
  float tw = 0.0f;
  float th = 0.0f;
  if (!scene2D || !TextureSize(tw, th)) return;

  const float w = width, h = height;
  const float left = cornerA_.x, top = cornerA_.y;
  const Vector2D far = GetBottomRightMargin();
  const float right = far.x, bottom = far.y;
  const Vector2D middle(std::floor(cornerB_.x - cornerA_.x), std::floor(cornerB_.y - cornerA_.y));

  std::vector<Halcyx3D_Vertex> vertices;
  const Vector2D none(0.0f, 0.0f);
  AddVertex(vertices, 0.0f, 0.0f, none);
  AddVertex(vertices, left, 0.0f, none);
  AddVertex(vertices, 0.0f, top, none);
  AddVertex(vertices, 0.0f, top, none);
  AddVertex(vertices, left, 0.0f, none);
  AddVertex(vertices, left, top, none);

  struct Piece {
    Vector2D start, end, tile;
  };
  const Piece pieces[] = {
      {{left, 0.0f}, {w - right, top}, {middle.x, top}},
      {{w - right, 0.0f}, {w, top}, {right, top}},
      {{0.0f, top}, {left, h - bottom}, {left, middle.y}},
      {{left, top}, {w - right, h - bottom}, {middle.x, middle.y}},
      {{w - right, top}, {w, h - bottom}, {right, middle.y}},
      {{0.0f, h - bottom}, {left, h}, {left, bottom}},
      {{left, h - bottom}, {w - right, h}, {middle.x, bottom}},
      {{w - right, h - bottom}, {w, h}, {right, bottom}},
  };
  for (const Piece& piece : pieces) BuildTile(vertices, piece.start, piece.end, piece.tile);
  vertexList_ =
      scene2D->CreateVertexList(vertices.data(), static_cast<int>(vertices.size()), kTriangles);
  if (vertexList_ == 0) vertexList_ = -1;
}

void TexturedQuad::Draw(RenderScene* scene2D, float x, float y) {
  if (!scene2D) return;
  if (rebuild_) {
    BuildMesh(scene2D);
    rebuild_ = false;
  }
  const int ix = plat::ToIntClamped(x);
  const int iy = plat::ToIntClamped(y);
  if (ix != lastX_ || iy != lastY_) {
    lastX_ = ix;
    lastY_ = iy;
    if (vertexList_ != -1) {
      scene2D->SetVertexListProperty(vertexList_, 1, std::trunc(x + offset.x),
                                     std::trunc(y + offset.y), 0.0f);
    }
  }
  if (vertexList_ == -1) return;
  material_->SetTransparency(transparency);
  scene2D->DrawVertexList(vertexList_, material_, 0, 0);
}
