// The base of every order an AI mind runs for its craft (idle, fly to, patrol, attack, dock,
// follow, pick-up, composite). The mind steps the current order once per frame and deletes it
// when the step reports it finished. A script can attach two names to any order: the craft
// variable that receives its result and the craft event raised when it finishes.
//
// Deleting an order ends the wait of every script thread that waits on it, wherever that
// thread lives (the mind's own scripts, a mission script that executed the order ...).
#pragma once

#include <cstdint>

#include "core/string.h"
#include "object/zobject.h"

class AIMind;

class AIAction : public zObject {
 public:
  // Type codes: the base, autopilot, idle and composite share the first.
  static constexpr std::int32_t kTypeAction = 1090;
  static constexpr std::int32_t kTypeAttack = 1091;
  static constexpr std::int32_t kTypeTravel = 1092;  // fly to, area patrol, dock
  static constexpr std::int32_t kTypeFollow = 1093;
  // The numbered message a mind sends the current order that another order interrupts (the
  // new order is the sender, hop count 2, parameters 0).
  static constexpr std::int32_t kInterrupted = 100502;

  AIAction();
  ~AIAction() override;

  // The zObject per-frame update stays reachable beside the order's own step.
  using zObject::Update;
  // The step while the craft is suspended (far from the viewer); the base runs Update.
  virtual bool Run(AIMind* mind, float dt);
  // One frame of the order; true when it has finished. The base never finishes.
  virtual bool Update(AIMind* mind, float dt);
  virtual void Reset() {}
  virtual void SetFinishEvent(const char* text);
  // Raises the finish event on the mind's craft (nothing without a craft or an event name).
  virtual void FireFinishEvent(AIMind* mind);
  virtual void SetResultVariable(const char* text);
  // Writes the result into the craft variable named by the result variable (added when
  // missing); nothing without a name or a craft.
  virtual void ReportResult(AIMind* mind, const char* text);
  virtual void ReportResultNumber(AIMind* mind, double value);

  const String& GetFinishEvent() const { return finishEvent_; }
  const String& GetResultVariable() const { return resultVariable_; }

  // Cleared by an order that must not be broken off: a craft whose current order has it clear
  // refuses boarding and wingman requests.
  bool interruptible = true;

 private:
  String resultVariable_;
  String finishEvent_;
};

// The order behind an object of an order type code (1090-1093), or null.
AIAction* AsAIAction(zObject* object);
