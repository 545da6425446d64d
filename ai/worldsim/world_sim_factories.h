// Registers the world simulation with the engine: the Engine it works with, and the affiliation
// manager that "loadstarsystem" makes when the Engine has none.
#pragma once

struct EngineFactories;

void RegisterWorldSimFactories(EngineFactories& factories);
