// The world simulation's blocks: the input is the coalition's affiliation file of the shipped
// game (its worldsim, names and fleet blocks), and after a line "#homearea" the "homearea" file
// (the shipped one without it). The sides are read with the shipped star systems, the
// simulation starts and runs a few ticks. Each input has an Engine of its own, because the
// Engine keeps the blocks of a file by name for its whole life; the affiliations its reset made
// go with it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ai/affiliation_factories.h"
#include "ai/worldsim/affiliation_manager.h"
#include "craft/craft_factories.h"
#include "engine/core/engine.h"
#include "engine/ports/factories.h"
#include "fuzz/support/fuzz_files.h"
#include "fuzz/support/fuzz_game.h"
#include "world/dimension.h"
#include "world/galaxy.h"
#include "world/world_factories.h"

namespace {

constexpr const char* kHomeAreaMark = "#homearea";

void Exercise(Engine& engine) {
  engine.galaxy = CreateGalaxy();
  ResetAffiliations(engine);
  auto* manager = new AffiliationManager();
  engine.worldSimulation = manager;
  manager->StartSimulation();
  for (int tick = 0; tick < 5; ++tick) manager->Update(1.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string shippedHomeArea = [] {
    RegisterWorldFactories(Factories());
    RegisterCraftFactories(Factories());
    RegisterAffiliationFactories(Factories());
    namespace fs = std::filesystem;
    const fs::path scripts = fs::path(fuzz::GameFolder()) / "scripts";
    for (const char* folder : {"affiliations", "starsystems", "crafts", "ai"}) {
      fs::copy(fs::path(OV_GAME_SOURCE) / "scripts" / folder, scripts / folder,
               fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    std::ifstream file(fs::path(OV_GAME_SOURCE) / "scripts" / "homearea.ini", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }();
  const std::string text = fuzz::Text(data, size);
  const std::size_t mark = text.find(kHomeAreaMark);
  const std::string side = text.substr(0, mark);
  const std::string homeArea =
      mark == std::string::npos ? shippedHomeArea : text.substr(mark + std::strlen(kHomeAreaMark));
  fuzz::WriteGameFile("scripts/affiliations/coalition.ini",
                      reinterpret_cast<const std::uint8_t*>(side.data()), side.size());
  fuzz::WriteGameFile("scripts/homearea.ini",
                      reinterpret_cast<const std::uint8_t*>(homeArea.data()), homeArea.size());
  Engine& engine = fuzz::GameEngine();
  fuzz::RunUntilFatalExit([&engine] { Exercise(engine); });
  DeleteWorlds();
  fuzz::ResetGameEngine();
  ReleaseAffiliations();
  return 0;
}
