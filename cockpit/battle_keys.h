// The player's commands read after the world's update that act on the player craft or its
// target: G (battle stations), B (dock with the target carrier, or tractor pick-up of the
// target, or cancel one), numpad slash (the target boards the player craft), and the debug
// keys O (take over the target) and K (look from the target).
#pragma once

// With a player craft, once per frame.
void ReadBattleKeys();
