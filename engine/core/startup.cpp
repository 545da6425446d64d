#include "engine/core/startup.h"

#include "core/engine_hooks.h"
#include "engine/console/console.h"
#include "engine/console/console_output.h"
#include "engine/core/engine.h"
#include "engine/core/frame_timing.h"
#include "engine/core/game_state.h"
#include "engine/ports/factories.h"
#include "engine/ports/world.h"
#include "platform/render/halcyx3d.h"
#include "platform/win/options.h"

StartupObjects gStartup;

namespace {

constexpr const char* kLineTextureFiles[3] = {"gradient-cone64.bmp", "line2.bmp", "line3.bmp"};

// "autoexec.cfg" (and the lines run as its last) prints its plain lines in red. Afterwards the
// console has its own colour back, so that the loads the player starts later (New game) do not
// print every line in the colour of failures; a colour one of the file's commands chose stays.
void RunAutoexec(Engine& engine, const std::vector<std::string>& lastLines) {
  Console& console = *engine.console;
  const Color own = console.GetColor();
  console.SetColor(kConsoleRed);
  engine.ExecuteConsoleFile("autoexec.cfg", lastLines);
  const Color now = console.GetColor();
  if (now.r == kConsoleRed.r && now.g == kConsoleRed.g && now.b == kConsoleRed.b) {
    console.SetColor(own);
  }
}

}  // namespace

void InitGame() {
  gFrameClock.frameCounter = 0;
  const String version = BuildVersionText();

  Engine* engine = new Engine(1024, 768);
  gEngine = engine;
  SetHelperEnginePointer(engine);

  const String title = String(kGameTitle) + version.GetText();
  engine->SetVideoMode(true, title.GetText());
  EngineFactories& factories = Factories();
  if (factories.registerObjectSettings) factories.registerObjectSettings(*engine);

  IHalcyx3D* renderer = engine->renderer;
  gStartup.renderer = renderer;
  gStartup.consoleScreen = engine->CreateScreen("console");
  gStartup.gameScreen = engine->CreateScreen("game");
  gStartup.emptyScreen = engine->CreateScreen("empty");
  gStartup.killedScreen = engine->CreateScreen("killed");
  MenuStateScreen = gStartup.emptyScreen;

  gStartup.menuScene = renderer->CreateScene();
  RenderModel* nebula = renderer->CreateModel();
  nebula->Load("nebula-fomalhaut.h3d");
  gStartup.menuScene->AddItem(nebula);
  gStartup.menuScene->SetColor(Color(0.01f, 0.01f, 0.12f));

  engine->console->SetBackdropModel("starbox.h3d");

  for (int i = 0; i < 3; ++i) {
    gStartup.lineTextures[i] = renderer->LoadTexture(kLineTextureFiles[i], 1, 0, 0);
    gStartup.lineMaterials[i] = renderer->CreateMaterial("");
    gStartup.lineMaterials[i]->SetTexture(gStartup.lineTextures[i]);
    gStartup.lineMaterials[i]->SetAlphaBlendMode(3);
  }

  if (factories.createDimension) {
    DimensionPort* world = factories.createDimension("dimension-default", "", 5000, 50, 128);
    gStartup.defaultDimension = world;
    engine->currentDimension = world;
    gStartup.worldScene = world->GetWorldScene();
    world->Activate();
  }

  if (factories.startCockpit) factories.startCockpit(gStartup.defaultDimension);
  if (factories.performPlayerAction) engine->actionCallback = factories.performPlayerAction;
  engine->console->RegisterIntVariable("sys_debug", &gStartup.debugSwitch);
  // Lines given with --exec run as the start-up file's last lines; with --no-intro the movies
  // the file queued are dropped before them.
  const plat::Options& options = plat::CurrentOptions();
  if (!options.noIntro) {
    RunAutoexec(*engine, options.execLines);
    return;
  }
  RunAutoexec(*engine, {});
  engine->movieQueue.clear();
  for (const std::string& line : options.execLines) {
    if (engine->quitRequested) break;
    if (!line.empty()) engine->ExecuteConsoleCommand(line.c_str());
  }
}
