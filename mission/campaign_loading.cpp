#include "mission/campaign_loading.h"

#include <vector>

#include "ai/worldsim/affiliation_manager.h"
#include "core/config_file.h"
#include "core/error_box.h"
#include "engine/console/console.h"
#include "engine/console/console_output.h"
#include "engine/core/engine.h"
#include "mission/mission_loading.h"
#include "platform/win/exit.h"
#include "world/dimension.h"
#include "world/galaxy.h"
#include "world/star_system.h"

namespace {

const Color kDescriptionColor{0.05f, 1.0f, 0.1f};
// The loading screen's last line: the keys that reach the menu and quit, which work in every
// campaign.
constexpr const char* kKeysHint =
    "Escape quits the game, F11 opens the menu (Resume, Options, Quit to main menu, Exit), F10 "
    "the console.";
const Color kKeysHintColor{1.0f, 1.0f, 1.0f};

// What the campaign file gives.
struct CampaignFile {
  String startSystem;
  String description;
  String mission;
  ExtraBlocks extraBlocks;  // placed into the start star system, in file order
};

// Every block is looked at twice: without a "label" it is an extra block; without a "type" (or
// of type "head") it is read as the head, the last value of a key winning. The start star
// system is left as written (it may name campaign variables).
CampaignFile ReadCampaignFile(const char* name) {
  CampaignFile campaign;
  BlockList blocks(true);
  const String file = String("campaigns\\") + name + ".ini";
  campaign.extraBlocks.file = String("scripts\\") + file;
  LoadConfigBlocks(&blocks, file.GetText(), 0);
  for (const auto* node = blocks.FirstNode(); node; node = node->next) {
    ConfigBlock block(true);
    ParseConfigBlock(&block, *node->value);
    if (!block.FindByName("label")) campaign.extraBlocks.texts.push_back(*node->value);
    const String* type = block.FindByName("type");
    if (type && !(*type == "head")) continue;
    if (const String* start = block.FindByName("begin-starsystem")) campaign.startSystem = *start;
    if (const String* text = block.FindByName("description")) campaign.description = *text;
    if (const String* mission = block.FindByName("mission")) campaign.mission = *mission;
  }
  return campaign;
}

// The Engine's world simulation, rebuilt in place (threads bound to its symbols stay valid), or
// a new one.
AffiliationManager& FreshWorldSimulation(Engine& engine) {
  if (engine.worldSimulation) {
    auto* manager = static_cast<AffiliationManager*>(engine.worldSimulation);
    manager->Rebuild();
    return *manager;
  }
  auto* manager = new AffiliationManager();
  engine.worldSimulation = manager;
  return *manager;
}

void EnterStartSystem(Engine& engine, const String& name, const ExtraBlocks& extraBlocks,
                      AffiliationManager& simulation) {
  auto* galaxy = static_cast<Galaxy*>(engine.galaxy);
  StarSystem* system = galaxy ? galaxy->FindStarSystem(name.GetText()) : nullptr;
  if (!system) {
    ShowError((String("Could not find star system specified: ") + name).GetText());
    plat::Exit(plat::kExitFatalData, plat::ExitKind::Fatal);
  }
  Dimension* world = AsDimension(engine.currentDimension);
  if (world)
    world->LoadObjectFile((String("starsystems.") + system->fileName).GetText(), &extraBlocks);
  simulation.StartSimulation(0);
  simulation.PassDown(WorldSimObject::kWorldChanged, reinterpret_cast<std::intptr_t>(world), 0, 0,
                      0);
}

}  // namespace

void LoadCampaign(Engine& engine, const char* campaignName, const char* /*saveFile*/) {
  if (engine.console) engine.console->loading = true;
  AffiliationManager& simulation = FreshWorldSimulation(engine);
  // The last game's conversations go with the units that held them: the mission reads its
  // own again, with every branch as written.
  engine.DestroyConversations();
  CampaignFile campaign = ReadCampaignFile(campaignName ? campaignName : "");
  String resolved;
  campaign.startSystem = simulation.ResolveText(resolved, campaign.startSystem.GetText());
  if (campaign.mission.GetLength() > 0) LoadMission(engine, campaign.mission.GetText());
  if (campaign.startSystem.GetLength() > 0) {
    EnterStartSystem(engine, campaign.startSystem, campaign.extraBlocks, simulation);
  }
  if (campaign.description.GetLength() > 0) {
    engine.PrintMenuText(campaign.description.GetText(), kDescriptionColor);
  }
  if (engine.console) {
    ConsoleColorScope(engine.console, kKeysHintColor).Print(kKeysHint);
    // The loading screen's last picture shows the load's last lines (a line printed soon after
    // the one before is drawn only with the next).
    engine.console->Draw();
    engine.console->loading = false;
  }
}

String CampaignDescription(const char* campaignName) {
  return ReadCampaignFile(campaignName ? campaignName : "").description;
}
