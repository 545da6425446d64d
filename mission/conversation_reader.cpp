/*
 * Builds conversations from blocks given in file order. Begin needs all branches and lines in
 * place, so it runs when the next conversation starts or, for the last one, in Finish.
 */
#include "mission/conversation_reader.h"

#include "core/string.h"
#include "engine/core/engine.h"
#include "mission/conversation.h"

void ConversationReader::Read(ConfigBlock& block) {
  const String type = GetBlockType(&block);
  if (type == "conversation") {
    if (conversation_) conversation_->Begin();
    conversation_ = new Conversation(&block);
    engine_.AddConversation(conversation_);
  } else if (type == "branch" && conversation_) {
    branch_ = conversation_->AddBranch(&block);
  } else if (type == "line" && branch_) {
    branch_->AddLine(&block);
  }
}

Conversation* ConversationReader::Finish() {
  if (conversation_) conversation_->Begin();
  return conversation_;
}
