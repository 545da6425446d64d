/*
 * Steps the sub-order at the current position, moves on when that one finishes, and reports a
 * result once the list is used up.
 */
#include "ai/ai_action_composite.h"

#include <algorithm>

bool AIActionComposite::Update(AIMind* mind, float dt) {
  if (position_ < GetSubActionCount()) {
    if (subActions_[static_cast<std::size_t>(position_)]->Update(mind, dt)) ++position_;
    return false;
  }
  // An empty list gets here on its first step.
  ReportResultNumber(mind, 1.0);
  return true;
}

void AIActionComposite::Reset() {
  subActions_.clear();
  position_ = 0;
}

void AIActionComposite::AddSubAction(AIAction* action) {
  if (!action || action == this) return;
  // Every entry owns its order, so one held twice would be deleted twice.
  const bool held = std::any_of(subActions_.begin(), subActions_.end(),
                                [action](const auto& entry) { return entry.get() == action; });
  if (!held) subActions_.emplace_back(action);
}

void AIActionComposite::RemoveSubAction(AIAction* action) {
  std::erase_if(subActions_, [action](const auto& entry) { return entry.get() == action; });
}
