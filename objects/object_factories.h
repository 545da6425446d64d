// Registers what the engine makes of the world objects' kinds: planets and object clones.
#pragma once

struct EngineFactories;

void RegisterObjectFactories(EngineFactories& factories);
