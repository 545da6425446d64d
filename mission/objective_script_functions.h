// The script functions that drive the mission's objectives: sub_objectives_complete,
// objective_complete, objective_open, objective_fail, objective_event,
// objective_event_timeout, objective_set_description and set_event_param.
#pragma once

// Registers their behaviours with the script function dispatch.
void RegisterObjectiveScriptFunctions();
