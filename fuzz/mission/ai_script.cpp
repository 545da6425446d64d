// AI scripts: the input is an AI script file ("ai.fuzz"); the script of its first label runs in
// the mind of a craft that has a hostile craft (with a mind of its own) 900 m away, for three
// seconds of game time, with the script functions of orders, objects, crafts, sides and
// variables. A parse error ends the game by design (not a finding). Each input has an Engine of
// its own, because the Engine keeps the blocks of a file by name for its whole life.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ai/affiliation.h"
#include "ai/affiliation_factories.h"
#include "ai/ai_mind.h"
#include "ai/ai_mind_factories.h"
#include "craft/craft.h"
#include "craft/craft_factories.h"
#include "engine/core/engine.h"
#include "engine/ports/factories.h"
#include "fuzz/support/fuzz_files.h"
#include "fuzz/support/fuzz_game.h"
#include "mission/affiliation_script_functions.h"
#include "mission/ai_script_functions.h"
#include "mission/craft_script_functions.h"
#include "mission/object_script_functions.h"
#include "mission/variable_script_functions.h"
#include "objects/object_settings.h"
#include "script/script_hooks.h"
#include "script/script_thread.h"
#include "world/dimension.h"
#include "world/world_factories.h"

namespace {

// The value of the input's first "label=" line, or "".
std::string FirstLabel(const std::string& text) {
  const std::size_t at = text.find("label=");
  if (at == std::string::npos) return "";
  const std::size_t end = text.find_first_of("\r\n", at);
  return text.substr(at + 6, end == std::string::npos ? std::string::npos : end - at - 6);
}

Craft* Pilot(Dimension* world, Affiliation* side, double z) {
  auto* craft = new Craft("", "config=crafts.pilot", nullptr);
  craft->SetAffiliation(side);
  craft->SetPosition(Position::FromDoubles(0.0, 0.0, z));
  craft->JoinDimension(world);
  craft->aiMind = new AIMind(craft);
  return craft;
}

void Exercise(Engine& engine, const std::string& label) {
  ScriptProgram* program = engine.LoadScriptObject(("ai.fuzz." + label).c_str(), "");
  if (!program) return;
  Dimension* world = KeepWorld(Dimension::DimensionNamed("dimension-fuzz", "", true));
  auto blue = std::make_unique<Affiliation>("blue", "");
  auto red = std::make_unique<Affiliation>("red", "");
  engine.affiliations = {blue.get(), red.get()};
  blue->SetEnemy(red.get());
  red->SetEnemy(blue.get());
  Craft* own = Pilot(world, blue.get(), 0.0);
  Pilot(world, red.get(), 900.0);
  AsAIMind(own->aiMind)->SetScriptThread(new ScriptThread(world, own, program));
  for (int frame = 0; frame < 150; ++frame) {
    world->Update(0.02f);
    world->LateUpdate(0.02f);
  }
  DeleteWorlds();
  engine.affiliations.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    RegisterWorldFactories(Factories());
    RegisterCraftFactories(Factories());
    RegisterAffiliationFactories(Factories());
    RegisterAIMindFactories(Factories());
    RegisterAIScriptFunctions();
    RegisterObjectScriptFunctions();
    RegisterCraftScriptFunctions();
    RegisterAffiliationScriptFunctions();
    RegisterVariableScriptFunctions();
    const std::string pilot = fuzz::GameFolder() + "/scripts/crafts/pilot.ini";
    std::filesystem::create_directories(fuzz::GameFolder() + "/scripts/ai");
    std::filesystem::create_directories(std::filesystem::path(pilot).parent_path());
    std::ofstream(pilot, std::ios::binary) << "class=craft\r\ntype=head\r\nmass=10\r\n";
    return true;
  }();
  (void)registered;
  const std::string label = FirstLabel(fuzz::Text(data, size));
  if (label.empty() || label.find('\0') != std::string::npos) return 0;
  Engine& engine = fuzz::GameEngine();
  RegisterObjectSettings(&engine);
  fuzz::WriteGameFile("scripts/ai/fuzz.ini", data, size);
  fuzz::RunUntilFatalExit([&engine, &label] { Exercise(engine, label); });
  DeleteWorlds();
  fuzz::ResetGameEngine();
  return 0;
}
