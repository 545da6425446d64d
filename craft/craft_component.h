// The base of the devices a craft carries (shield generator, targeting computer and the
// others): world objects that ride on their craft, take its world and its position, never
// collide and are updated by the craft rather than by the world.
#pragma once

#include <cstdint>

#include "objects/world_object.h"

class Craft;

// True for an object of the component family (type codes 1100 to 1107).
inline bool IsComponent(const zObject* object) {
  return object && object->GetTypeCode() >= 1100 && object->GetTypeCode() <= 1107;
}

class CraftComponent : public WorldObject {
 public:
  // Type codes of the family.
  static constexpr std::int32_t kTypeComponent = 1100;
  static constexpr std::int32_t kTypeEngine = 1101;
  static constexpr std::int32_t kTypeShield = 1102;
  static constexpr std::int32_t kTypeAutopilot = 1103;
  static constexpr std::int32_t kTypeTractorBeam = 1104;
  static constexpr std::int32_t kTypeHyperdrive = 1105;
  static constexpr std::int32_t kTypeCargoBay = 1106;
  static constexpr std::int32_t kTypeTargeting = 1107;

  // Status query, its reply, hold, release and the held reply.
  static constexpr std::int32_t kStatusQuery = 101001;
  static constexpr std::int32_t kStatusReply = 101002;
  static constexpr std::int32_t kHold = 101003;
  static constexpr std::int32_t kRelease = 101004;
  static constexpr std::int32_t kHeldReply = 101005;

  // An empty component with the defaults.
  CraftComponent();
  // A component from a name and a one-line configuration, with collisions off.
  CraftComponent(const char* name, const char* configText);
  // A component of that name with the defaults, built from no configuration, collisions off.
  explicit CraftComponent(const char* name);
  ~CraftComponent() override;

  // Adopts the owner's world (nothing without an owner).
  virtual void AdoptOwnerScene();
  // An engine's answer to its craft's throttle depends on it: a change wakes the owner.
  virtual void Activate() { SetDeviceActive(true); }
  virtual void Deactivate() { SetDeviceActive(false); }
  // Hitpoints 100 of 100, efficiency 1, countdown reset 1, countdown 0, not held, active, no
  // reply target, type code 1100; the owner stays.
  virtual void SetDefaults();

  void HandleEvent(Message* event) override;
  void SendMessage(zObject* sender, std::int32_t id, std::int32_t hops, std::int32_t a,
                   std::int32_t b, std::int32_t c, std::int32_t d) override;
  // Stores the parent without joining its children; a craft becomes the owner.
  void SetParent(zObject* newParent) override;
  // Only the countdown: held, it stays at its reset value; else it runs down to 0.
  void Update(float dt) override;
  void LateUpdate(float) override {}
  void Clone(zObject* source) override;
  zObject* Duplicate() override;
  void LoadConfig() override;
  // Without an owner the own position; with one, the owner's position plus the own position
  // as an offset turned with the owner.
  Position GetPosition() const override;
  bool FollowsAnother() const override { return owner_ || WorldObject::FollowsAnother(); }
  void CallSyncModels(float) override {}
  void SyncModels() override {}
  void Collide(float, std::int32_t) override {}

  Craft* GetOwner() const { return owner_; }
  float GetEfficiency() const { return efficiency_; }
  void SetReplyTarget(zObject* target) { replyTarget_ = target; }
  bool IsDeviceActive() const { return deviceActive_; }
  bool IsHeld() const { return held_; }
  float GetComponentCountdown() const { return componentCountdown_; }
  void SetComponentCountdown(float seconds);
  float GetCountdownReset() const { return countdownReset_; }
  // The lines of the fields that the update reads, as part lines of the object at base
  // (prefetch_ahead::LinesSpanning from kPartLinesFrom): the owner and the countdown.
  virtual std::uint32_t GetPartLinesOf(const void* base) const;
  // Asks early for the lines its owner's model sync reads of it: its type and those fields.
  void PrefetchSyncLines() const;

 protected:
  // The countdown step shared with the subclasses' updates.
  void RunCountdown(float dt);
  // Whether the countdown step would change nothing (not held, nothing left to count down).
  bool CountdownIdle() const { return !held_ && !(componentCountdown_ > 0.0f); }
  // Every writer of what an update reads calls this: an owner that passes its idle devices by
  // updates them again from its next update (Craft::WakeDevices).
  void WakeOwner() const;
  void SetDeviceActive(bool on);

  // Read only by the status messages.
  float efficiency_ = 1.0f;
  zObject* replyTarget_ = nullptr;
  // What the updates read, in a line of its own: the owner and the countdown, then a subclass's
  // own update fields (the rest of a device is rarely read).
  alignas(64) Craft* owner_ = nullptr;
  float componentCountdown_ = 0.0f;
  float countdownReset_ = 1.0f;
  bool held_ = false;
  bool deviceActive_ = true;
};
