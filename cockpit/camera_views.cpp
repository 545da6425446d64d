#include "cockpit/camera_views.h"

#include "cockpit/cockpit_state.h"
#include "core/position.h"
#include "craft/craft.h"
#include "objects/world_object.h"
#include "world/dimension.h"

namespace {

// The chase camera of a small craft: 1.5 radii above and 5 radii behind it (it looks along +z).
void PlaceChaseCamera(Dimension& world, WorldObject& craft) {
  const float r = craft.GetRadius();
  const Vector offset = Vector(0.0f, 0.0f, -5.0f * r) + Vector(0.0f, 1.5f * r, 0.0f);
  world.SetCameraOffset(Position::FromVector(offset));
  world.SetCameraLookAt(Vector(0.0f, 0.0f, 1.0f), Vector(0.0f, 1.0f, 0.0f));
}

}  // namespace

void UpdateCameraForView() {
  Dimension* world = CurrentDimension;
  if (!PlayerCraft || !world || world->GetCameraTarget()) return;
  // View mode 2 keeps its own look, the others take the craft's turn.
  if (ViewMode >= 1 && ViewMode <= 3) world->SetCameraTarget(PlayerCraft, 1, ViewMode == 2 ? 0 : 1);
}

void SetCameraView(std::int32_t view) {
  HudVisible = true;
  WorldObject* craft = AsWorld(PlayerCraft);
  Dimension* world = CurrentDimension;
  if (!craft || !world || view < 1 || view > 4) return;
  UpdateCameraForView();
  if (view == 1) {
    if (ViewMode == 4) {
      LookAngles = Vector();
    } else if (ViewOnePreset) {
      world->SelectCamera(1, 0);
    } else if (PlayerIsLarge) {
      LookAngles = Vector();
    } else {
      PlaceChaseCamera(*world, *craft);
    }
  } else {
    world->SelectCamera(view, 0);
  }
  CameraReattachPending = true;
}
