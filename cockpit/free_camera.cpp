/*
 * Turns held buttons and the pointer position into free-camera movement and craft rotation, once
 * per frame. Flight moves FreeCameraMove along the view direction, while turning goes through the
 * craft's own TurnTowards, limited by its turn rate. The two are independent, so the craft can
 * still turn while the free camera is on. RefreshMouseLook sets the flag that view mode 4 needs
 * before the craft turns.
 */
#include "cockpit/free_camera.h"

#include <algorithm>

#include "cockpit/cockpit_state.h"
#include "cockpit/player_messages.h"
#include "cockpit/view_steering.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/input/fixed_keys.h"

namespace {

constexpr float kFreeCameraFlightSpeed = 150.0f;
constexpr float kFreeCameraSpeedStep = 1.4f;
constexpr float kPointerTurnFactor = 5.0f;

// View mode 1: the left button flies the free camera forward, the right one back.
void FlyFreeCamera(Engine& engine) {
  // Cleared before the view mode test, so it happens in the other modes too.
  engine.gameMouseMoved = false;
  if (ViewMode != 1) return;
  // At speed factor 1, a frame of 0.02 s moves the camera 0.02 * 150 = 3 units. Holding both
  // buttons cancels out.
  const float step = engine.frameSeconds * kFreeCameraFlightSpeed * FreeCameraSpeed;
  if (engine.keyStates[FixedKeyCode(FixedKeyId::kPickTarget)]) {
    FreeCameraMove = Position::AddVector(FreeCameraMove, ViewForward, step);
  }
  if (FixedKeyDown(FixedKeyId::kPointerLook)) {
    FreeCameraMove = Position::AddVector(FreeCameraMove, ViewForward, -step);
  }
}

// The craft turns towards the mouse pointer: faster the farther it is from the centre.
void TurnTowardsPointer(Engine& engine, Craft& craft, float rate) {
  const float mx = static_cast<float>(static_cast<int>(engine.mousePosition.x)) -
                   static_cast<float>(engine.screenWidth / 2);
  const float my = static_cast<float>(static_cast<int>(engine.mousePosition.y)) -
                   static_cast<float>(engine.screenHeight / 2);
  // Screen y grows downwards, hence -my. With screenWidthF 1000 and the pointer 500 right of
  // centre, (500, 0, 1000) normalises to about (0.45, 0, 0.89), so the amount below is about 2.2
  // times the rate. At the centre it is 0.
  Vector d = Vector(mx, -my, engine.screenWidthF).GetNormalized();
  const float amount = Vector(d.x, d.y, 0.0f).GetLength() * kPointerTurnFactor * rate;
  // Perpendicular to d without sideways tilt; a centred pointer gives (0, 1, 0).
  Vector up = d.GetCrossWith(Vector(1.0f, 0.0f, 0.0f));
  const Rotation orientation = craft.GetWorldDirection();
  // Both vectors are in the craft's own axes until here; TurnTowards gets them in world axes.
  d.Rotate(orientation);
  up.Rotate(orientation);
  craft.TurnTowards(d, up, amount);
}

// View mode 1 turns nothing, and mode 4 only while MouseLookActive is set.
void TurnPlayerCraft(Engine& engine, Craft& craft) {
  const float rate = craft.turnRate * engine.frameSeconds;
  if (ViewMode == 2) {
    craft.TurnTowards(ViewForward, ViewUp, rate);
  } else if (ViewMode == 3 || (ViewMode == 4 && MouseLookActive)) {
    TurnTowardsPointer(engine, craft, rate);
  }
}

// Numpad plus and minus held: the free camera's speed factor grows or shrinks each frame,
// within its bounds.
void ReadSpeedKeys() {
  if (FixedKeyDown(FixedKeyId::kZoomIn)) FreeCameraSpeed *= kFreeCameraSpeedStep;
  if (FixedKeyDown(FixedKeyId::kZoomOut)) FreeCameraSpeed /= kFreeCameraSpeedStep;
  // The lower bound stays above zero, since a factor of zero could never grow again by
  // multiplication.
  FreeCameraSpeed = std::clamp(FreeCameraSpeed, kFreeCameraSpeedMin, kFreeCameraSpeedMax);
}

// L: the velocity alignment thrusters on or off.
void ReadVelocityAlignmentKey(Craft& craft) {
  // Reacts to a press, not a hold, so the setting does not flip every frame.
  if (!FixedKeyPressedOnce(FixedKeyId::kVelocityAlignment)) return;
  craft.flightControl = !craft.flightControl;
  PrintPlayerMessage(craft.flightControl ? "Velocity alignment thrusters enabled"
                                         : "Velocity alignment thrusters disabled");
}

}  // namespace

void RefreshMouseLook() {
  // The free camera uses this same button to fly back, so it rules out pointer steering.
  MouseLookActive =
      !FreeCamera && gEngine && gEngine->keyStates[FixedKeyCode(FixedKeyId::kPointerLook)] != 0;
}

void FlyAndTurnPlayerCraft() {
  Craft* craft = AsCraftObject(PlayerCraft);
  if (!craft || !gEngine) return;
  Engine& engine = *gEngine;
  if (FreeCamera) FlyFreeCamera(engine);
  TurnPlayerCraft(engine, *craft);
  ReadSpeedKeys();
  ReadVelocityAlignmentKey(*craft);
}
