// The click callbacks of the HUD's conversation buttons: the target status window's "COMM"
// button, which opens the conversation of the player's target, and the message window's reply
// buttons (OnReplyButtonClick, message_window.h).
#pragma once

class Button;

// The player craft's target, when a world-simulation unit stands behind it, starts the unit's
// conversation from its first open branch; nothing otherwise.
void CommButtonCallback(Button* button);

// The click of every reply button of the message window (its owner object): an id text (the
// value text) of a number 1 or more, or exactly "0", chooses that reply; any other id text is a
// wingman request for the craft of the conversation's unit in the current world, which gets it
// as the window closes at the next update. Nothing without an owner window.
void OnReplyButtonClick(Button* button);
