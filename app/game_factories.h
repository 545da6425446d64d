// What the engine calls of the higher subsystems: the game executable and the tools that start
// the game register the same entry points.
#pragma once

void RegisterGameFactories();
