/*
 * Holds a conversation's branches, finds them by name or title, and takes the conversation out of
 * the engine's queue and window when it is destroyed. Branches are handed out as raw pointers that
 * stay valid while the list grows, since each is allocated on its own.
 */
#include "mission/conversation.h"

#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ports/presentation.h"

Conversation::Conversation(ConfigBlock* block) {
  if (!block) return;
  if (const String* value = block->FindByName("name")) SetName(value->GetText());
  if (const String* value = block->FindByName("fullname")) SetFullName(value->GetText());
  if (const String* value = block->FindByName("description")) description = *value;
}

Conversation::~Conversation() {
  // A conversation that goes before the Engine (a unit's own one) leaves the waiting queue and
  // the window that shows it.
  if (Engine* engine = gEngine) {
    std::erase_if(engine->conversationQueue, [this](const ConversationQueueEntry& entry) {
      return entry.conversation == this;
    });
    if (engine->conversationWindow) engine->conversationWindow->ForgetConversation(this);
  }
}

ConversationBranch* Conversation::AddBranch(ConfigBlock* block) {
  auto branch = std::make_unique<ConversationBranch>(block);
  // Resolve looks up names through this pointer and stops with an error box without it.
  branch->conversation = this;
  branches_.push_back(std::move(branch));
  return branches_.back().get();
}

ConversationBranch* Conversation::FindBranch(const char* name) const {
  for (const auto& branch : branches_) {
    // A null name is compared as empty text, so it finds the first unnamed branch.
    if (std::strcmp(branch->GetName(), name ? name : "") == 0) return branch.get();
  }
  return nullptr;
}

ConversationBranch* Conversation::FindBranchByTitle(const char* title) {
  for (const auto& branch : branches_) {
    if (branch->title == (title ? title : "")) return branch.get();
  }
  return nullptr;
}

void Conversation::SetOwner(zObject* object) {
  owner_ = object;
  if (!object || *GetName() != '\0') return;
  SetName(object->GetName());
  SetFullName(object->GetFullName());
  description = String(object->GetFullName());
}

void Conversation::SetForcedBranch(ConversationBranchPort* branch) {
  // Clearing first leaves no forced branch when the argument is null or belongs elsewhere.
  forced_ = nullptr;
  for (const auto& own : branches_) {
    if (own.get() == branch) forced_ = own.get();
  }
}
