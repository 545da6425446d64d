// The least game state the engine-level readers need: one Engine on the null renderer with its
// console, no sound device, the presentation layer registered, started in the scratch game
// folder. It lives for the whole fuzzing run (made again after an input that ended the game).
#pragma once

class Engine;

namespace fuzz {

Engine& GameEngine();
// Ends the current Engine (devices first); the next GameEngine() makes a new one.
void ResetGameEngine();

}  // namespace fuzz
