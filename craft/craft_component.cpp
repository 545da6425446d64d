/*
 * Gives every mounted device its common state: a link to the owning craft, a countdown, a hold
 * flag and a position worked out from the owner's. The link is made when a craft becomes the
 * parent or when the configuration is loaded. Switching on or off, holding, cloning and setting
 * the countdown all end by waking the owner, because it may be passing this device by as idle.
 * Messages arrive through HandleEvent, which unpacks them for SendMessage.
 */
#include "craft/craft_component.h"

#include "craft/craft.h"
#include "object/message.h"
#include "object/type_codes.h"
#include "objects/position_units.h"
#include "world/dimension.h"
#include "world/prefetch_ahead.h"

// The qualified call spells out what a constructor does anyway: a subclass's SetDefaults is not
// reached from here, so a subclass must run its own.
CraftComponent::CraftComponent() { CraftComponent::SetDefaults(); }

CraftComponent::CraftComponent(const char* name, const char* configText)
    : WorldObject(name, configText) {
  SetNoCollision(true, true);
  CraftComponent::SetDefaults();
}

CraftComponent::CraftComponent(const char* name) : WorldObject(name) {
  SetNoCollision(true, true);
  CraftComponent::SetDefaults();
}

CraftComponent::~CraftComponent() {
  // The craft keeps its components in fields of its own: nothing to leave there.
  parent = nullptr;
}

void CraftComponent::SetDefaults() {
  hitpoints_ = maxHitpoints_ = 100.0f;
  efficiency_ = 1.0f;
  countdownReset_ = 1.0f;
  componentCountdown_ = 0.0f;
  held_ = false;
  deviceActive_ = true;
  replyTarget_ = nullptr;
  typeCode = kTypeComponent;
}

void CraftComponent::AdoptOwnerScene() {
  if (owner_) SetDimension(owner_->GetWorld());
}

// owner_ changes only for a craft; null or another kind of parent is stored but leaves owner_ as
// it was.
void CraftComponent::SetParent(zObject* newParent) {
  // The owner it leaves no longer has its answers.
  WakeOwner();
  parent = newParent;
  if (newParent && newParent->GetTypeCode() == kTypeCraft) {
    owner_ = static_cast<Craft*>(newParent);
    WakeOwner();
    AdoptOwnerScene();
  }
}

void CraftComponent::WakeOwner() const {
  if (owner_) owner_->WakeDevices();
}

void CraftComponent::SetDeviceActive(bool on) {
  if (deviceActive_ == on) return;
  deviceActive_ = on;
  WakeOwner();
}

void CraftComponent::SetComponentCountdown(float seconds) {
  componentCountdown_ = seconds;
  WakeOwner();
}

void CraftComponent::HandleEvent(Message* event) {
  if (!event) return;
  const std::int32_t code = event->GetCode();
  // The integer division drops the last two digits: 101003 becomes 1010, then 101000, so codes
  // 101000 to 101099 are handled here.
  if (event->IsPlainMessage() || code / 100 * 100 == 101000) {
    Dimension* world = GetWorld();
    ObjectHandle handle{event->GetSenderId(), event->GetSenderIndex()};
    zObject* sender = world ? world->GetObjectByHandle(handle) : nullptr;
    SendMessage(sender, code, event->GetHops(), event->GetParam1(), event->GetParam2(),
                event->GetParam3(), event->GetParam4());
    return;
  }
  WorldObject::HandleEvent(event);
}

void CraftComponent::SendMessage(zObject* sender, std::int32_t id, std::int32_t hops,
                                 std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  switch (id) {
    case kStatusQuery:
      // Replies go only to a reply target: nothing in the game sets one yet.
      if (!replyTarget_) return;
      // Held is tested first, so a held device says so even when switched off; one that is off and
      // not held sends nothing. An efficiency of 0.75 goes out as 75.
      if (held_) {
        replyTarget_->SendMessage(this, kHeldReply, 10, 0, 0, 0, 0);
      } else if (deviceActive_) {
        replyTarget_->SendMessage(this, kStatusReply, 10,
                                  static_cast<std::int32_t>(efficiency_ * 100.0f), 0, 0, 0);
      }
      return;
    case kStatusReply:
      return;
    case kHold:
      held_ = true;
      WakeOwner();
      return;
    case kRelease:
      held_ = false;
      return;
    default:
      WorldObject::SendMessage(sender, id, hops, a, b, c, d);
  }
}

// Holding pins the countdown at its reset value, so a release starts it in full. The last step may
// end a little below 0 (0.01 less 0.02), which is why the test is "greater than 0".
void CraftComponent::RunCountdown(float dt) {
  if (held_) {
    componentCountdown_ = countdownReset_;
  } else if (componentCountdown_ > 0.0f) {
    componentCountdown_ -= dt;
  }
}

void CraftComponent::Update(float dt) { RunCountdown(dt); }

std::uint32_t CraftComponent::GetPartLinesOf(const void* base) const {
  // The span ends one past held_, so deviceActive_ behind it is not counted.
  return prefetch_ahead::LinesSpanning(base, &owner_, &held_ + 1, prefetch_ahead::kPartLinesFrom);
}

void CraftComponent::PrefetchSyncLines() const {
  prefetch_ahead::Line(&typeCode);
  prefetch_ahead::Line(&owner_);
}

void CraftComponent::Clone(zObject* source) {
  WorldObject::Clone(source);
  // A source outside the family gives only its world-object part. The owner and the reply target
  // are not copied.
  if (!IsComponent(source)) return;
  auto* other = static_cast<CraftComponent*>(source);
  hitpoints_ = other->hitpoints_;
  maxHitpoints_ = other->maxHitpoints_;
  efficiency_ = other->efficiency_;
  countdownReset_ = other->countdownReset_;
  componentCountdown_ = other->componentCountdown_;
  held_ = other->held_;
  deviceActive_ = other->deviceActive_;
  WakeOwner();
}

zObject* CraftComponent::Duplicate() {
  auto* copy = new CraftComponent(GetName(), "");
  copy->Clone(this);
  return copy;
}

void CraftComponent::LoadConfig() {
  // Without a parent nothing is marked as loaded, so a later call can still do the work.
  if (configLoaded_ || !parent) return;
  WorldObject::LoadConfig();
  if (parent->GetTypeCode() == kTypeCraft) {
    owner_ = static_cast<Craft*>(parent);
    WakeOwner();
  }
}

Position CraftComponent::GetPosition() const {
  if (!owner_) return position_;
  Vector offset = WorldUnitsBetween(position_, Position());
  offset.Rotate(owner_->GetWorldDirection());
  const Position world = Position::AddVector(owner_->GetPosition(), offset);
  cachedWorldPosition_ = world;
  return world;
}
