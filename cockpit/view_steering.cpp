#include "cockpit/view_steering.h"

#include <algorithm>
#include <cmath>

#include "cockpit/cockpit_state.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/core/frame_timing.h"
#include "engine/input/fixed_keys.h"
#include "engine/input/keyb3.h"
#include "objects/position_units.h"
#include "platform/random/random.h"
#include "world/dimension.h"

Vector ViewForward{0.0f, 0.0f, 1.0f};
Vector ViewUp{0.0f, 1.0f, 0.0f};

namespace {

constexpr float kFreeLookFactor = 0.1f;
constexpr float kLookAroundFactor = 0.2f;
constexpr float kShakeCap = 30.0f;
constexpr float kShakeWeakShield = 70.0f;
constexpr float kShakeShield = 28.0f;

// The mouse motion of the last poll, taken: the library's motion is set back to none.
void TakeMouseMotion(const Engine& engine, float& dx, float& dy) {
  dx = static_cast<float>(engine.mouseMoveX);
  dy = static_cast<float>(engine.mouseMoveY);
  Keyb3SetMouse(0, 0);
}

// The look turned up or down in its vertical plane, its vertical component kept within the
// limit whatever the size of the move.
Vector PitchLook(const Vector& f, float pitch) {
  const Vector horizontal = Vector(f.x, 0.0f, f.z).GetNormalized();
  Vector turned = f;
  turned.Rotate(Rotation(Vector(f.z, 0.0f, -f.x), -pitch));
  const float limit = std::asin(kFreeLookVerticalLimit);
  const float elevation =
      std::clamp(std::atan2(turned.y, turned.GetDotWith(horizontal)), -limit, limit);
  return horizontal * std::cos(elevation) + Vector(0.0f, std::sin(elevation), 0.0f);
}

// Free camera in view mode 1 or unattached: the mouse turns the look direction.
void FreeLook(const Engine& engine) {
  float dx, dy;
  TakeMouseMotion(engine, dx, dy);
  const float yaw = gFrameClock.gameStep * kFreeLookFactor * dx;
  const float pitch = gFrameClock.gameStep * kFreeLookFactor * dy;
  ViewForward.Rotate(Rotation(Vector(0.0f, 1.0f, 0.0f), -yaw));
  const Vector f = ViewForward;
  // Straight up or down the pitch axis has no direction: no pitch turn.
  const bool hasAxis = f.x * f.x + f.z * f.z > 1e-8f;
  if (hasAxis && ((pitch < 0.0f && f.y < kFreeLookVerticalLimit) ||
                  (pitch > 0.0f && f.y > -kFreeLookVerticalLimit))) {
    ViewForward = PitchLook(f, pitch);
  }
  ViewForward.Normalize();
}

// Free camera in view mode 2 around its object: the mouse orbits, or rolls with the right
// button held.
void FreeOrbit(const Engine& engine) {
  float dx, dy;
  TakeMouseMotion(engine, dx, dy);
  const float yaw = gFrameClock.gameStep * kFreeLookFactor * dx;
  const float pitch = gFrameClock.gameStep * kFreeLookFactor * dy;
  if (FixedKeyDown(FixedKeyId::kPointerLook)) {
    ViewUp.Rotate(Rotation(ViewForward, 2.0f * yaw));
    ViewUp.Normalize();
    return;
  }
  const Rotation turn(ViewUp, -yaw);
  ViewForward.Rotate(turn);
  ViewUp.Rotate(turn);
  const Rotation tip(ViewForward.GetCrossWith(ViewUp), pitch);
  ViewForward.Rotate(tip);
  ViewUp.Rotate(tip);
  ViewForward.Normalize();
}

// View mode 4: the mouse swings the camera around the craft at its radius, the pointer held
// at the centre.
void LookAround(Engine& engine, WorldObject& craft, Dimension& world) {
  engine.gameMouseMoved = false;
  const float dx = static_cast<float>(engine.mouseMoveX);
  const float dy = static_cast<float>(engine.mouseMoveY);
  engine.SetMousePosition(engine.screenWidth / 2, engine.screenHeight / 2);
  LookAngles.x += gFrameClock.gameStep * kLookAroundFactor * dx;
  LookAngles.y += gFrameClock.gameStep * kLookAroundFactor * dy;
  LookAngles.y = std::clamp(LookAngles.y, -kLookAngleLimit, kLookAngleLimit);
  LookRadius = craft.GetRadius();
  ViewForward = Vector(0.0f, 0.0f, 1.0f);
  ViewForward.Rotate(Rotation(LookAngles.y, LookAngles.x, 0.0f));
  world.SetCameraOffset(Position::FromVector(ViewForward * LookRadius));
}

void RouteMouse(Engine& engine, Dimension* world) {
  WorldObject* craft = AsWorld(PlayerCraft);
  const bool followed = world && world->GetCameraTarget();
  if (FreeCamera && craft) {
    if (ViewMode == 1 || !followed) {
      FreeLook(engine);
    } else if (ViewMode == 2) {
      FreeOrbit(engine);
    }
  } else if (craft && world && ViewMode == 4 && !MouseLookActive) {
    LookAround(engine, *craft, *world);
  } else {
    // The HUD windows (or, without a player craft, the screen's windows) get the pointer.
    engine.UpdateWindows();
  }
}

// The free camera's gathered move of the frame goes to the world camera.
void ApplyFreeCameraMove(Dimension& world) {
  const Position move = Position::FromVector(WorldUnitsBetween(FreeCameraMove, Position()));
  world.SetCameraOffset(world.GetCameraOffset() + move);
  FreeCameraMove = Position();
}

// Hits on the followed craft and the world's shake request feed the camera shake.
void GatherShake(Dimension& world) {
  Craft* craft = AsCraftObject(world.GetCameraTarget());
  if (!craft) return;
  if (world.shakeSum > 0.0f) {
    CameraShake = std::max(CameraShake, world.shakeSum);
    world.shakeSum = 0.0f;
  }
  float& damage = craft->recentDamage;
  const float maxHp = craft->GetMaxHitpoints();
  // A craft without hit points cannot be shaken by a share of them.
  if (maxHp > 0.0f && damage >= maxHp * 0.001f) {
    CameraShake += damage / maxHp * (craft->IsShieldWeak() ? kShakeWeakShield : kShakeShield);
    CameraShake = std::min(CameraShake, kShakeCap);
  }
  damage = 0.0f;
}

// The world camera looks along the view, wobbling while the shake lasts.
void AimCamera(const Engine& engine, Dimension& world) {
  if (CameraShake <= 0.0f) {
    world.SetCameraLookAt(ViewForward, ViewUp);
    return;
  }
  Vector v = ViewForward;
  const float amp = std::min(CameraShake, 1.0f);
  const float r = static_cast<float>(plat::Rand()) / 32767.0f * CameraShake;
  const float t = ShakeClock;
  const float a1 = std::sin(t * 14.1f * r + 1.4f) * 0.01f * amp;
  const float a2 = std::sin(t * 21.3f * r + 13.4f) * 0.01f * amp;
  const float a3 = std::sin(t * 11.1f * r) * 0.01f * amp;
  v.Rotate(Rotation(a3, a2, a1));
  world.SetCameraLookAt(v, ViewUp);
  CameraShake *= (1.0f - 0.5f * engine.frameSeconds) * 0.6f;
  if (CameraShake > LastCameraShake && 0.1f * CameraShake > VideoGrain) {
    VideoGrain += 4.0f * CameraShake;
  }
  LastCameraShake = CameraShake;
  if (CameraShake < 0.01f) CameraShake = 0.0f;
}

}  // namespace

void SteerView() {
  if (!gEngine) return;
  Engine& engine = *gEngine;
  Dimension* world = CurrentDimension;
  RouteMouse(engine, world);
  if (!world) return;
  ApplyFreeCameraMove(*world);
  GatherShake(*world);
  AimCamera(engine, *world);
}

void RunLateViewChecks() {
  if (!gEngine) return;
  if (ViewMode == 4 && !MouseLookActive) {
    gEngine->SetMousePosition(gEngine->screenWidth / 2, gEngine->screenHeight / 2);
  }
  if (gEngine->WasKeyPressed(FixedKeyCode(FixedKeyId::kFastTime))) CargoWindowDirty = true;
}

void ResetViewSteering() {
  ViewForward = Vector(0.0f, 0.0f, 1.0f);
  ViewUp = Vector(0.0f, 1.0f, 0.0f);
}
