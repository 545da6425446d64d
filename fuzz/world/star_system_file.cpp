// Star-system files: the input read as a star system of the galaxy (head and sun blocks) and
// loaded into a fresh world (every block), which is then updated once, asked for its hyperspace
// link, and left by a player's object through each of its jump points.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "craft/craft_factories.h"
#include "engine/core/engine.h"
#include "engine/ports/factories.h"
#include "fuzz/support/fuzz_files.h"
#include "fuzz/support/fuzz_game.h"
#include "object/type_codes.h"
#include "objects/object_settings.h"
#include "objects/world_object.h"
#include "world/dimension.h"
#include "world/galaxy.h"
#include "world/nav_point.h"
#include "world/world_factories.h"

namespace {

// Small definitions that the inputs' blocks can name: a plain object, a craft, a planet, a
// field and the gates.
void WriteDefinitions() {
  std::filesystem::create_directories(fuzz::GameFolder() + "/scripts/starsystems");
  const std::pair<const char*, const char*> files[] = {
      {"scripts/objects/plain.ini", "class=gameobject\r\ntype=head\r\nmass=5\r\n"},
      {"scripts/objects/planet.ini", "class=planet\r\ntype=head\r\nradius=2\r\n"},
      {"scripts/objects/field.ini",
       "class=field\r\ntype=head\r\ndensity=20\r\ncreate-range=500\r\n"
       "object=objects.plain\r\n"},
      {"scripts/crafts/ship.ini", "class=craft\r\ntype=head\r\nmass=20\r\nshield=10\r\n"},
      {"scripts/items.ini",
       "class=craft\r\ntype=head\r\nlabel=default_jumppoint\r\nBLOCK\r\n"
       "class=craft\r\ntype=head\r\nlabel=hspc_portal\r\n"},
  };
  for (const auto& [path, text] : files) {
    const std::string file = fuzz::GameFolder() + "/" + path;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
}

void LoadAndJump(Engine& engine) {
  engine.galaxy = CreateGalaxy();
  Dimension* world = KeepWorld(Dimension::DimensionNamed("dimension-fuzz", "", true));
  world->LoadObjectFile("starsystems.fuzz.ini", nullptr);
  world->Update(0.02f);
  world->LateUpdate(0.02f);
  world->GetHyperspaceLink();
  std::vector<JumpPoint*> gates;
  for (std::int32_t i = 0; i < world->GetTableCount(); ++i) {
    if (JumpPoint* gate = AsJumpPoint(world->GetObjectAt(i))) gates.push_back(gate);
  }
  auto* player = new WorldObject();
  player->JoinDimension(world);
  engine.playerCraft = player;
  for (JumpPoint* gate : gates) {
    if (player->GetWorld()) gate->Jump(player, nullptr, "");
  }
  engine.playerCraft = nullptr;
  if (!player->GetWorld()) delete player;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    RegisterWorldFactories(Factories());
    RegisterCraftFactories(Factories());
    WriteDefinitions();
    return true;
  }();
  (void)registered;
  Engine& engine = fuzz::GameEngine();
  RegisterObjectSettings(&engine);
  fuzz::WriteGameFile("scripts/starsystems/fuzz.ini", data, size);
  fuzz::RunUntilFatalExit([&] { LoadAndJump(engine); });
  if (gEngine) {
    delete gEngine->galaxy;
    gEngine->galaxy = nullptr;
    gEngine->pendingDimension = nullptr;
  }
  // The worlds and star systems of this input go; the next one starts afresh.
  DeleteWorlds();
  // The Engine keeps what the inputs made (console lines, renderer materials, cached blocks):
  // a new one now and then keeps a long run within its memory.
  static int inputs = 0;
  if (++inputs % 200 == 0) fuzz::ResetGameEngine();
  return 0;
}
