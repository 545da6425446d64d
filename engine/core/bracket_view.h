// Which objects' target brackets can show on the screen this frame. A bracket's corners lie in
// the cone that the object's sphere fills seen from the camera; an object whose sphere lies
// wholly behind the camera or beyond an edge of the screen (widened by a corner's picture)
// gets no corner on the screen and no label rectangle the pointer can reach. The HUD asks this
// before the sensor and side lookups of each of thousands of objects.
#pragma once

#include <cmath>

#include "platform/math/math.h"

class BracketView {
 public:
  // The view of the camera the brackets are projected with, on a screen of that size (pixels).
  // Without a camera, or with one away from the camera space's origin (whose corners this
  // cannot bound), every object may show.
  BracketView(const CameraTransform* camera, float screenWidth, float screenHeight);

  // False when no corner of a bracket round a sphere of that radius at that camera-space place
  // can be drawn on the screen (the brackets of a lock-on aside, whose arrows show the way to
  // objects off the screen).
  bool MayShow(const Vector& position, float radius) const {
    if (!usable_) return true;
    // A margin for the rounding of the corners' own projection.
    const float margin =
        std::fabs(radius) * 1.01f +
        1e-4f * (std::fabs(position.x) + std::fabs(position.y) + std::fabs(position.z));
    for (const Vector& inward : inward_) {
      if (position.GetDotWith(inward) < -margin) return false;
    }
    // NaN places and radii fail no test above and are left to the drawing.
    return true;
  }

 private:
  bool usable_ = false;
  // The unit normals, pointing inside, of the planes through the camera that bound what can
  // show: behind the camera, then the screen's left, right, top and bottom edges.
  Vector inward_[5];
};
