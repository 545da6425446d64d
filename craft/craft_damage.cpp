// Hits on a craft: a composite part passes them to its parent craft; a shield takes them
// first and, when it holds, flashes, pushes, spins and sounds instead of the hull; a hit that
// gets through goes to the world object's damage with its full amount.
#include <algorithm>
#include <cmath>

#include "craft/craft.h"
#include "craft/shield_generator.h"
#include "craft/shot.h"
#include "engine/core/engine.h"
#include "engine/ports/factions.h"
#include "engine/sound/sound_driver.h"
#include "object/type_codes.h"
#include "objects/light.h"
#include "objects/object_settings.h"
#include "objects/position_units.h"
#include "platform/random/random.h"
#include "world/dimension.h"

// hitPoint is measured from the camera: FlashShield adds the camera position to it, and
// subtracting viewPosition_ gives the direction from the craft's centre.
std::int32_t Craft::ApplyDamage(const Vector& hitPoint, float damage, const Vector& push,
                                WorldObject* source, std::int32_t kind) {
  if (!GetWorld() || detached_) return kHitIgnored;
  // A part's position_ is its offset within the carrier. The carrier sees kDamagePassedOn instead
  // of the original kind, and a part whose parent is no craft takes the hit itself.
  if (parentComposite) {
    if (Craft* carrier = AsCraftObject(parent)) {
      const Vector offset = WorldUnitsBetween(position_, Position());
      return carrier->ApplyDamage(hitPoint + offset, damage, push, source, kDamagePassedOn);
    }
  }
  // Both sums grow before the shield is asked, so they include damage that it absorbs.
  recentDamage += damage;
  frameDamage += damage;
  if (shieldGenerator && hitpoints_ > 0.0f) {
    // The share tells the shield how far behind the hit lies: straight ahead the dot product is 1
    // and the share 0, from the side 0.5, from behind 1.
    const Vector toHit = hitPoint - viewPosition_;
    // A hit at the centre has no direction: it loads both halves equally.
    const float share =
        toHit.GetSquareLength() > 0.0f
            ? 0.5f - 0.5f * toHit.GetNormalized().GetDotWith(GetForwardAxis().GetNormalized())
            : 0.5f;
    const float hull = shieldGenerator->TakeDamage(damage, share);
    if (damageSymbolIndex_ > -1 && damage > 0.0f) {
      SetNumberAt(damageSymbolIndex_, GetNumberAt(damageSymbolIndex_) + damage);
    }
    if (hull <= 0.0f) {
      if (hitPoint.GetLength() < GetRadius() * 50000.0f) {
        FlashShield(hitPoint, damage, source);
        if (!alignToParent_) {
          // Only a hit above 1% of the mass pushes. With mass 1000 and damage 50 the limit is 10
          // and the speed gained is 0.0005. The length test keeps a zero push from being
          // normalized.
          if (damage > GetSafeMass() * 0.01f && push.GetSquareLength() > 1e-12f) {
            velocity_ += push.GetNormalized() * (damage * 0.01f / GetSafeMass());
          }
          // A push in line with the centre gives a zero cross product, hence no axis and no spin.
          // Otherwise 100 damage on 100 maximum hitpoints turns the craft's spin by 0.0001.
          const Vector axis = toHit.GetCrossWith(push);
          if (damage > 10.0f && axis.GetSquareLength() > 1e-12f) {
            const float maxHp = maxHitpoints_ > 0.0f ? maxHitpoints_ : 1.0f;
            ddelta_ = ddelta_ * Rotation(axis.GetNormalized(), damage * 0.0001f / maxHp);
          }
        }
      }
      Engine* engine = ObjectEngine();
      SoundDriver* sound = engine ? engine->activeSoundDriver : nullptr;
      const bool player = engine && engine->playerCraft == this;
      // A blast on the shield is heard only when it strikes the player's own craft.
      if (sound && viewDistance_ < 50000.0f && (kind != kDamageBlast || player)) {
        // The factor just under 2 makes k 0 or 1: even a draw of 32767 gives 1.99999, which floors
        // to 1. Beams and hits without a source use the fixed sample 5006.
        const auto k = static_cast<std::int32_t>(
            std::floor(static_cast<float>(plat::Rand()) / 32767.0f * 1.99999f));
        const float f = damage / 10.0f < 1.0f ? damage / 10.0f : 1.0f;
        const std::int32_t sample = source && !source->IsBeam() ? 5004 + k : 5006;
        sound->PlaySample3D(sample, GetId(), GetPosition(), GetWorldVelocity(), f, 1.0f);
      }
      return kHitShielded;
    }
  }
  const std::int32_t result = WorldObject::ApplyDamage(hitPoint, damage, push, source, kind);
  if (result == kHitDestroyed) {
    OnKilled();
    // The mind's event scripts and orders answer the destruction at once: one step of 1 s.
    TriggerEvent("destroyed");
    if (aiMind) aiMind->Update(1.0f);
  }
  return result;
}

// Needs a world and a shield generator, which ApplyDamage has checked. Without a source the
// craft's earlier flash is renewed, a shot that already has a light adds no other, and other
// sources get a new light for each hit.
void Craft::FlashShield(const Vector& hitPoint, float damage, WorldObject* source) {
  Dimension* world = GetWorld();
  const Color shieldColor = shieldGenerator->GetColor();
  const Position at = Position::AddVector(world->GetCameraPosition(), hitPoint);
  Shot* shot = source && source->GetTypeCode() == kTypeShot ? static_cast<Shot*>(source) : nullptr;
  Light* light = nullptr;
  if (!source) {
    const float i = std::max(std::min(damage / 300.0f, 1.0f), 0.1f);
    WorldObject* earlier = world->ResolveHandle(flashHandle);
    // The handle may resolve to nothing or to an object of another kind, so the type is checked
    // before the cast.
    if (earlier && earlier->GetTypeCode() == kTypeLight) {
      auto* flash = static_cast<Light*>(earlier);
      flash->SetColor(shieldColor * i);
      flash->SetFadeTime(0.5f);
      return;
    }
    light = new Light();
    light->SetParameters(nullptr, at, shieldColor * i, damage / 30.0f, nullptr, nullptr);
  } else if (!shot || shot->GetFlashLightIndex() == -1) {
    const float i = std::max(std::min(damage / 300.0f, 1.0f), 0.2f);
    // The size follows the square root, then grows faster above each limit: damage 1599 gives 40,
    // plus about 50 for the part above 100 and 20 for the part above 1000.
    float s = std::sqrt(damage + 1.0f);
    if (damage > 100.0f) s += (damage - 100.0f) / 30.0f;
    if (damage > 1000.0f) s += (damage - 1000.0f) / 30.0f;
    if (damage > 10000.0f) s += (damage - 10000.0f) / 30.0f;
    // The world keeps no parked lights: each flash is a new one.
    light = new Light();
    light->SetParameters(nullptr, at, shieldColor * i, s, nullptr, nullptr);
  } else {
    return;
  }
  light->CreateRenderLight(100000.0f, 500.0f, 0.5f);
  light->JoinDimension(world);
  light->SetGlareEnabled(false);
  light->SetSize(0.0f);
  light->SetFadeTime(0.5f);
  // The handle and the index are both asked of the world, so the light has to join it first.
  if (!source) {
    world->GetObjectHandle(light, flashHandle);
  } else if (shot) {
    shot->SetFlashLightIndex(world->IndexOfObject(light));
  }
}
