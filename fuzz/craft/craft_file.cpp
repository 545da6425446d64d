// Craft files: the input is a craft definition ("crafts.fuzz"). A craft made from it joins a
// world and flies a few frames at full throttle with every weapon group firing, then a clone of
// it joins too and both fly on. Each input has an Engine of its own, because the Engine keeps
// what a craft file makes by name (shot types, cached blocks) for its whole life.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "craft/craft.h"
#include "craft/craft_factories.h"
#include "craft/weapon.h"
#include "engine/core/engine.h"
#include "engine/ports/factories.h"
#include "fuzz/support/fuzz_files.h"
#include "fuzz/support/fuzz_game.h"
#include "objects/clone_object.h"
#include "objects/object_settings.h"
#include "world/dimension.h"
#include "world/world_factories.h"

namespace {

// Frames of the world; with fire, every weapon group of the craft fires in each.
void Frames(Dimension* world, Craft* craft, int count, bool fire) {
  for (int i = 0; i < count; ++i) {
    for (std::int32_t group = 0; fire && group < 10; ++group) {
      craft->FireWeaponGroup(group, Weapon::kFireAlways);
    }
    world->Update(0.05f);
    world->LateUpdate(0.05f);
  }
}

void Fly() {
  Dimension* world = KeepWorld(Dimension::DimensionNamed("dimension-fuzz", "", true));
  auto* craft = new Craft("", "config=crafts.fuzz", nullptr);
  craft->JoinDimension(world);
  craft->SetThrottle(1.0f);
  Frames(world, craft, 2, false);
  Frames(world, craft, 3, true);
  if (Craft* copy = AsCraftObject(CloneObject(craft, nullptr))) {
    copy->JoinDimension(world);
    Frames(world, copy, 2, true);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    RegisterWorldFactories(Factories());
    RegisterCraftFactories(Factories());
    std::filesystem::create_directories(fuzz::GameFolder() + "/scripts/crafts");
    return true;
  }();
  (void)registered;
  RegisterObjectSettings(&fuzz::GameEngine());
  fuzz::WriteGameFile("scripts/crafts/fuzz.ini", data, size);
  fuzz::RunUntilFatalExit([] { Fly(); });
  DeleteWorlds();
  fuzz::ResetGameEngine();
  return 0;
}
