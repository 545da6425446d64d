/*
 * Keeps a list of locks and counts each one up to its lock time while the owner is in a world.
 * SetTarget and GetLockProgress first ask Keeper which computer holds the list and pass the call
 * on, while AddLock writes to this one directly. A new lock clears locksComplete_ and wakes the
 * owner, so that Update walks the list again.
 */
#include "craft/targeting_computer.h"

#include "craft/craft.h"
#include "object/type_codes.h"
#include "world/prefetch_ahead.h"

TargetingComputer::TargetingComputer() : CraftComponent("tgt") { TargetingComputer::SetDefaults(); }

void TargetingComputer::SetDefaults() {
  CraftComponent::SetDefaults();
  typeCode = kTypeTargeting;
}

TargetingComputer* TargetingComputer::Keeper() {
  if (!owner_ || !owner_->GetParent()) return this;
  zObject* root = owner_->GetRoot();
  if (!root || root->GetTypeCode() != kTypeCraft) return this;
  return static_cast<Craft*>(root)->GetTargetingComputer();
}

void TargetingComputer::SetTarget(WorldObject* target, const zObject* locker) {
  TargetingComputer* keeper = Keeper();
  if (keeper != this) {
    if (keeper) keeper->SetTarget(target, locker);
    return;
  }
  for (auto it = locks_.begin(); it != locks_.end(); ++it) {
    if (it->locker != locker) continue;
    // Erasing before adding restarts the count at 0, even when the target is the same.
    locks_.erase(it);
    if (target) AddLock(target, locker);
    return;
  }
  AddLock(target, locker);
}

void TargetingComputer::AddLock(WorldObject* target, const zObject* locker) {
  if (!target) return;
  Lock lock;
  lock.locker = locker;
  target->GetHandleInto(lock.target);
  locks_.push_back(lock);
  locksComplete_ = false;
  WakeOwner();
}

float TargetingComputer::GetLockProgress(WorldObject* target, const zObject* asker) {
  TargetingComputer* keeper = Keeper();
  if (keeper != this) return keeper ? keeper->GetLockProgress(target, asker) : 0.0f;
  if (!target) return 0.0f;
  for (Lock& lock : locks_) {
    // The first lock on the target answers: at 1.5 of 3 s it gives 0.5, or -0.5 to its own locker.
    if (lock.target.id != target->GetId()) continue;
    const float sign = lock.locker == asker ? -1.0f : 1.0f;
    if (lock.reported || lock.lockTime == 0.0f) return sign;
    if (lock.progress != lock.lockTime) return sign * lock.progress / lock.lockTime;
    // Set for whoever asks first, so later askers get 1.
    lock.reported = true;
    return sign * kJustLocked;
  }
  return 0.0f;
}

std::uint32_t TargetingComputer::GetPartLinesOf(const void* base) const {
  return CraftComponent::GetPartLinesOf(base) |
         prefetch_ahead::LinesSpanning(base, &locksComplete_, &locks_ + 1,
                                       prefetch_ahead::kPartLinesFrom);
}

void TargetingComputer::Update(float dt) {
  if (!owner_ || !owner_->GetWorld()) return;
  if (!locksComplete_) {
    bool complete = true;
    for (Lock& lock : locks_) {
      if (lock.progress >= lock.lockTime) continue;
      lock.progress += dt;
      // Clamping gives the exact equality GetLockProgress tests for: 2.99 + 0.02 becomes 3, not
      // 3.01.
      if (lock.progress > lock.lockTime) {
        lock.progress = lock.lockTime;
        lock.reported = false;
      }
      complete = complete && lock.progress >= lock.lockTime;
    }
    locksComplete_ = complete;
  }
  RunCountdown(dt);
}
