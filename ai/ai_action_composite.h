// An order that runs its sub-orders one after another, one step per frame at most: a sub-order
// that finishes in a frame is followed by the next in the next frame, and the composite
// finishes (result 1.0) one frame after its last sub-order. It owns its sub-orders.
#pragma once

#include <memory>
#include <vector>

#include "ai/ai_action.h"

class AIActionComposite : public AIAction {
 public:
  AIActionComposite() = default;

  bool Update(AIMind* mind, float dt) override;
  // Empties the list (the sub-orders are deleted) and starts again at its head.
  void Reset() override;
  // Appends the order; the composite owns it from now on. Null: nothing.
  void AddSubAction(AIAction* action);
  // Deletes every entry of the order; the position stays where it is.
  void RemoveSubAction(AIAction* action);

  std::int32_t GetSubActionCount() const { return static_cast<std::int32_t>(subActions_.size()); }
  std::int32_t GetPosition() const { return position_; }

 private:
  std::vector<std::unique_ptr<AIAction>> subActions_;
  std::int32_t position_ = 0;
};
