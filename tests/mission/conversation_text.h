// Conversations read by the game's reader from text whose blocks are separated by "BLOCK" lines,
// as a conversation file groups them: each begun and put in the Engine's list.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "core/config_block.h"
#include "engine/core/engine.h"
#include "mission/conversation_reader.h"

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
  ConversationReader reader(engine);
  for (const std::string& blockText : blocks) {
    ConfigBlock block(true);
    ParseBlock(&block, "\n", String(blockText.c_str()));
    reader.Read(block);
  }
  return reader.Finish();
}
