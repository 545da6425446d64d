// One spoken line of a conversation branch, read from a "line" block: its text ("line") and
// its speaker ("id_speaker": "-1" the player's craft, "-2" the conversation's owner, any other
// text a craft or person by name).
#pragma once

#include "core/config_block.h"
#include "core/string.h"
#include "object/zobject.h"

class ConversationBranch;

class ConversationLine : public zObject {
 public:
  // The defaults, then the block's "line" and "id_speaker" (a null block keeps the defaults).
  explicit ConversationLine(ConfigBlock* block);

  ConversationBranch* branch = nullptr;  // set by ConversationBranch::AddLine
  String text{""};
  String speaker{"-2"};  // the conversation's owner
};
