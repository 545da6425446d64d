// Radio lines that answer the player's own keys: the cockpit's own voice, without a speaker.
#pragma once

// Prints the text as a radio message with no speaker (the radio shows no name and the default
// portrait) and no sender; nothing without a player craft.
void PrintPlayerMessage(const char* text);

// The same, unless the radio shows that text now or holds it in its queue: a key pressed
// again and again says it once.
void PrintPlayerMessageOnce(const char* text);
