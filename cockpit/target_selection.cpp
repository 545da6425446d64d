#include "cockpit/target_selection.h"

#include "ai/affiliation.h"
#include "cockpit/cockpit_state.h"
#include "cockpit/player_messages.h"
#include "cockpit/target_change.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "platform/render/halcyx3d.h"
#include "world/dimension.h"

namespace {

constexpr float kPickRange = 90000.0f;

constexpr const char* kNoHostileTarget =
    "No target: targeting only hostile craft. M targets all objects.";

enum class Search { kNearest, kNext, kPrevious };

// The player craft's affiliation steps its target handle; the target becomes what it names. A
// search of the hostile-only mode that leaves no target says why, and which key helps.
void SearchTarget(Search search, std::int32_t mode) {
  Craft* craft = AsCraftObject(PlayerCraft);
  Affiliation* side = craft ? craft->GetAffiliation() : nullptr;
  if (!side) return;
  ObjectHandle& handle = craft->targetHandle;
  switch (search) {
    case Search::kNearest:
      side->FindTarget(craft, handle, mode, 0, 0);
      break;
    case Search::kNext:
      side->NextTarget(craft, handle, mode, false);
      break;
    case Search::kPrevious:
      side->PreviousTarget(craft, handle, mode, false);
      break;
  }
  zObject* found = CurrentDimension ? CurrentDimension->GetObjectByHandle(handle) : nullptr;
  SetPlayerTarget(found);
  if (!found && mode == Affiliation::kModeHostile && TargetingMode == Affiliation::kModeHostile) {
    PrintPlayerMessageOnce(kNoHostileTarget);
  }
}

// The label under the pointer: its object toggles as the target; a gone object clears it.
void PickLabel(Craft& craft) {
  WorldObject* object =
      AsWorld(CurrentDimension ? CurrentDimension->FindObjectById(HoveredLabelId, false) : nullptr);
  if (object && object->active && object != craft.GetTarget()) {
    SetPlayerTarget(object);
  } else {
    SetPlayerTarget(nullptr);
  }
}

// The pointer's ray in world directions, through the active camera.
Vector PointerRay(const Engine& engine, const RenderCamera& camera) {
  const float width = engine.screenWidthF;
  const float height = engine.screenHeightF;
  const float nx = (2.0f * engine.mousePosition.x - width) / width;
  const float ny = (2.0f * engine.mousePosition.y - height) / width;
  CameraProjection projection;
  camera.GetProjection(projection);
  const float k = 1.0f / projection.scale;
  Vector f, u;
  camera.GetForward(f);
  camera.GetUp(u);
  const Matrix toCamera(f.GetCrossWith(-u), -u, f);
  Vector d(nx * k, ny * k, 1.0f);
  d.Transform(toCamera.GetInverse());
  return d.GetNormalized();
}

// The first object along the ray, the current target and the player craft left out of the
// exact test.
void PickAlongRay(Craft& craft) {
  Engine* engine = gEngine;
  Dimension* world = CurrentDimension;
  RenderCamera* camera = engine && engine->renderer ? engine->renderer->GetActiveCamera() : nullptr;
  if (!world || !camera || engine->screenWidthF <= 0.0f) return;
  const Vector origin = camera->GetPosition();
  const Vector direction = PointerRay(*engine, *camera);
  WorldObject* target = craft.GetTarget();
  if (target) target->SetNoCollision(true, false);
  craft.SetNoCollision(true, false);
  RayHit hit;
  WorldObject* approached = world->ApproachTest(origin, direction, kPickRange, hit);
  WorldObject* picked = approached;
  if (approached) {
    hit.Clear();
    WorldObject* seen = world->LineOfSight(origin, direction, kPickRange, hit);
    if (seen && seen != target && seen != &craft) picked = seen;
  }
  craft.RestoreNoCollision();
  if (target) target->RestoreNoCollision();
  SetPlayerTarget(picked);
}

}  // namespace

void ToggleTargetingMode() {
  if (TargetingMode == 1) {
    TargetingMode = 2;
    PrintPlayerMessage("Targeting mode changed: targeting only hostile craft");
  } else if (TargetingMode == 2) {
    TargetingMode = 1;
    PrintPlayerMessage("Targeting mode changed: targeting all objects");
  }
}

void SelectNextTarget() {
  Craft* craft = AsCraftObject(PlayerCraft);
  if (!craft) return;
  if (craft->GetTarget()) {
    SearchTarget(Search::kNext, TargetingMode);
  } else {
    // Without a target: the nearest hostile craft at battle stations, else the nearest object.
    SearchTarget(Search::kNearest,
                 craft->IsAtBattleStations() ? Affiliation::kModeHostile : Affiliation::kModeAny);
  }
}

void SelectPreviousTarget() { SearchTarget(Search::kPrevious, TargetingMode); }

void SelectNearestTarget() { SearchTarget(Search::kNearest, TargetingMode); }

void PickTargetWithMouse() {
  Craft* craft = AsCraftObject(PlayerCraft);
  if (!craft) return;
  if (HoveredLabelId >= 0) {
    PickLabel(*craft);
  } else {
    PickAlongRay(*craft);
  }
}
