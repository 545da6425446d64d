#include "craft/shield_generator.h"

#include <algorithm>
#include <cmath>

#include "platform/random/random.h"
#include "world/prefetch_ahead.h"

ShieldGenerator::ShieldGenerator() { ShieldGenerator::SetDefaults(); }

ShieldGenerator::ShieldGenerator(const char* name) : CraftComponent(name, "") {
  ShieldGenerator::SetDefaults();
}

void ShieldGenerator::SetDefaults() {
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
  SetBalance(0.5f);
}

void ShieldGenerator::SetCapacity(float capacity) {
  capacity_ = capacity;
  inverseCapacity_ = capacity > 0.0f ? 1.0f / capacity : 1.0f;
  strength_ = capacity;
}

void ShieldGenerator::SetBalance(float balance) {
  if (balance != -1.0f) balance_ = balance;
  balance_ = std::clamp(balance_, 0.0f, 1.0f);
  rear_ = balance_ * strength_;
  front_ = (1.0f - balance_) * strength_;
}

void ShieldGenerator::SyncStrength() {
  strength_ = rear_ + front_;
  if (strength_ >= capacity_) {
    rear_ = balance_ * capacity_;
    front_ = (1.0f - balance_) * capacity_;
    strength_ = capacity_;
  }
}

float ShieldGenerator::TakeDamage(float amount, float rearShare) {
  const float share = std::clamp(rearShare, 0.0f, 1.0f);
  rear_ = std::max(rear_, 0.0f);
  front_ = std::max(front_, 0.0f);
  strength_ = std::max(strength_, 0.0f);
  rear_ -= share * amount;
  front_ -= (1.0f - share) * amount;
  strength_ -= amount;
  float result = 0.0f;
  const float level = strength_ * inverseCapacity_;
  if (level <= weakThreshold_) {
    result = (1.0f - level) * std::fabs(amount) * 0.5f;
  } else {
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
  return prefetch_ahead::LinesSpanning(base, &rechargeTimer_, &rechargeTimer_ + 1,
                                       prefetch_ahead::kPartLinesFrom);
}

void ShieldGenerator::Update(float dt) {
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
  WorldObject::Clone(source);
  if (!source || source->GetTypeCode() != kTypeShield) return;
  auto* other = static_cast<ShieldGenerator*>(source);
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
