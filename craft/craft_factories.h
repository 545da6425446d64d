// Registers what the engine builds of the crafts subsystem: crafts from configuration.
#pragma once

struct EngineFactories;

void RegisterCraftFactories(EngineFactories& factories);
