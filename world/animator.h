// A small timed controller that a dimension runs once per frame from its animator queue until
// it reports finished. Animators form chains (each owns the next); when one finishes it can
// write a number into a symbol of the dimension and call a callback.
#pragma once

#include <cstdint>
#include <functional>

#include "core/string.h"
#include "object/zobject.h"

class Dimension;

class Animator : public zObject {
 public:
  Animator();
  // Deletes the rest of the chain.
  ~Animator() override;
  Animator(const Animator&) = delete;
  Animator& operator=(const Animator&) = delete;

  virtual bool IsFinished() const { return elapsed >= duration; }
  // The base step, called last by every kind: once the time is up, the finish value goes to the
  // dimension's symbol and to the callback.
  virtual void Update(float dt, Dimension& dimension);
  using zObject::Update;

  Animator* next = nullptr;  // owned
  float elapsed = 0.0f;
  float duration = 0.0001f;
  bool started = false;
  String finishVariable;
  std::int32_t finishValue = 1;
  std::function<void(std::int32_t)> callback;
  bool finishReported = false;  // the finish step runs once
};
