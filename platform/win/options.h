// Options of the executable, read by main() before the game starts. Environment variables give
// the defaults. One table names every option, reads it and gives the help text.
#pragma once

#include <optional>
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
  int passLimit = 0;              // --frames N: passes of the main loop (0: no limit)
  std::string inputScript;        // --input-script FILE
  bool seedGiven = false;         // --seed N
  unsigned int seed = 1;
  int fixedStepMs = 0;   // --fixed-step MS (0: real time)
  bool noIntro = false;  // --no-intro: the movies the start-up file queues are dropped
  // --exec LINE, repeatable: console lines run in order after the start-up command file.
  std::vector<std::string> execLines;
};

// What the command line asks for.
struct CommandLine {
  bool help = false;  // --help: print the options and end
  std::string error;  // what is wrong with it, naming the option or argument; empty when nothing
};

// Reads the options from the environment and the arguments (argv[0] is the program).
CommandLine ParseOptions(int argc, char** argv, Options& out);

// "usage: PROGRAM [options]" with a pointer to --help, and the table of options --help prints.
std::string UsageLine(const char* program);
std::string OptionsHelp();

// Reads the command line and ends the program's start early where it asks for it: the exit
// code 0 after printing the help, 2 after naming what is wrong and printing the usage line (on
// standard error); none when the game is to run. main() calls it before anything starts.
std::optional<int> ReadCommandLine(int argc, char** argv, Options& out);

// Puts the options into effect: the files layer's current directory, the seed, headless mode
// (no dialogs) and the fixed-step clock. False, with "data folder not found: DIR" on standard
// error, when the data folder does not exist (nothing else is then changed).
bool ApplyOptions(const Options& options);

// The options in force (set once by main; tests may change them).
Options& CurrentOptions();

}  // namespace plat
