// The world position under the mouse pointer, for weapons that aim at it: the camera's view
// direction turned by the pointer's offset from the screen centre, as far out as the player's
// target (or a million units).
#include "core/position.h"
#include "engine/core/engine.h"
#include "engine/core/object_kinds.h"
#include "engine/ports/world.h"
#include "platform/render/halcyx3d.h"

Position Engine::GetMouseAimPosition() {
  WorldObjectPort* craft = AsWorldObject(playerCraft);
  if (!craft || playerCraft->GetTypeCode() != kTypeCraft || !craft->GetDimension()) {
    return Position();
  }
  RenderScene* scene =
      activeScene ? activeScene : (renderer ? renderer->GetActiveScene() : nullptr);
  if (!scene || screenWidth <= 0) return Position();
  Vector v;
  RenderCamera* camera = scene->GetCamera(&v);
  camera->Update();
  const float width = static_cast<float>(screenWidth);
  const float fx = (cursorPosition.x - width * 0.5f) / width;
  const float fy = (cursorPosition.y - static_cast<float>(screenHeight) * 0.5f) / width;
  const float k = camera->GetFovFactor();
  v.Rotate(Rotation(craft->GetRightAxis(), -fy * k));
  v.Rotate(Rotation(craft->GetUpAxis(), -fx * k));
  double distance = 1000000.0;
  if (CraftPort* side = craft->AsCraft()) {
    if (WorldObjectPort* target = AsWorldObject(side->GetTarget())) {
      distance = craft->GetDistanceTo(target);
    }
  }
  return Position::AddVector(craft->GetDimension()->GetCameraPosition(), v, distance);
}
