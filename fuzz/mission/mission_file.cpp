// Mission files: the input is the mission "missions.fuzz". It is loaded, validated (its
// objectives marked open open), its objectives get the game's events over some ticks (their
// scripts may complete, fail and open objectives, send events and start timers), and they are
// destroyed with the threads still waiting. Each input has an Engine of its own, because the
// Engine keeps the blocks of a file by name for its whole life.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/ports/factories.h"
#include "fuzz/support/fuzz_files.h"
#include "fuzz/support/fuzz_game.h"
#include "mission/mission.h"
#include "mission/mission_loading.h"
#include "mission/objective_script_functions.h"

namespace {

constexpr const char* kEvents[] = {"go", "destroyed", "arrive", "open", "complete", "fail"};

void Exercise(Engine& engine) {
  LoadMission(engine, "missions.fuzz");
  engine.UpdateTimersAndScripts(0.05f);
  for (const char* event : kEvents) {
    engine.SendObjectiveEvent(event);
    engine.UpdateTimersAndScripts(0.05f);
  }
  for (int tick = 0; tick < 20; ++tick) engine.UpdateTimersAndScripts(0.5f);
  engine.DestroyObjectives();
  engine.UpdateTimersAndScripts(0.05f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    RegisterObjectiveScriptFunctions();
    std::filesystem::create_directories(fuzz::GameFolder() + "/scripts/missions");
    return true;
  }();
  (void)registered;
  Engine& engine = fuzz::GameEngine();
  RegisterMissionFactories(Factories());
  fuzz::WriteGameFile("scripts/missions/fuzz.ini", data, size);
  fuzz::RunUntilFatalExit([&engine] { Exercise(engine); });
  fuzz::ResetGameEngine();
  return 0;
}
