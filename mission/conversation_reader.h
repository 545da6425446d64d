// Builds a conversation file's conversations from its blocks, fed one at a time in file order:
// a "conversation" block starts one and puts it in the Engine's list, a "branch" block adds a
// branch to the latest conversation, a "line" block a line to the latest branch (also one of an
// earlier conversation); other blocks, and branches or lines with nothing to join, are left
// out. Each conversation is begun once its blocks are read: when the next one starts, or at
// Finish.
//
//   ConversationReader reader(engine);
//   for (ConfigBlock* block : blocksOfTheFile) reader.Read(*block);
//   reader.Finish();
#pragma once

#include "core/config_block.h"

class Conversation;
class ConversationBranch;
class Engine;

class ConversationReader {
 public:
  explicit ConversationReader(Engine& engine) : engine_(engine) {}
  ConversationReader(const ConversationReader&) = delete;
  ConversationReader& operator=(const ConversationReader&) = delete;

  void Read(ConfigBlock& block);
  // Begins the last conversation and returns it (null when no conversation was read).
  Conversation* Finish();

 private:
  Engine& engine_;
  Conversation* conversation_ = nullptr;
  ConversationBranch* branch_ = nullptr;
};
