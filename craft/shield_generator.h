// A craft's energy shield: a front and a rear half that share the strength by the balance,
// take hits before the hull, leak when weak and recharge in steps about once a second.
#pragma once

#include "craft/craft_component.h"

class ShieldGenerator final : public CraftComponent {
 public:
  // The shield-weak level: at or below it hits leak through.
  static constexpr float kWeakThreshold = 0.25f;

  // A shield with its defaults; the recharge timer starts at a random fraction of a second.
  ShieldGenerator();
  explicit ShieldGenerator(const char* name);

  // The component defaults, then strength and capacity 100, recharge 120 s, the weak level,
  // a random recharge timer, the colour and balance 0.5 split over the halves.
  void SetDefaults() override;
  // A hit; rearShare of it loads the rear half (clamped to 0..1). Returns what passes to the
  // hull.
  float TakeDamage(float amount, float rearShare);
  // -1.0 keeps the balance; any other value becomes it (clamped to 0..1). Splits the strength.
  void SetBalance(float balance);
  // Strength := rear + front, capped at the capacity.
  void SyncStrength();
  // The recharge step.
  void Update(float dt) override;
  // Whether a recharge step would leave the halves and the strength as they are (a full shield):
  // then the step only runs the timer, which the owner may run in its own record meanwhile
  // (Craft::Update); the shield takes it back before anything reads or changes it.
  bool AtRest() const;
  void SetParent(zObject* newParent) override;
  void LoadConfig() override;
  // The owner, the timer and what the recharge step reads.
  std::uint32_t GetPartLinesOf(const void* base) const override;
  void Clone(zObject* source) override;
  zObject* Duplicate() override;

  // Capacity and its inverse (1.0 for a capacity of 0 or less); strength follows.
  void SetCapacity(float capacity);
  void SetRechargeTime(float seconds);
  void SetColor(const Color& color) { color_ = color; }
  void SetHalves(float rear, float front);
  void SetRechargeTimer(float seconds);

  float GetStrength() const { return strength_; }
  float GetCapacity() const { return capacity_; }
  float GetInverseCapacity() const { return inverseCapacity_; }
  float GetRechargeTime() const { return rechargeTime_; }
  float GetRechargeTimer() const;
  float GetWeakThreshold() const { return weakThreshold_; }
  float GetBalance() const { return balance_; }
  float GetRear() const { return rear_; }
  float GetFront() const { return front_; }
  const Color& GetColor() const { return color_; }
  // The level below which the craft counts its shield as weak (strictly below).
  bool IsWeak() const { return strength_ * inverseCapacity_ < weakThreshold_; }

 private:
  // The owner that runs the timer while the shield rests, or null.
  Craft* Borrower() const;
  // The timer back from the owner that runs it: every writer calls this first.
  void TakeTimerBack();

  // What the recharge step reads, in the line of the owner and the countdown.
  float strength_ = 100.0f;
  float capacity_ = 100.0f;
  float rechargeTime_ = 120.0f;
  float rechargeTimer_ = 0.0f;
  float balance_ = 0.5f;
  float rear_ = 50.0f;
  float front_ = 50.0f;
  float inverseCapacity_ = 0.01f;
  float weakThreshold_ = kWeakThreshold;
  Color color_{0.01f, 0.2f, 1.0f};
};
