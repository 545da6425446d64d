// The script functions that build AI orders and configure them before a script hands them to a
// craft's mind: ai_begin_composite, ai_set_result, ai_set_finish_event and the builders
// ai_new_action_idle, _flyto, _areapatrol, _attack, _dock, _board and _follow. A builder opens
// its order in the calling thread (its id is the result) and starts the critical section that
// the hand-over (ai_submit_action, ai_exec_action, ai_change_action) ends.
#pragma once

// Registers their behaviours with the script function dispatch.
void RegisterAIScriptFunctions();
