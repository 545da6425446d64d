// The conversation of a unit that a worldship block names, or the empty one of its own.
#include "ai/worldsim/sim_unit.h"
#include "engine/core/engine.h"
#include "mission/conversation.h"

void SimUnit::TakeConversation(const char* name) {
  if (name) {
    Engine* engine = GetEngine();
    ConversationPort* listed = engine ? engine->FindConversation(name) : nullptr;
    if (listed == conversation) {
      if (listed) listed->SetOwner(this);
      return;
    }
    ReleaseConversation();
    conversation = listed;
    if (listed) listed->SetOwner(this);
    return;
  }
  if (conversation) return;
  auto* own = new Conversation();
  own->SetOwner(this);
  conversation = own;
  ownsConversation_ = true;
}

void SimUnit::ReleaseConversation() {
  if (!conversation) return;
  if (ownsConversation_) {
    delete conversation;
  } else {
    conversation->SetOwner(nullptr);
  }
  conversation = nullptr;
  ownsConversation_ = false;
}
