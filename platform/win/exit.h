// Every exit of the process goes through here.
#pragma once

#include <functional>

namespace plat {

enum class ExitKind { Normal, Fatal };

// Start-up and mode failures, string allocation failure.
inline constexpr int kExitStartupFailure = 1;
// Fatal data errors: script parse errors, clones between classes, a missing star system.
inline constexpr int kExitFatalData = 2;
// An unknown option, a missing or malformed value, a data folder that does not exist.
inline constexpr int kExitBadCommandLine = 2;

// Runs the shutdown handlers (newest first), flushes stdio and ends the process. A fatal exit
// never reports success: code 0 becomes kExitFatalData.
[[noreturn]] void Exit(int code, ExitKind kind);

// A hook that Exit calls first, before any handler runs (null: none). The fuzz targets throw
// from it, so that an input ending the game does not end the fuzzing run.
using ExitHook = void (*)(int code, ExitKind kind);
void SetExitHook(ExitHook hook);

// Registers work to do before the process ends through Exit (closing audio, SDL).
void AtExit(std::function<void()> handler);
// Runs and forgets the registered handlers (the normal end of main does this too).
void RunExitHandlers();

}  // namespace plat
