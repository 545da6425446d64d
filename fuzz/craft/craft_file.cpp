// Craft files: the input is a craft definition ("crafts.fuzz"). A craft made from it joins a
// world and flies a few frames at full throttle with every weapon group firing, then a clone of
// it joins too and both fly on. Each input has an Engine of its own, because the Engine keeps
// what a craft file makes by name (shot types, cached blocks) for its whole life. The game
// folder holds one model, "fuzzship", with the parts and points that turrets, devices, weapons,
// cameras, scoops and flares are mounted on.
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

// A hull with the turret part "turret1" on its axis, the mounts "pd1" and "gun1", the points
// "p1" and "p2" and the camera "camera_1".
constexpr char kModel[] =
    "h3d 1\n"
    "mesh body\n  format p\n  vertices 4\n  v -5 0 -5\n  v 5 0 -5\n  v 0 3 5\n  v 0 -3 5\n"
    "  faces 2\n  f 0 1 2\n  f 0 3 1\nend\n"
    "mesh turret1\n  format p\n  vertices 3\n  v -1 3 -1\n  v 1 3 -1\n  v 0 4 1\n"
    "  faces 1\n  f 0 1 2\nend\n"
    "helper axis turret1-axis\n  position 0 3 0\n  direction 0 1 0\nend\n"
    "helper axis pd1\n  position 0 -3 0\n  direction 0 -1 0\nend\n"
    "helper axis gun1\n  position 0 0 6\n  direction 0 0 1\nend\n"
    "helper point p1\n  position 1 0 -5\nend\n"
    "helper point p2\n  position -1 0 -5\nend\n"
    "helper axis camera_1\n  position 0 2 4\n  direction 0 0 1\nend\n";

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
    fuzz::WriteGameFile("gfx/fuzzship.h3d", reinterpret_cast<const std::uint8_t*>(kModel),
                        sizeof kModel - 1);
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
