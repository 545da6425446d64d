/*
 * Fills a line from its block; a missing key keeps the default.
 */
#include "mission/conversation_line.h"

ConversationLine::ConversationLine(ConfigBlock* block) {
  if (!block) return;
  if (const String* value = block->FindByName("line")) text = *value;
  if (const String* value = block->FindByName("id_speaker")) speaker = *value;
}
