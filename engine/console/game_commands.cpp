// Commands that load and end games: scenes and star systems into the current world,
// campaigns and missions, the player's craft, the menu panels, the music context and the
// galaxy.
#include <cstring>

#include "core/string.h"
#include "core/text_number.h"
#include "engine/console/console_arguments.h"
#include "engine/console/console_commands.h"
#include "engine/console/console_output.h"
#include "engine/core/engine.h"
#include "engine/core/object_kinds.h"
#include "engine/ports/crafts.h"
#include "engine/ports/factions.h"
#include "engine/ports/factories.h"
#include "engine/ports/objects.h"
#include "engine/ports/presentation.h"
#include "engine/ports/world.h"
#include "engine/sound/music_manager.h"

namespace {

// The craft of that name in the current world becomes the player's craft.
void MakePlayer(Engine& engine, const char* name, bool dockable) {
  if (!engine.currentDimension) return;
  zObject* object = engine.currentDimension->FindObjectByName(name);
  CraftPort* craft = AsCraft(object);
  if (!craft) return;
  engine.PerformAction(-2, object->GetId(), 0);
  craft->SetPlayerControlled(true);
  if (dockable) craft->SetPlayerDockable(true);
}

// The steps shared by endgame and loadcampaign(RESTART): the running game ends.
void EndRunningGame(Engine& engine) {
  engine.worldLoaded = false;
  if (engine.currentDimension) engine.currentDimension->ProcessConsoleCommand();
  engine.SetFocus(nullptr);
  engine.PerformAction(-10, 0, 0);
  engine.DropQueuedTexts();
}

}  // namespace

namespace console_commands {

void LoadScene(Engine& engine, const ConsoleArguments& args, const char*) {
  if (engine.currentDimension) engine.currentDimension->LoadObjectFile(args.Get(1));
}

void LoadStarSystem(Engine& engine, const ConsoleArguments& args, const char*) {
  engine.ResetAffiliations();
  if (!engine.worldSimulation && Factories().createAffiliationManager) {
    engine.worldSimulation = Factories().createAffiliationManager();
  }
  if (engine.currentDimension) engine.currentDimension->LoadObjectFile(args.Get(1));
}

void LoadCampaign(Engine& engine, const ConsoleArguments& args, const char*) {
  String campaign(args.Get(1));
  String saveFile(args.Get(2));
  const bool restart = campaign == "RESTART";
  // A campaign loaded over a running game replaces it as a restart does: else the old world's
  // crafts, minds, scripts and objectives would go on beside the new campaign's.
  if (restart || engine.worldLoaded) EndRunningGame(engine);
  if (restart) {
    campaign = engine.GetText("lastcampaign").GetText();
    saveFile = engine.GetText("lastsavefile").GetText();
  }
  engine.ResetAffiliations();
  engine.LoadCampaign(campaign.GetText(), saveFile.GetText());
  engine.SetTextOrAdd("lastcampaign", campaign.GetText());
  engine.SetTextOrAdd("lastsavefile", saveFile.GetText());
  // The player flies the craft the last setplayer gave, as in the game before, when the new
  // world has one of that name: a campaign typed at the console starts in flight too.
  const String player(engine.GetText("lastplayer"));
  if (player.GetLength() > 0) {
    MakePlayer(engine, player.GetText(), engine.GetNumber("lastplayerdockable") > 0.0);
  }
}

void LoadMission(Engine& engine, const ConsoleArguments& args, const char*) {
  engine.LoadMission(args.Get(1));
}

void SetPlayer(Engine& engine, const ConsoleArguments& args, const char*) {
  const bool dockable = TextToInt(args.Get(2)) > 0;
  engine.SetTextOrAdd("lastplayer", args.Get(1));
  engine.SetNumberOrAdd("lastplayerdockable", dockable ? 1.0 : 0.0);
  MakePlayer(engine, args.Get(1), dockable);
}

void EndGame(Engine& engine, const ConsoleArguments&, const char*) { EndRunningGame(engine); }

void UnloadMenu(Engine& engine, const ConsoleArguments&, const char*) {
  engine.PerformAction(-1, 1, -1);
  engine.currentMenu = nullptr;
}

void ShowMenuPanel(Engine& engine, const ConsoleArguments& args, const char*) {
  const char* panel = args.Get(1);
  MenuPort* menu = engine.currentMenu;
  if (!menu) {
    PrintConsoleWarning("'showmenupanel' called, but no current menu exists!");
    return;
  }
  if (menu->ShowPanel(panel)) {
    engine.PerformAction(-1, 3, menu->GetCurrentScreen());
    return;
  }
  PrintConsoleWarning(
      (String("showmenupanel: no panel ") + panel + " exists in menu " + menu->GetName() + "!")
          .GetText());
}

void SetContext(Engine& engine, const ConsoleArguments& args, const char*) {
  if (engine.musicManager) {
    engine.musicManager->SetState(args.Get(1));
    engine.musicManager->Update();
  }
  engine.PerformAction(-12, 0, 0);
}

void LoadGalaxy(Engine& engine, const ConsoleArguments&, const char*) {
  if (!Factories().createGalaxy) {
    PrintConsoleWarning("loadgalaxy: the galaxy cannot be built in this version");
    return;
  }
  delete engine.galaxy;
  engine.galaxy = nullptr;
  engine.galaxy = Factories().createGalaxy();
}

}  // namespace console_commands
