// The cockpit: what the player sees and does while flying. Its state (cockpit_state.h) is a set
// of module variables; the game frame below runs the cockpit once per main-loop pass in game
// state 1; the player-action dispatcher (player_action.h) takes the bound keys and the other
// subsystems' requests; the HUD (hud/) is built for the player craft.
//
// One frame of game state 1 (flying), in a fixed order of phases: a pending world switch; the
// player's keys and steering; the HUD re-bound after a change of world; the frame timing with
// the world's update (a jump completed during it ends the frame there); the death camera's
// axes; the drawing of the world and the windows; the refreshes asked for during the frame.
// Returns the frames per second.
#pragma once

#include <cstdint>

float RunGameFrame(std::uint32_t milliseconds);
