// Starting a conversation in the HUD's conversation window, by the conversation itself, by a
// world-simulation object that holds one, or by name.
#include "engine/core/engine.h"
#include "engine/ports/factions.h"
#include "engine/ports/missions.h"

bool Engine::StartConversation(ConversationPort* conversation, const char* title) {
  if (!conversation || !conversationWindow) return false;
  ConversationBranchPort* forced =
      title && *title ? conversation->FindBranchByTitle(title) : nullptr;
  return conversation->Start(forced);
}

bool Engine::StartConversationByObject(zObject* object, const char* title) {
  WorldSimObjectPort* holder = AsWorldSimObject(object);
  if (!holder || !conversationWindow) return false;
  return StartConversation(holder->GetConversation(), title);
}

bool Engine::StartConversationByName(const char* name, const char* title) {
  return StartConversation(FindConversation(name), title);
}
