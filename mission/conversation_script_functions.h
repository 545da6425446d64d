// The script functions of conversations: begin_conversation (a unit's conversation, or one of
// the mission's by name, from a branch title), set_conversation (gives a unit or group a
// conversation of the mission) and open_branch / close_branch. A conversation or branch that
// is not there is reported in a message box.
#pragma once

// Registers their behaviours with the script function dispatch.
void RegisterConversationScriptFunctions();
