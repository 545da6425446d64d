// Options of the platform layer, read by main() before the game starts and removed from the
// arguments the game sees. Environment variables give the defaults.
#pragma once

#include <string>
#include <vector>

namespace plat {

struct Options {
  std::string renderer = "gl";    // "gl" or "null" (--renderer, OV_RENDERER)
  bool headless = false;          // --headless, OV_HEADLESS=1: null renderer, no audio, no dialogs
  std::string audio = "default";  // "default", "none", "loopback" (--nosound, OV_AUDIO)
  std::string dataDir;            // --data, OV_DATA: the files layer's first current directory
  std::string screenshot;         // --screenshot FILE
  int screenshotFrame = 10;       // --screenshot-frame N
  int exitAfterFrames = 0;        // --exit-after-frames N (0: never)
  std::string inputScript;        // --input-script FILE
  bool seedGiven = false;         // --seed N
  unsigned int seed = 1;
  int fixedStepMs = 0;  // --fixed-step MS (0: real time)
  // --exec LINE, repeatable: console lines run in order after the start-up command file.
  std::vector<std::string> execLines;
};

// Reads the layer's options from the environment and the arguments; returns the arguments that
// remain for the game (the program name first). Unknown options are left for the game.
std::vector<std::string> ParseOptions(int argc, char** argv, Options& out);

// Puts the options into effect: the files layer's current directory, the seed, headless mode
// (no dialogs) and the fixed-step clock.
void ApplyOptions(const Options& options);

// The options in force (set once by main; tests may change them).
Options& CurrentOptions();

}  // namespace plat
