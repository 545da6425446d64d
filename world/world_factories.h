// Registers what the engine calls of the world and its objects (app/main.cpp, before the game
// starts): the dimensions, the object module's settings and objects built from configuration.
#pragma once

struct EngineFactories;

void RegisterWorldFactories(EngineFactories& factories);

// Deletes the worlds made through the factory (the end of the program; tests after each game).
void DeleteWorlds();
