// The dimension's shot pool and particle pool, and the two passes over the table that follow
// the update (model sync and collisions).
#include <algorithm>
#include <cmath>
#include <numeric>

#include "craft/shot.h"
#include "object/type_codes.h"
#include "objects/model_object.h"
#include "objects/world_object.h"
#include "platform/random/random.h"
#include "platform/render/halcyx3d.h"
#include "world/dimension.h"
#include "world/prefetch_ahead.h"

// Hands out and takes back pooled shots, fills and orders the particle records for drawing, and
// runs two walks over the object table. A shot's pointer, flags and remaining life sit at one
// index in parallel arrays, and so do a particle's drawn record, simulated state and spin. The
// shot flags let the passes skip a shot without reading it, and they mark a move the update has
// put off, which must be made before the shot is tested or released. Both walks first drop the
// cached camera position.
std::uint8_t WorldSceneActive = 1;
float WorldUpdateStep = 0.1f;
float ShotCheckBudget = 0.0f;

// ---- Shots -----------------------------------------------------------------------------------

Shot* Dimension::AllocateShot() {
  // Growth happens only when no entry is free, to 10 entries and then 20, 40 and so on. The three
  // arrays must keep one size, since one index serves them all.
  if (GetShotCapacity() - activeShots_ < 1) {
    shots_.resize(shots_.empty() ? 10 : shots_.size() * 2, nullptr);
    shotFlags_.resize(shots_.size(), 0);
    shotLives_.resize(shots_.size(), 0.0f);
  }
  // The first entry that is free: an inactive shot, else an empty entry (empty entries follow
  // every made shot, as the pool never drops one). Entries below the hint are all in use.
  const auto size = static_cast<std::int32_t>(shots_.size());
  // After slot 9 of 10 is handed out the hint is 10, so once the pool has grown to 20 the scan
  // starts right at the first new entry.
  for (std::int32_t i = std::min(freeShotHint_, size); i < size; ++i) {
    Shot*& shot = shots_[static_cast<std::size_t>(i)];
    if (shot && shot->IsActive()) continue;
    if (!shot) {
      shot = new Shot();
      // Entries are filled in index order, so the last one made gives the count. The shot passes
      // stop there and never walk the empty tail.
      shotsMade_ = static_cast<std::size_t>(i) + 1;
      const Shot::PassLines lines = shot->GetPassLines();
      shotUpdateLines_ = lines.update;
      shotSyncLines_ = lines.sync;
      shotHitLines_ = lines.hits;
    }
    shot->SetActive(true);
    shot->SetPoolSlot(i);
    // Plain assignment, so no plain-flight or due-move bit from an earlier use survives; the new
    // shot gets a model sync until an update decides otherwise.
    shotFlags_[static_cast<std::size_t>(i)] = kShotSyncs;
    ++activeShots_;
    freeShotHint_ = i + 1;
    return shot;
  }
  return nullptr;
}

// The Shot object stays in its entry for reuse and is not deleted. A shot that is not found at its
// own slot leaves the flag arrays alone.
void Dimension::ReleaseShot(Shot* shot) {
  if (!shot) return;
  const std::int32_t slot = shot->GetPoolSlot();
  const bool pooled =
      slot >= 0 && slot < GetShotCapacity() && shots_[static_cast<std::size_t>(slot)] == shot;
  if (pooled) {
    // A move put off by UpdateShots is made while the shot still has its effect and models.
    MoveShotIfDue(static_cast<std::size_t>(slot));
    // UpdateShots tests the plain-flight bit before it looks at the shot, so a bit left here would
    // keep a released shot flying.
    shotFlags_[static_cast<std::size_t>(slot)] &= kShotSyncs;
  }
  if (WorldObject* effect = shot->GetEffect()) {
    effect->RemoveFromWorld(true);
    shot->SetEffect(nullptr);
  }
  shot->ReleaseModels();
  // The test keeps a second release of the same shot from lowering the count twice.
  if (shot->IsActive()) {
    shot->SetActive(false);
    --activeShots_;
  }
  if (pooled) {
    freeShotHint_ = std::min(freeShotHint_, slot);
  } else {
    // Without a known slot, the next scan has to start from the beginning to keep the hint's rule.
    freeShotHint_ = 0;
  }
}

// Uses the step, life and camera that UpdateShots stored, so a late move ends where an immediate
// one would have. The flag is cleared first, so each due move is made once.
void Dimension::MoveShotIfDue(std::size_t i) {
  if (!(shotFlags_[i] & kShotMoveDue)) return;
  shotFlags_[i] &= static_cast<std::uint8_t>(~kShotMoveDue);
  shots_[i]->FlyPlain(shotStep_, shotLives_[i], shotCamera_);
}

// ---- Particles -------------------------------------------------------------------------------

std::int32_t Dimension::FindFreeParticle() {
  const std::int32_t count = GetParticleCount();
  if (count == 0) return -1;
  // In a run of spawns the entry after the cursor is usually free, which saves the scan from the
  // start.
  if (particleCursor_ < count - 1 && !records_[particleCursor_ + 1]->live) return ++particleCursor_;
  for (std::int32_t i = 0; i < count; ++i) {
    if (!records_[i]->live) return particleCursor_ = i;
  }
  // A full pool overwrites a particle at or before the cursor.
  return std::abs(static_cast<std::int32_t>(plat::RandFraction() * particleCursor_));
}

// Fills the drawn record and the simulated state at the same slot, overwriting whatever was there;
// returns -1 when the pool has no entries.
std::int32_t Dimension::SpawnParticle(const ParticleSpawn& s) {
  const std::int32_t slot = FindFreeParticle();
  if (slot < 0) return -1;
  ParticleRecord& v = *records_[slot];
  v.size = s.size;
  v.drawColor = Color(1.0f, 1.0f, 1.0f);
  v.baseColor = s.color;
  v.streakVector = Vector();
  v.preStreak = Vector();
  v.streakFactor = s.streak;
  v.ageFraction = 0.0f;
  v.alpha = 1.0f - s.transparency;
  v.material = s.material;
  v.growth = s.growth;
  v.angle = s.angle;
  v.live = 1;
  SimParticle& p = sim_[slot];
  // For a wrapping particle the given position is an offset from the camera.
  p.position = s.wrap ? GetCameraPosition() + s.position : s.position;
  // Set back by one velocity, so that the first streak step already sees motion.
  p.previousCameraSpace = ToCameraSpace(p.position) - s.velocity;
  p.velocity = s.velocity;
  p.drift = s.drift;
  p.remainingLife = p.lifetime = s.lifetime;
  // A zero lifetime gives 0 here instead of a division by zero; the first simulation step then
  // ends the particle.
  p.inverseLifetime = s.lifetime > 0.0f ? 1.0f / s.lifetime : 0.0f;
  p.startSize = s.size;
  p.maxSize = s.maxSize;
  p.expansion = s.growth;
  p.fadeOut = s.fadeOut;
  p.fadeIn = s.fadeIn;
  p.sizeFactor = 1.0f;
  p.baseAlpha = p.currentAlpha = 1.0f - s.transparency;
  p.streakSmoothing = 0.4f;
  p.wrap = s.wrap;
  p.wrapRadius = s.wrapRadius;
  p.growthRate = s.growthRate;
  p.additive = s.material && s.material->GetAlphaBlendMode() == 3;
  spin_[slot] = s.spin;
  return slot;
}

// Packs the particles to be drawn at the front of the caller's array, in drawing order, and sets
// their number in visible. Entries beyond that number are left over and must not be drawn.
void Dimension::SortParticles(ParticleRecord** records, std::int32_t count, std::int32_t& visible,
                              const Vector& eye, const Vector& direction) {
  std::int32_t kept = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    ParticleRecord* r = records[i];
    if (!r || !r->live) continue;
    // The limit grows with the root of the size: size 1 is dropped beyond about 949 units, size 4
    // beyond about 1897.
    if (r->position.GetSquareLength() > r->size * 900000.0f) continue;
    const Vector d = r->position - eye;
    const float depth = d.GetDotWith(direction);
    if (depth <= 0.0f) continue;
    drawList_[kept] = r;
    drawDepth_[kept] = depth;
    drawOrder_[kept] = kept;
    ++kept;
  }
  // Farthest first; equal depths keep their pool order.
  std::stable_sort(
      drawOrder_.begin(), drawOrder_.begin() + kept,
      [this](std::int32_t a, std::int32_t b) { return drawDepth_[a] > drawDepth_[b]; });
  for (std::int32_t k = 0; k < kept; ++k) {
    const std::int32_t i = drawOrder_[k];
    ParticleRecord* r = drawList_[i];
    records[k] = r;
    const float depth = drawDepth_[i];
    const float twiceDistance = 2.0f * (r->position - eye).GetLength();
    // Only a particle larger than twice its distance is faded, so that one around the eye does not
    // fill the view. Size 5000 at depth 2000 straight ahead keeps about a tenth of its alpha.
    if (twiceDistance >= r->size || depth <= 0.01f) continue;
    if (depth < 20000.0f) {
      r->alpha *= (depth - 0.01f) / 20000.0f;
    } else if (depth > std::fabs(r->size * 200000.0f)) {
      r->alpha *= 1.0f - (depth - std::fabs(r->size * 200000.0f)) * 0.000001f;
      if (r->alpha < 0.0f) {
        r->alpha = 0.0f;
        r->live = 0;
      }
    }
  }
  visible = kept;
}

// ---- Passes after the update -----------------------------------------------------------------

void Dimension::UpdateVisuals(float frameSeconds) {
  if (!WorldSceneActive) return;
  cameraValid_ = false;
  {
    TableWalk walk(*this);
    for (std::int32_t i = 0; i < count_; ++i) {
      PrefetchAhead(i, false, false);
      WorldObject* object = table_[i];
      if (object && !object->IsSuspended()) object->CallSyncModels(frameSeconds);
    }
  }
  // Most bolts are drawn as lines: only the shots whose sync may do anything are read.
  const std::size_t count = shotsMade_;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t ahead = i + prefetch_ahead::kAhead;
    if (ahead < count && (shotFlags_[ahead] & kShotSyncs) && shots_[ahead]) {
      prefetch_ahead::Lines(shots_[ahead], shotSyncLines_);
    }
    if (!(shotFlags_[i] & kShotSyncs)) continue;
    Shot* shot = shots_[i];
    if (shot && shot->IsActive()) shot->CallSyncModels(frameSeconds);
  }
}

void Dimension::CollideObjects(float frameSeconds) {
  cameraValid_ = false;
  TableWalk walk(*this);
  for (std::int32_t i = 0; i < count_; ++i) {
    // The first true also fetches the object named by the nearest handle, half as far ahead.
    PrefetchAhead(i, true, false);
    WorldObject* object = table_[i];
    if (object && !object->IsSuspended()) object->Collide(frameSeconds, i);
  }
}
