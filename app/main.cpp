// The program's entry: the command line is read and put into effect before anything starts, the
// higher subsystems register what the engine calls of them, then the game runs.

#include <optional>

#include "app/game_factories.h"
#include "engine/core/main_loop.h"
#include "platform/input/input_layer.h"
#include "platform/win/exit.h"
#include "platform/win/options.h"
#include "platform/win/process_memory.h"
#include "platform/win/quit_signals.h"

int main(int argc, char** argv) {
  plat::KeepFreedMemory();
  plat::Options options;
  // --help, a bad option and a missing data folder end here, before a window opens.
  if (const std::optional<int> code = plat::ReadCommandLine(argc, argv, options)) return *code;
  if (!plat::ApplyOptions(options)) return plat::kExitBadCommandLine;
  // SIGTERM and SIGINT quit as closing the window does.
  plat::win::CatchQuitSignals();
  // Keys held and scripted input count from the start of the run, not from the first poll.
  plat::input::Start();
  RegisterGameFactories();
  const int code = GameMain(options.passLimit);
  plat::RunExitHandlers();
  return code;
}
