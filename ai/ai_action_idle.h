// An order that waits a number of seconds, optionally holding the craft's throttle at 0. It
// finishes (finish event, then result 1.0) on the first step that takes the time left below 0.
#pragma once

#include "ai/ai_action.h"

class AIActionIdle : public AIAction {
 public:
  AIActionIdle(float seconds, bool stop);

  bool Update(AIMind* mind, float dt) override;

 private:
  float waitTime_;
  float remaining_;
  bool stop_;
};
