// Campaigns, missions, objectives, conversations and the script functions that bind scripts to
// the game.
//
// How the parts meet:
// - A campaign file (campaign_loading.*) names a start star system, a first mission and a line
//   shown on arrival; loading it rebuilds the world simulation, whose symbols are the campaign
//   variables, loads the mission and then the star system with the campaign's own blocks.
// - A mission file (mission_loading.*) holds a head and "objective" blocks; each block becomes
//   an Objective (objective.*), the top-level ones go to the Engine's objective list. Its
//   conversation file becomes the Engine's conversations (conversation*.*).
// - Game code tells the mission what happens: it sets campaign variables, then broadcasts an
//   event name (objective_events.*) to the open top-level objectives, which pass it down
//   their trees and run the scripts bound to it (objective_states.cpp). Completing an
//   objective opens its "next" one and shows its message.
// - Scripts reach all of this through the built-in functions (*_script_functions.*), each
//   family registered with the script dispatch at start-up.
#pragma once

struct EngineFactories;

// The Engine's entries into the campaign layer: loading campaigns and missions and the
// broadcast of objective events.
void RegisterMissionFactories(EngineFactories& factories);
