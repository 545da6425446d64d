// Radio lines that answer the player's own keys, spoken with the player craft's speaker.
#pragma once

// Prints the text as a radio message with the player craft's speaker record and no sender;
// nothing without a player craft.
void PrintPlayerMessage(const char* text);
