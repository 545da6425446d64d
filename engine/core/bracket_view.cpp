#include "engine/core/bracket_view.h"

#include <cmath>

#include "engine/core/label_rect.h"

BracketView::BracketView(const CameraTransform* camera, float screenWidth, float screenHeight) {
  if (!camera || !(screenWidth > 0.0f) || !(screenHeight > 0.0f) || !(camera->scale > 0.0f) ||
      !(camera->widthOverHeight > 0.0f)) {
    return;
  }
  const Vector& at = camera->position;
  if (at.x != 0.0f || at.y != 0.0f || at.z != 0.0f) return;
  // A corner's picture (and the label rectangle round the corners) reaches half its side, and a
  // pixel of rounding, past the corner's point: beyond the edge by more, it is off the screen.
  const float reach = kLabelCornerPixels / 2.0f + 2.0f;
  // Screen x = 0.5 + 0.5 * scale * right / forward (y likewise, times width / height): the
  // edges widened by the reach, as slopes against the view direction.
  const float sideSlope = (1.0f + 2.0f * reach / screenWidth) / camera->scale;
  const float upSlope =
      (1.0f + 2.0f * reach / screenHeight) / (camera->scale * camera->widthOverHeight);
  const Vector& forward = camera->forward;
  inward_[0] = forward;
  inward_[1] = camera->right + forward * sideSlope;
  inward_[2] = forward * sideSlope - camera->right;
  inward_[3] = camera->down + forward * upSlope;
  inward_[4] = forward * upSlope - camera->down;
  for (Vector& inward : inward_) {
    const float length = inward.GetLength();
    if (!(length > 0.0f) || !std::isfinite(length)) return;
    inward = inward * (1.0f / length);
  }
  usable_ = true;
}
