/*
 * Keeps a shield's strength as two halves, drains them on hits and refills them in timed steps.
 * TakeDamage and Update change the halves and then call SyncStrength, which makes the total agree
 * with them again. While the shield is full, the owning craft may run the recharge timer in its
 * own record, so a method that changes the timer, the halves or the values behind them must call
 * TakeTimerBack first.
 */
#include "craft/shield_generator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "craft/craft.h"
#include "platform/random/random.h"
#include "world/prefetch_ahead.h"

ShieldGenerator::ShieldGenerator() { ShieldGenerator::SetDefaults(); }

ShieldGenerator::ShieldGenerator(const char* name) : CraftComponent(name, "") {
  ShieldGenerator::SetDefaults();
}

void ShieldGenerator::SetDefaults() {
  TakeTimerBack();
  CraftComponent::SetDefaults();
  strength_ = 100.0f;
  capacity_ = 100.0f;
  inverseCapacity_ = 0.01f;
  rechargeTime_ = 120.0f;
  weakThreshold_ = kWeakThreshold;
  rechargeTimer_ = static_cast<float>(plat::Rand()) / 32767.0f;
  color_ = Color(0.01f, 0.2f, 1.0f);
  typeCode = kTypeShield;
  balance_ = 0.5f;
  // Needs strength_ set above: it splits the 100 into 50 and 50.
  SetBalance(0.5f);
}

// The craft's flag alone is not enough: it counts only for the shield the craft currently has.
Craft* ShieldGenerator::Borrower() const {
  return owner_ && owner_->shieldResting && owner_->GetShieldGenerator() == this ? owner_ : nullptr;
}

void ShieldGenerator::TakeTimerBack() {
  // Clearing the flag ends the loan, so a repeated call changes nothing.
  if (Craft* craft = Borrower()) {
    rechargeTimer_ = craft->shieldTimer;
    craft->shieldResting = false;
  }
}

// Reads the craft's running time without ending the loan.
float ShieldGenerator::GetRechargeTimer() const {
  const Craft* craft = Borrower();
  return craft ? craft->shieldTimer : rechargeTimer_;
}

void ShieldGenerator::SetRechargeTimer(float seconds) {
  TakeTimerBack();
  rechargeTimer_ = seconds;
}

void ShieldGenerator::SetRechargeTime(float seconds) {
  TakeTimerBack();
  rechargeTime_ = seconds;
}

// Leaves strength_ as it was until SyncStrength adds up the halves.
void ShieldGenerator::SetHalves(float rear, float front) {
  TakeTimerBack();
  rear_ = rear;
  front_ = front;
}

void ShieldGenerator::SetParent(zObject* newParent) {
  // Has to come before the parent changes, while owner_ still leads to the craft that holds the
  // time.
  TakeTimerBack();
  CraftComponent::SetParent(newParent);
  // A new shield of a craft that ran its last one's timer starts out running its own.
  if (owner_ && owner_->GetShieldGenerator() == this) owner_->shieldResting = false;
}

void ShieldGenerator::LoadConfig() {
  TakeTimerBack();
  CraftComponent::LoadConfig();
}

// The halves keep their old amounts; SetBalance(-1.0f) afterwards spreads the new strength over
// them.
void ShieldGenerator::SetCapacity(float capacity) {
  TakeTimerBack();
  capacity_ = capacity;
  inverseCapacity_ = capacity > 0.0f ? 1.0f / capacity : 1.0f;
  strength_ = capacity;
}

void ShieldGenerator::SetBalance(float balance) {
  TakeTimerBack();
  if (balance != -1.0f) balance_ = balance;
  balance_ = std::clamp(balance_, 0.0f, 1.0f);
  rear_ = balance_ * strength_;
  front_ = (1.0f - balance_) * strength_;
}

void ShieldGenerator::SyncStrength() {
  TakeTimerBack();
  strength_ = rear_ + front_;
  // At the cap the halves return to the balanced split: 80 and 30 with capacity 100 and balance
  // 0.5 become 50 and 50.
  if (strength_ >= capacity_) {
    rear_ = balance_ * capacity_;
    front_ = (1.0f - balance_) * capacity_;
    strength_ = capacity_;
  }
}

float ShieldGenerator::TakeDamage(float amount, float rearShare) {
  TakeTimerBack();
  const float share = std::clamp(rearShare, 0.0f, 1.0f);
  // A hit in the weak branch can leave a half below zero, so leftovers are raised to zero before
  // this hit is counted.
  rear_ = std::max(rear_, 0.0f);
  front_ = std::max(front_, 0.0f);
  strength_ = std::max(strength_, 0.0f);
  rear_ -= share * amount;
  front_ -= (1.0f - share) * amount;
  strength_ -= amount;
  float result = 0.0f;
  const float level = strength_ * inverseCapacity_;
  if (level <= weakThreshold_) {
    // With capacity 100, a hit of 10 on strength 30 leaves level 0.2 and passes on 0.8 * 10 * 0.5
    // = 4.
    result = (1.0f - level) * std::fabs(amount) * 0.5f;
  } else {
    // Only what a half could not absorb passes on: 60 on a rear half of 50 lets 10 through, and
    // the front half stays whole.
    if (rear_ < 0.0f) {
      result += std::fabs(rear_);
      rear_ = 0.0f;
    }
    if (front_ < 0.0f) {
      result += std::fabs(front_);
      front_ = 0.0f;
    }
  }
  SyncStrength();
  return result;
}

std::uint32_t ShieldGenerator::GetPartLinesOf(const void* base) const {
  // The span relies on the declaration order: a field the recharge step reads must stand before
  // the end of front_.
  return prefetch_ahead::LinesSpanning(base, &owner_, &front_ + 1, prefetch_ahead::kPartLinesFrom);
}

bool ShieldGenerator::AtRest() const {
  // The step's own expressions, compared bit for bit: it would store exactly these values.
  const auto same = [](float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
  };
  const float rear = balance_ * capacity_;
  const float front = (1.0f - balance_) * capacity_;
  const float sum = rear + front;
  // The two <= tests pick the branches of Update that reset a half instead of adding to it; the
  // last test repeats SyncStrength's cap.
  return rear <= rear_ && front <= front_ && same(rear_, rear) && same(front_, front) &&
         same(strength_, sum >= capacity_ ? capacity_ : sum);
}

void ShieldGenerator::Update(float dt) {
  TakeTimerBack();
  rechargeTimer_ += dt;
  if (rechargeTimer_ <= 1.0f) return;
  // A recharge time of 0 or less refills at once instead of dividing by it.
  const float gain = rechargeTime_ > 0.0f ? rechargeTimer_ / rechargeTime_ * capacity_ : capacity_;
  if (balance_ * capacity_ <= rear_) {
    rear_ = balance_ * capacity_;
  } else {
    rear_ += balance_ * gain;
  }
  if ((1.0f - balance_) * capacity_ <= front_) {
    front_ = (1.0f - balance_) * capacity_;
  } else {
    front_ += (1.0f - balance_) * gain;
  }
  SyncStrength();
  rechargeTimer_ = 0.0f;
}

void ShieldGenerator::Clone(zObject* source) {
  TakeTimerBack();
  WorldObject::Clone(source);
  // The type check guards the cast below; from another kind of object only the base part is
  // copied.
  if (!source || source->GetTypeCode() != kTypeShield) return;
  auto* other = static_cast<ShieldGenerator*>(source);
  // The recharge timer is not copied, so the clone keeps its own rhythm.
  strength_ = other->strength_;
  capacity_ = other->capacity_;
  inverseCapacity_ = other->inverseCapacity_;
  rechargeTime_ = other->rechargeTime_;
  color_ = other->color_;
  balance_ = other->balance_;
  rear_ = other->rear_;
  front_ = other->front_;
}

zObject* ShieldGenerator::Duplicate() {
  auto* copy = new ShieldGenerator(GetName());
  copy->Clone(this);
  return copy;
}
