// The script functions that steer the world simulation: unit_set_destination (a unit's whole
// group, or a group), ship_set_destination (one unit), ship_join_unit (a unit travels to another
// unit or group and joins its group), and allow_autopilot / deny_autopilot, the autopilot gate
// of the player's fleet in the current star system.
#pragma once

// Registers their behaviours with the script function dispatch.
void RegisterWorldSimScriptFunctions();
