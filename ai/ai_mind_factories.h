// Registers the AI minds with the engine and the script layer: the constructor of a craft's
// mind (loadobject), and the script hooks that find a craft's mind and hand it an action.
#pragma once

struct EngineFactories;

void RegisterAIMindFactories(EngineFactories& factories);
