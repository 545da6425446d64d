// The in-flight HUD's pass in the bundled game as it is flown: New game from the main menu puts
// the player in the Vessen system (its star, planets, station and nav points, the campaign's
// crafts, the HUD built as in flight), and then N crafts of the demo's kinds and sides (the
// ships of mission 4's scenes, by turns) join them through the star-system loader, in a cube of
// 40 km round the high-orbit nav point; the player's target is the nearest hostile of them, the
// pointer stands in the screen's middle. Timed is one frame's HUD (travel line, crosshair,
// target and its label, the brackets of every object, the label under the pointer, the HUD's
// windows) on the null renderer; the frame is shown and its queues emptied outside the timing.
// The items drawn per frame are counted (the bracket corners among them), and a frame without
// a bracket corner or anything else is an error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ai/affiliation.h"
#include "cockpit/cockpit_state.h"
#include "cockpit/hud/hud_drawing.h"
#include "core/config_block.h"
#include "core/config_file.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "object/type_codes.h"
#include "platform/render/halcyx3d.h"
#include "platform/render/inspect.h"
#include "tests/app/game_driver.h"
#include "world/dimension.h"
#include "world/object_blocks.h"

namespace {

constexpr double kHalfWidth = 20000.0;

// The ship blocks of mission 4's scenes but the station: the demo's kinds of crafts and sides.
std::vector<std::string> DemoShipBlocks() {
  BlockList blocks(true);
  LoadConfigFile(&blocks, "scenes.demo4");
  std::vector<std::string> ships;
  for (blocks.Rewind(); !blocks.IsAtEnd(); blocks.Advance()) {
    ConfigBlock block(true);
    ParseConfigBlock(&block, *blocks.GetCurrent());
    const String* type = block.FindByName("type");
    const String* config = block.FindByName("config");
    if (!type || !(*type == "ship") || !config || *config == "crafts.station") continue;
    std::string text;
    for (const char* key : {"config", "affiliation", "navpoint"}) {
      if (const String* value = block.FindByName(key)) {
        text += std::string(key) + "=" + value->GetText() + "\r\n";
      }
    }
    ships.push_back(text);
  }
  return ships;
}

// N crafts made by the loader from the demo's ship blocks by turns, placed round the nav point.
void PlaceCrowd(Dimension& world, int count) {
  const std::vector<std::string> ships = DemoShipBlocks();
  if (ships.empty()) return;
  std::mt19937 random(11);
  std::uniform_real_distribution<double> place(-kHalfWidth, kHalfWidth);
  for (int i = 0; i < count; ++i) {
    const std::string name = "crowd" + std::to_string(i);
    const std::string text =
        ships[static_cast<std::size_t>(i) % ships.size()] + "type=ship\r\nname=" + name +
        "\r\nfullname=Crowd " + std::to_string(i) + "\r\nx=" + std::to_string(place(random)) +
        "\r\ny=" + std::to_string(place(random)) + "\r\nz=" + std::to_string(place(random));
    ConfigBlock block(true);
    ParseConfigBlock(&block, String(text.c_str()));
    LoadShipBlock(world, block, false);
  }
}

// The nearest craft the player's side finds hostile.
WorldObject* NearestHostile(Dimension& world, Craft& player) {
  WorldObject* best = nullptr;
  double bestDistance = 0.0;
  for (std::int32_t i = 0; i < world.GetTableCount(); ++i) {
    WorldObject* object = world.GetObjectAt(i);
    Craft* craft = AsCraftObject(object);
    if (!craft || craft == &player || !player.GetAffiliation() || !craft->GetAffiliation() ||
        !player.GetAffiliation()->IsEnemy(craft->GetAffiliation())) {
      continue;
    }
    const double distance = object->GetDistanceTo(&player);
    if (!best || distance < bestDistance) {
      best = object;
      bestDistance = distance;
    }
  }
  return best;
}

void BM_HudPassVessen(benchmark::State& state) {
  played::GameDriver game(OV_GAME_DATA, "null");
  if (!game.RunUntil([&] { return game.AtMainMenu(); }, 60 * 1000)) {
    state.SkipWithError("the game did not reach the main menu");
    return;
  }
  gEngine->ExecuteConsoleCommand("exec(campaign.cfg)");
  if (!game.RunUntil([&] { return game.Flying(); }, 60 * 1000)) {
    state.SkipWithError("the game did not reach flight");
    return;
  }
  // The null renderer keeps the last two frames for the count below (as the other benchmarks
  // keep them): its record of older frames is no part of the HUD's work.
  plat::render::MutableFrameLog(gEngine->renderer).capacity = 2;
  Dimension* world = AsDimension(gEngine->currentDimension);
  PlaceCrowd(*world, static_cast<int>(state.range(0)));
  if (WorldObject* target = NearestHostile(*world, *PlayerCraft)) {
    target->GetHandleInto(PlayerCraft->targetHandle);
  }
  gEngine->mousePosition = Vector2D(gEngine->screenWidthF / 2, gEngine->screenHeightF / 2);
  game.RunFor(200);
  RenderScene* scene = world->GetWorldScene();
  IHalcyx3D* renderer = gEngine->renderer;
  std::size_t items = 0, corners = 0, frames = 0;
  for (auto _ : state) {
    DrawInFlightHud();
    state.PauseTiming();
    benchmark::DoNotOptimize(gEngine->labelCount);
    scene->Present();
    if (const plat::render::Frame* frame = plat::render::LastFrame(renderer)) {
      items += frame->items.size();
      corners += static_cast<std::size_t>(
          std::count_if(frame->items.begin(), frame->items.end(), [](const auto& item) {
            return item.material != nullptr && item.material == TargetCornerTexture;
          }));
    }
    ++frames;
    gEngine->ResetFrameQueues();
    state.ResumeTiming();
  }
  if (corners == 0 || items == corners) state.SkipWithError("the HUD drew no bracket or no label");
  const auto perFrame = [&](std::size_t n) {
    return benchmark::Counter(static_cast<double>(n) /
                              static_cast<double>(std::max<std::size_t>(frames, 1)));
  };
  state.counters["items"] = perFrame(items);
  state.counters["corners"] = perFrame(corners);
  state.counters["objects"] = static_cast<double>(world->GetTableCount());
  state.SetLabel("Vessen in flight and crafts of the demo; mode 1, a hostile target");
}
BENCHMARK(BM_HudPassVessen)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
