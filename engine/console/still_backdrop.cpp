#include "engine/console/still_backdrop.h"

#include "platform/render/halcyx3d.h"

StillBackdrop::View StillBackdrop::ViewOf(RenderScene& scene, int width, int height) {
  const RenderCamera* camera = scene.GetCamera();
  const Vector& p = camera->GetPosition();
  const Vector& d = camera->GetViewDirection();
  const Vector& u = camera->GetUp();
  const Color& b = scene.GetBackgroundColor();
  const Color& a = scene.GetAmbientColor();
  View view;
  view.numbers = {static_cast<float>(width),
                  static_cast<float>(height),
                  p.x,
                  p.y,
                  p.z,
                  d.x,
                  d.y,
                  d.z,
                  u.x,
                  u.y,
                  u.z,
                  camera->GetFieldOfView(),
                  b.r,
                  b.g,
                  b.b,
                  a.r,
                  a.g,
                  a.b};
  view.backgroundModel = scene.GetBackground();
  view.items = scene.Items();
  return view;
}

void StillBackdrop::Draw(IHalcyx3D& renderer, RenderScene& scene, int width, int height) {
  View view = ViewOf(scene, width, height);
  if (!picture_ || !(view == view_)) {
    Release(renderer);
    picture_ = renderer.CreateRenderTarget(width, height, 0);
    if (!picture_) {
      scene.Render();
      return;
    }
    scene.RenderToTexture(picture_, 0);
    view_ = std::move(view);
  }
  scene.DrawSprite(picture_, 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
}

void StillBackdrop::Release(IHalcyx3D& renderer) {
  if (picture_) renderer.ReleaseTexture(picture_);
  picture_ = nullptr;
}
