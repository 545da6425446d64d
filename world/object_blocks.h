// The object blocks of star-system files: each handler builds one world object from its block,
// places it, links it to the objects the block names (which must stand in earlier blocks or
// earlier loads), prints "<world> -> <config>" and lets it join the world.
#pragma once

#include "core/config_block.h"

class Dimension;

// "ship", and "worldship" (a craft of the world simulation; a world without a star system
// cannot hold one, which ends the game).
void LoadShipBlock(Dimension& world, ConfigBlock& block, bool worldship);
// "obj" (a plain world object) and "field" (an object field).
void LoadPlainObjectBlock(Dimension& world, ConfigBlock& block, bool field);
void LoadPlanetBlock(Dimension& world, ConfigBlock& block);
void LoadNavPointBlock(Dimension& world, ConfigBlock& block);
void LoadJumpPointBlock(Dimension& world, ConfigBlock& block);
