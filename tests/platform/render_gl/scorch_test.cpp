// Scorch marks: a dark round splat at a point of a mesh, fading out to its rim.
#include "gl_fixture.h"

namespace {

using Scorch = GlRenderTest;

TEST_F(Scorch, ADarkSplatCoversThePointAndFadesBeforeItsRim) {
  // A white square 20 units wide, 20 away, filling the middle of the view.
  RenderModel* square = LoadModel("quad.h3d", Vector(0.0f, 0.0f, 20.0f), 10.0f);
  Unlit(square->FindMaterial("quad"), Color(1.0f, 1.0f, 1.0f));
  // A mark 0.8 wide in the mesh's frame: 8 units across the square.
  square->Meshes().front()->AddScorchMark(Vector(0.0f, 0.0f, 0.0f), 0.8f);
  scene_->Render();
  const plat::render::Image img = Present();
  const Rgb centre = PixelAt(img, 160, 120);
  const Rgb edge = PixelAt(img, 160 + 40, 120);    // near the rim: faded
  const Rgb clear = PixelAt(img, 160 + 110, 120);  // past it: the square's white
  EXPECT_LT(centre.r, 100);
  EXPECT_GT(edge.r, centre.r);
  EXPECT_TRUE(Near(clear, Rgb{255, 255, 255}, 3));
}

}  // namespace
