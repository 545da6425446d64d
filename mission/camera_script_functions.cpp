#include "mission/camera_script_functions.h"

#include <cstdint>

#include "engine/core/engine.h"
#include "mission/script_call_values.h"
#include "object/type_codes.h"
#include "objects/world_object.h"
#include "script/script_thread.h"
#include "world/animators.h"
#include "world/dimension.h"

namespace {

using script_call::FloatArg;
using script_call::IntArg;
using script_call::SetDefined;

constexpr std::int32_t kCameraMoveTo = 50;
constexpr std::int32_t kCameraTrack = 51;
// The cockpit's request to take the camera back.
constexpr std::int32_t kResetCameraView = -4;

// The script's world: its global-variable store when that is a dimension.
Dimension* ScriptDimension(const ScriptCallFrame& frame) {
  zObject* store = frame.thread.GetGlobalStore();
  return store && store->GetTypeCode() == kTypeDimension ? static_cast<Dimension*>(store) : nullptr;
}

Animator* AsAnimator(zObject* object) {
  return object && object->GetTypeCode() / 100 * 100 == kTypeAnimator
             ? static_cast<Animator*>(object)
             : nullptr;
}

// The new animator runs after the one a1 names (at the end of its chain), else it is queued on
// its own.
void ChainOrQueue(ScriptCallFrame& frame, Dimension& world, Animator* animator) {
  Animator* before = AsAnimator(frame.thread.ResolveObject(IntArg(frame, 0)));
  if (!before) {
    world.QueueAnimator(animator);
  } else {
    while (before->next) before = before->next;
    before->next = animator;
  }
  SetDefined(frame.result, animator->GetId());
}

// The object of a2 (none: a fixed place) and the offset of its camera point a4 (none: 0).
WorldObject* CameraObject(ScriptCallFrame& frame, Vector& offset) {
  offset = Vector(0.0f, 0.0f, 0.0f);
  WorldObject* object = AsWorld(frame.thread.ResolveObject(IntArg(frame, 1)));
  if (object && IntArg(frame, 3) > 0) object->AttachCamera(offset, IntArg(frame, 3));
  return object;
}

bool IsResetForm(const ScriptCallFrame& frame) {
  return IntArg(frame, 0) == 0 && IntArg(frame, 1) == 0;
}

void CameraMoveTo(ScriptCallFrame& frame) {
  Dimension* world = ScriptDimension(frame);
  if (!world) return;
  if (IsResetForm(frame)) {
    if (gEngine) gEngine->PerformAction(kResetCameraView, 0, 0);
    return;
  }
  Vector offset;
  WorldObject* object = CameraObject(frame, offset);
  ChainOrQueue(frame, *world,
               new CameraMoveAnimator(Position::FromVector(offset), object, FloatArg(frame, 2)));
}

void CameraTrack(ScriptCallFrame& frame) {
  Dimension* world = ScriptDimension(frame);
  if (!world) return;
  if (IsResetForm(frame)) {
    world->ClearAnimators();
    return;
  }
  Vector offset;
  WorldObject* object = CameraObject(frame, offset);
  ChainOrQueue(frame, *world,
               new CameraTrackAnimator(object, offset.x, offset.y, offset.z, FloatArg(frame, 2)));
}

}  // namespace

void RegisterCameraScriptFunctions() {
  static constexpr script_call::FunctionEntry kFunctions[] = {
      {kCameraMoveTo, CameraMoveTo},
      {kCameraTrack, CameraTrack},
  };
  script_call::RegisterFunctions(kFunctions);
}
