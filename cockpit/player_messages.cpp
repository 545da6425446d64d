#include "cockpit/player_messages.h"

#include "cockpit/cockpit_state.h"
#include "engine/core/engine.h"

void PrintPlayerMessage(const char* text) {
  if (!PlayerCraft || !gEngine) return;
  gEngine->PrintText(text, nullptr, nullptr);
}
