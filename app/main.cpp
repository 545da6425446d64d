// The program's entry: the platform layer takes its own options, the higher subsystems
// register what the engine calls of them, then the game runs.
//
// The game's own option: --frames N ends the game normally after N passes of its main loop.

#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_factories.h"
#include "engine/core/main_loop.h"
#include "platform/input/input_layer.h"
#include "platform/win/exit.h"
#include "platform/win/options.h"

namespace {

int PassLimit(const std::vector<std::string>& args) {
  for (std::size_t i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == "--frames") return std::atoi(args[i + 1].c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  plat::Options options;
  const std::vector<std::string> gameArgs = plat::ParseOptions(argc, argv, options);
  plat::ApplyOptions(options);
  // Keys held and scripted input count from the start of the run, not from the first poll.
  plat::input::Start();
  RegisterGameFactories();
  const int code = GameMain(PassLimit(gameArgs));
  plat::RunExitHandlers();
  return code;
}
