/*
 * Counts down by each step's dt; a time left of exactly 0 still waits, so an idle of 0 seconds
 * ends on the first positive dt.
 */
#include "ai/ai_action_idle.h"

#include "ai/ai_mind.h"
#include "craft/craft.h"

AIActionIdle::AIActionIdle(float seconds, bool stop)
    : waitTime_(seconds), remaining_(seconds), stop_(stop) {}

bool AIActionIdle::Update(AIMind* mind, float dt) {
  remaining_ -= dt;
  Craft* craft = mind ? mind->GetCraft() : nullptr;
  if (stop_ && craft) craft->SetThrottle(0.0f);
  if (remaining_ >= 0.0f) return false;
  // Ready to run again.
  remaining_ = waitTime_;
  FireFinishEvent(mind);
  ReportResultNumber(mind, 1.0);
  return true;
}
