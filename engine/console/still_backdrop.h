// The console's scene while a load is under way: the camera stands still then, so the scene is
// drawn once into a picture of the screen and that picture stands in for it on every loading
// frame (one per printed line), until the view, the screen size or the scene's items change.
#pragma once

#include <vector>

class IHalcyx3D;
class RenderItem;
class RenderModel;
class RenderScene;
class RenderTexture;

class StillBackdrop {
 public:
  // Draws the scene into the open frame: its picture when one was made for the same view, else
  // a new picture (the scene's pass when no picture can be made).
  void Draw(IHalcyx3D& renderer, RenderScene& scene, int width, int height);
  // Lets the picture go (the scene turns again).
  void Release(IHalcyx3D& renderer);

 private:
  // What the picture shows; a picture is reused only for an equal view.
  struct View {
    std::vector<float> numbers;  // screen size, camera, colours
    RenderModel* backgroundModel = nullptr;
    std::vector<RenderItem*> items;
    bool operator==(const View&) const = default;
  };
  static View ViewOf(RenderScene& scene, int width, int height);

  RenderTexture* picture_ = nullptr;
  View view_;
};
