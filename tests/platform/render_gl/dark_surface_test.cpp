// Surfaces whose colour is black (a sky box: texture x bcolor) take no light, and are drawn
// without it: the lights leave their pixels exactly as they are, unless the surface has a
// highlight of its own.
#include "gl_fixture.h"
#include "textures.h"

namespace {

class DarkSurfaceTest : public GlRenderTest {
 protected:
  // A two-sided checker quad of colour black and bcolor grey, with the specular colour given,
  // under the lights or in the dark.
  plat::render::Image Draw(const Color& specular, bool lights) {
    scene_ = r_->CreateScene();
    scene_->SetBackgroundColor(Color(0.0f, 0.0f, 0.0f));
    scene_->SetAmbientColor(lights ? Color(0.5f, 0.4f, 0.3f) : Color(0.0f, 0.0f, 0.0f));
    RenderMaterial* m =
        Unlit(LoadModel("quad.h3d", Vector(0.0f, 0.0f, 20.0f), 4.0f)->FindMaterial("quad"),
              Color(0.6f, 0.6f, 0.6f));
    m->SetBaseTexture(MakeTexture(64, 64, test_images::Checker));
    m->SetTwoSidedWireframe(true, 0);
    m->SetSpecular(specular, 0.3f);
    if (lights) {
      RenderLight* sun = r_->CreateLight();
      sun->Set("sun", Color(1.0f, 0.9f, 0.8f), 2.0f, Vector(0.0f, 0.0f, 1.0f));  // from the eye
      scene_->AddItem(sun);
      RenderLight* lamp = r_->CreateLight();
      lamp->SetPointLight("lamp", Color(0.2f, 0.5f, 1.0f), 40.0f, 3.0f);
      lamp->SetPosition(Vector(2.0f, 1.0f, 16.0f));
      scene_->AddItem(lamp);
    }
    scene_->Render();
    return Present();
  }
};

TEST_F(DarkSurfaceTest, LightsChangeABlackSurfaceOnlyThroughItsHighlight) {
  struct Case {
    const char* what;
    Color specular;
    bool lightsShow;
  };
  const Case cases[] = {{"no highlight", Color(0.0f, 0.0f, 0.0f), false},
                        {"a white highlight", Color(1.0f, 1.0f, 1.0f), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const plat::render::Image dark = Draw(c.specular, false);
    const plat::render::Image lit = Draw(c.specular, true);
    ASSERT_EQ(dark.pixels.size(), lit.pixels.size());
    EXPECT_EQ(CountDiffering(dark, lit) > 0, c.lightsShow);
  }
}

}  // namespace
