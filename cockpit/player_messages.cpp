#include "cockpit/player_messages.h"

#include <algorithm>
#include <cstring>

#include "cockpit/cockpit_state.h"
#include "engine/core/engine.h"
#include "engine/input/message_line.h"
#include "engine/ports/presentation.h"

namespace {

bool RadioHolds(const Engine& engine, const char* text) {
  const String* shown = engine.hudTextWindow ? engine.hudTextWindow->GetWidgetText() : nullptr;
  if (engine.lineDisplayTime > 0.0f && shown && std::strcmp(shown->GetText(), text) == 0) {
    return true;
  }
  return std::ranges::any_of(engine.messageLines, [text](const MessageLine* line) {
    return line && std::strcmp(line->text.GetText(), text) == 0;
  });
}

}  // namespace

void PrintPlayerMessage(const char* text) {
  if (!PlayerCraft || !gEngine) return;
  gEngine->PrintText(text, nullptr, nullptr);
}

void PrintPlayerMessageOnce(const char* text) {
  if (!PlayerCraft || !gEngine || RadioHolds(*gEngine, text)) return;
  gEngine->PrintText(text, nullptr, nullptr);
}
