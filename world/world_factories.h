// Registers what the engine calls of the world and its objects (app/main.cpp, before the game
// starts): the dimensions, the object module's settings and objects built from configuration.
#pragma once

#include <cstddef>

struct EngineFactories;
class Dimension;
class StarSystem;

void RegisterWorldFactories(EngineFactories& factories);

// Deletes the worlds made through the factory or kept below, then the star systems (the end of
// the program; tests after each game).
void DeleteWorlds();

// Keeps a world the world's own code made (a star system's dimension, made on a jump or a
// hyperspace link) until DeleteWorlds; gives it back.
Dimension* KeepWorld(Dimension* dimension);
// Keeps a star system until DeleteWorlds (dimensions and jump points point at it); gives it back.
StarSystem* KeepStarSystem(StarSystem* system);
// The kept star system read from that file (the name without ".ini"), or null.
StarSystem* FindKeptStarSystem(const char* fileName);
std::size_t KeptStarSystemCount();
