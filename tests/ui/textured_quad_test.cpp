// Nine-region frames: snapping, tiling and clipping into one vertex list, placement and drawing.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ui/glyph_image.h"
#include "tests/ui/ui_fixture.h"
#include "ui/styles/textured_quad.h"

namespace {

class TexturedQuadTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(WriteFilledImage(Scratch("frame.png"), 65, 65, 0xFFFFFFFFu));
    material = renderer->CreateMaterial("frame");
    material->SetBaseTexture(renderer->LoadTexture("frame.png", 0, 0, 1));
  }
  // Corners 8 / 24 / 32 of a 65 x 65 texture: margins 8 (left, top) and 8 (right, bottom),
  // middle tile 16 x 16.
  TexturedQuad MakeQuad() { return TexturedQuad(8, 8, 24, 24, 32, 32, material); }

  RenderMaterial* material = nullptr;
};

TEST_F(TexturedQuadTest, SnapRoundsTheInsideUpToWholeTiles) {
  TexturedQuad quad = MakeQuad();
  quad.SetSnap(true);
  quad.SetSize(16 + 1.5f * 16, 16 + 16);
  EXPECT_FLOAT_EQ(quad.width, 16 + 2 * 16);
  EXPECT_FLOAT_EQ(quad.height, 16 + 16);
  quad.SetSnap(false);
  quad.SetSize(40.7f, 33.2f);
  EXPECT_FLOAT_EQ(quad.width, 40.0f);
  EXPECT_FLOAT_EQ(quad.height, 33.0f);
}

TEST_F(TexturedQuadTest, BuildsCornersEdgesAndClippedMiddleTiles) {
  TexturedQuad quad = MakeQuad();
  quad.SetSize(16 + 24, 16 + 16);  // the middle column is one and a half tiles wide
  const auto items = DrawnItems([&] { quad.Draw(scene, 100, 50); });
  ASSERT_EQ(items.size(), 1u);
  const auto& list = items[0];
  EXPECT_EQ(list.kind, plat::render::Item2D::Kind::VertexList);
  EXPECT_EQ(list.listKind, 4);
  EXPECT_EQ(list.material, material);
  // Corner + top edge (2 tiles) + top right + left edge + middle (2) + right edge + bottom left
  // + bottom edge (2) + bottom right: 12 rectangles of 6 vertices.
  const auto vertices = plat::render::LastFrame(renderer)->VerticesOf(list);
  EXPECT_EQ(vertices.size(), 12u * 6u);
  float right = 0.0f, bottom = 0.0f;
  for (const auto& v : vertices) {
    right = std::max(right, v.position.x);
    bottom = std::max(bottom, v.position.y);
  }
  EXPECT_FLOAT_EQ(right, 100 + 40);  // placed at (100, 50); the last tiles are clipped
  EXPECT_FLOAT_EQ(bottom, 50 + 32);
  // The clipped middle and top-edge tiles stop sampling where the piece ends, half a tile
  // in; the right edge starting there samples the texture's right column.
  float clippedU = 1.0f, rightEdgeU = 0.0f;
  for (const auto& v : vertices) {
    if (v.position.x != 100 + 32 || v.position.y != 50 + 8) continue;
    clippedU = std::min(clippedU, v.u);
    rightEdgeU = std::max(rightEdgeU, v.u);
  }
  EXPECT_NEAR(rightEdgeU, 32.0f / 64.0f - 8.0f / 65.0f, 1e-4f);
  EXPECT_NEAR(clippedU, 24.0f / 64.0f - 8.0f / 65.0f, 1e-4f);
}

TEST_F(TexturedQuadTest, PlacesOnlyWhenMovedAndRebuildsOnResize) {
  TexturedQuad quad = MakeQuad();
  quad.SetSize(32, 32);
  DrawnItems([&] { quad.Draw(scene, 10, 10); });
  const int list = quad.GetVertexList();
  EXPECT_GT(list, 0);
  EXPECT_FALSE(quad.NeedsRebuild());
  DrawnItems([&] { quad.Draw(scene, 10, 10); });
  EXPECT_EQ(quad.GetVertexList(), list);
  quad.SetSize(48, 32);
  EXPECT_TRUE(quad.NeedsRebuild());
  const auto items = DrawnItems([&] { quad.Draw(scene, 10, 10); });
  EXPECT_NE(quad.GetVertexList(), list);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_FLOAT_EQ(plat::render::LastFrame(renderer)->VerticesOf(items[0]).front().position.x,
                  10.0f);
  // A quad without a texture draws nothing; a copy starts without a size or list.
  TexturedQuad bare(8, 8, 24, 24, 32, 32, nullptr);
  bare.SetSize(32, 32);
  EXPECT_TRUE(DrawnItems([&] { bare.Draw(scene, 0, 0); }).empty());
  TexturedQuad copy(quad);
  EXPECT_EQ(copy.GetVertexList(), -1);
  EXPECT_FLOAT_EQ(copy.width, 0.0f);
  EXPECT_EQ(copy.GetMaterial(), material);
}

}  // namespace
