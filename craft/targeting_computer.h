// A craft's lock-on bookkeeping: one lock per locker (the craft and each turret or device
// mounted on it), each building up over 3 s. A mounted craft's computer hands every request to
// the computer of the craft at the top of its parent chain.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "craft/craft_component.h"
#include "engine/ports/object_handle.h"

class TargetingComputer final : public CraftComponent {
 public:
  static constexpr float kLockTime = 3.0f;
  // The answer of a lock that has just completed (once), before 1.0.
  static constexpr float kJustLocked = 999.0f;

  struct Lock {
    bool reported = false;
    const zObject* locker = nullptr;  // compared, never dereferenced
    ObjectHandle target;
    float lockTime = kLockTime;
    float progress = 0.0f;
  };

  // The computer "tgt" of a craft.
  TargetingComputer();

  void SetDefaults() override;
  // Replaces the locker's lock (none: clears it).
  void SetTarget(WorldObject* target, const zObject* locker);
  void AddLock(WorldObject* target, const zObject* locker);
  // 0 without a lock on the target; else the progress as a fraction, 999 once on completion,
  // then 1; negated when the asker holds the lock.
  float GetLockProgress(WorldObject* target, const zObject* asker);
  // The computer that keeps this one's locks: the root craft's for a mounted craft (null when
  // that craft has none), else this one.
  TargetingComputer* Keeper();
  // Whether this computer keeps a lock on the target, of any progress (GetLockProgress is 0
  // without one); unlike GetLockProgress it notes nothing.
  bool HoldsLockOn(const WorldObject& target) const {
    return std::ranges::any_of(
        locks_, [id = target.GetId()](const Lock& lock) { return lock.target.id == id; });
  }
  // Advances the locks while the owner is in a world, then the countdown.
  void Update(float dt) override;
  // Whether the craft may pass the update by until it is woken (Craft::WakeDevices): the craft
  // owns this computer (its writers wake the owner), every lock has completed and the countdown
  // rests.
  bool IdleFor(const Craft* craft) const {
    return owner_ == craft && locksComplete_ && CountdownIdle();
  }

  const std::vector<Lock>& GetLocks() const { return locks_; }
  // Whether locks are kept here (a mounted craft's computer hands them to its root craft's).
  bool KeepsLocks() { return Keeper() == this; }
  // The owner, the countdown and the list of locks.
  std::uint32_t GetPartLinesOf(const void* base) const override;

 private:
  // Every lock of the list has completed: the update leaves the list (on the heap) unread until
  // a lock is added. With the list, in the line of the owner and the countdown.
  bool locksComplete_ = true;
  std::vector<Lock> locks_;
};
