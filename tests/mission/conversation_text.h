// Conversations read from text whose blocks are separated by "BLOCK" lines, as a conversation
// file groups them: each begun and put in the Engine's list.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "core/config_block.h"
#include "engine/core/engine.h"
#include "mission/conversation.h"

// The conversations of the text; the last one is returned (null when the text has none).
inline Conversation* ReadConversations(Engine& engine, const std::string& text) {
  std::vector<std::string> blocks(1);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line == "BLOCK") {
      blocks.emplace_back();
    } else {
      blocks.back() += line + "\n";
    }
  }
  Conversation* conversation = nullptr;
  ConversationBranch* branch = nullptr;
  for (const std::string& blockText : blocks) {
    ConfigBlock block(true);
    ParseBlock(&block, "\n", String(blockText.c_str()));
    const String type = GetBlockType(&block);
    if (type == "conversation") {
      if (conversation) conversation->Begin();
      conversation = new Conversation(&block);
      engine.AddConversation(conversation);
    } else if (type == "branch" && conversation) {
      branch = conversation->AddBranch(&block);
    } else if (type == "line" && branch) {
      branch->AddLine(&block);
    }
  }
  if (conversation) conversation->Begin();
  return conversation;
}
