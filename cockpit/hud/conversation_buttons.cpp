/*
 * Turns clicks on conversation buttons into engine or window calls: one starts talk with the
 * current target, the other sorts a reply button's id text into a numbered reply or a wingman
 * request.
 */
#include "cockpit/hud/conversation_buttons.h"

#include <cstring>

#include "ai/worldsim/sim_unit.h"
#include "cockpit/hud/message_window.h"
#include "core/text_number.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "mission/conversation.h"
#include "ui/widgets/button.h"

void CommButtonCallback(Button*) {
  Engine* engine = gEngine;
  Craft* player = engine ? AsCraftObject(engine->playerCraft) : nullptr;
  Craft* target = player ? AsCraftObject(player->GetTarget()) : nullptr;
  if (!target || !target->simUnit) return;
  engine->StartConversationByObject(target->simUnit, "");
}

void OnReplyButtonClick(Button* button) {
  // Only the message window makes buttons with this callback and itself as their owner.
  zObject* owner = button ? button->ownerObject : nullptr;
  if (!owner) return;
  auto* window = static_cast<MessageWindow*>(owner);
  const char* id = button->GetValueText();
  const std::int32_t reply = TextToInt(id);
  // Zero is compared as text, because a parsed 0 alone does not prove that the id was "0".
  if (reply >= 1 || std::strcmp(id, "0") == 0) {
    window->SelectReply(reply);
    return;
  }
  // Without a craft nothing is sent and the window stays open.
  Craft* craft = ConversationUnitCraft(window->GetConversation());
  if (!craft) return;
  window->Close(true);
  craft->AnswerWingmanRequest(id, true);
}
