#include "engine/core/main_loop.h"

#include "core/engine_hooks.h"
#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "engine/core/frame_timing.h"
#include "engine/core/game_state.h"
#include "engine/core/startup.h"
#include "engine/input/fixed_keys.h"
#include "engine/ports/cockpit.h"
#include "engine/ports/factories.h"
#include "engine/ports/presentation.h"
#include "engine/sound/music_manager.h"
#include "platform/render/halcyx3d.h"
#include "platform/win/clock.h"
#include "platform/win/com.h"
#include "platform/win/exit.h"
#include "platform/win/window.h"

namespace {

void EmptyFrame(RenderScene* scene) {
  if (!scene) return;
  scene->BeginFrame();
  scene->EndFrame();
}

void SetMusic(const char* context) {
  if (gEngine->musicManager) gEngine->musicManager->SetState(context);
}

bool WorldVideoPlaying() { return gStartup.worldScene && gStartup.worldScene->IsVideoPlaying(); }

// The select windows of the widget's tree show the console variable each is named after, which
// may have changed while the menu was away (a vid_mode typed at the console).
void ShowConsoleSettings(Console& console, UIWidgetPort& widget) {
  SelectWindowPort* select = widget.GetSelectWindowPort();
  if (select && console.FindVariable(widget.GetName())) {
    select->SetSelectedText(console.GetVariableText(widget.GetName()).GetText());
  }
  zObject** children = widget.GetChildren();
  for (std::int32_t i = 0; i < widget.GetChildCount(); ++i) {
    zObject* child = children[i];
    if (child && child->GetTypeCode() / 1000 == 2) {
      ShowConsoleSettings(console, *static_cast<UIWidgetPort*>(child));
    }
  }
}

}  // namespace

MainLoop::MainLoop() : lastFrameTime_(timeGetTime()) {
  if (gEngine->console) gEngine->console->liveRedraw = false;
}

bool MainLoop::RunPass() {
  Engine& engine = *gEngine;
  if (!engine.PeekAndDispatchMessage()) {
    if (!engine.renderer->IsAppActive()) {
      Sleep(1000);
      if (gStartup.worldScene) gStartup.worldScene->Render();
    } else {
      ActivePass();
    }
  }
  return !(gEngine->quitRequested || FixedKeyDown(FixedKeyId::kQuit));
}

void MainLoop::ActivePass() {
  Engine& engine = *gEngine;
  const std::uint32_t dt = timeGetTime() - lastFrameTime_;
  lastFrameTime_ = timeGetTime();
  mouseIdle_ = engine.mouseMoved ? 0 : mouseIdle_ + dt;
  if (GameState != kStateMovie) HandleStateKeys();
  StartMovieOrApplyState();
  DoStateWork(dt);
}

void MainLoop::HandleStateKeys() {
  Engine& engine = *gEngine;
  if (FixedKeyPressedOnce(FixedKeyId::kConsole)) {
    if (GameState == kStateGame || GameState == kStateMenu) {
      GameState = kStateConsole;
    } else if (GameState == kStateConsole) {
      GameState = engine.worldLoaded ? kStateGame : kStateMenu;
    }
    engine.ClearKeyPresses();
    if (engine.console) engine.console->liveRedraw = GameState == kStateConsole;
    GameStateChanged = true;
  }
  if (FixedKeyPressedOnce(FixedKeyId::kMenu)) {
    if (GameState != kStateMenu) {
      GameState = kStateMenu;
    } else if (engine.worldLoaded) {
      GameState = kStateGame;
    }
    engine.ClearKeyPresses();
    if (engine.console) engine.console->liveRedraw = false;
    GameStateChanged = true;
  }
}

void MainLoop::StartMovieOrApplyState() {
  Engine& engine = *gEngine;
  if (!engine.movieQueue.empty() && !WorldVideoPlaying()) {
    if (GameState != kStateMovie) {
      PreviousGameState = GameState;
      GameState = kStateMovie;
    }
    EmptyFrame(engine.activeScene);
    EmptyFrame(engine.activeScene);
    engine.ClearKeyPresses();
    if (gStartup.worldScene) gStartup.worldScene->StopVideo();
    Sleep(1000);
    const String movie = engine.PopQueuedMovie();
    if (gStartup.worldScene) gStartup.worldScene->PlayVideo(movie.GetText());
    return;
  }
  if (GameState == kStateMovie || WorldVideoPlaying() || !GameStateChanged ||
      !engine.movieQueue.empty()) {
    return;
  }
  GameStateChanged = false;
  ApplyState();
  if (!GameStateChanged) {
    PreviousGameState = GameState;
  } else {
    EmptyFrame(engine.activeScene);
  }
}

void MainLoop::ApplyState() {
  Engine& engine = *gEngine;
  switch (GameState) {
    case kStateGame:
      engine.SetActiveScene(gStartup.worldScene);
      engine.SelectScreen(gStartup.gameScreen);
      SetMusic("game");
      if (Factories().deathMenu) {
        if (UIWidgetPort* deathMenu = Factories().deathMenu()) deathMenu->SetDisabled(true);
      }
      break;
    case kStateConsole:
      engine.SelectScreen(gStartup.consoleScreen);
      SetMusic("paused");
      break;
    case kStateMenu:
      if (PreviousGameState != kStateMenu) FadeInRequest = true;
      engine.SetActiveScene(gStartup.menuScene);
      engine.SelectCursor(0);
      engine.SelectScreen(MenuStateScreen);
      if (!engine.currentMenu) {
        engine.ExecuteConsoleCommand("loadmenu(menu_ingamemenu.ini)");
      } else {
        SetMusic(engine.currentMenu->GetMusic());
        for (UIWidgetPort* window : engine.windows) {
          if (window && engine.console) ShowConsoleSettings(*engine.console, *window);
        }
      }
      break;
    case kStateMapView:
      if (StateView) {
        engine.SelectCursor(0);
        engine.SetActiveScene(StateView->GetScene());
        engine.SelectScreen(StateView->GetScreenIndex());
        SetMusic("game");
      } else {
        GameState = PreviousGameState;
        GameStateChanged = true;
      }
      break;
    default:
      break;
  }
}

void MainLoop::DoStateWork(std::uint32_t dt) {
  Engine& engine = *gEngine;
  RenderScene* worldScene = gStartup.worldScene;
  if (WorldVideoPlaying()) {
    if (FixedKeyPressedOnce(FixedKeyId::kSkipVideo) ||
        FixedKeyPressedOnce(FixedKeyId::kSkipScene)) {
      EmptyFrame(engine.activeScene);
      EmptyFrame(engine.activeScene);
      worldScene->StopVideo();
    } else {
      worldScene->BeginFrame();
      engine.UpdateWindows();
      engine.UpdateInput(0.0f);
      worldScene->Render();
      worldScene->EndFrame();
      Sleep(5);
    }
    return;
  }
  switch (GameState) {
    case kStateMovie:
      if (engine.movieQueue.empty()) {
        GameState = PreviousGameState;
        PreviousGameState = kStateMovie;
        GameStateChanged = true;
        if (engine.console) engine.console->loading = false;
      }
      break;
    case kStateConsole:
      engine.frameSeconds = static_cast<float>(dt) / 1000.0f;
      engine.ResetFrameQueues();
      if (engine.console) engine.console->Draw();
      engine.UpdateInput(0.0f);
      if (engine.console) engine.console->loading = false;
      if (dt < 40) Sleep(40 - dt);
      break;
    case kStateMenu:
      MenuWork(dt);
      break;
    case kStateGame:
      if (Factories().runGameFrame) Factories().runGameFrame(dt);
      break;
    case kStateMapView:
      MapViewWork(dt);
      break;
    default:
      break;
  }
}

void MainLoop::MenuWork(std::uint32_t dt) {
  Engine& engine = *gEngine;
  if (engine.console) engine.console->loading = false;
  engine.mouseMoved = false;
  RenderScene* scene = gStartup.menuScene;
  scene->BeginFrame();
  // The background camera pans slowly: 0.04 radian per second.
  RenderCamera* camera = scene->GetCamera();
  Vector direction = camera->GetViewDirection();
  direction.Rotate(Rotation(0.0f, static_cast<float>(dt) * 0.00004f, 0.0f)).Normalize();
  camera->LookAt(camera->GetPosition() + direction);
  engine.ResetFrameQueues();
  scene->Render();
  engine.UpdateWindows();
  engine.UpdateInput(0.0f);
  engine.DrawWindows(nullptr);
  engine.DrawMouseCursor();
  UpdateScreenFade(static_cast<float>(dt) * 0.001f);
  scene->EndFrame();
  if (mouseIdle_ > 40 && dt < 40) Sleep(40 - dt);
  if (GameState != kStateMenu) EmptyFrame(engine.activeScene);
}

void MainLoop::MapViewWork(std::uint32_t dt) {
  Engine& engine = *gEngine;
  engine.mouseMoved = false;
  if (engine.currentDimension) UpdateFrameTiming(static_cast<float>(dt));
  if (StateView) {
    StateView->DrawContents(static_cast<float>(dt));
  } else {
    GameStateChanged = false;
  }
  engine.UpdateWindows();
  engine.UpdateInput(0.0f);
  engine.DrawWindows(nullptr);
  engine.DrawMouseCursor();
  if (StateView) StateView->EndFrame();
  if (mouseIdle_ > 100 && dt < 20) Sleep(20 - dt);
}

void ShutdownGame() {
  if (!gEngine) return;
  // The process ends with the game: its full-screen window need not leave full screen first.
  plat::win::GetWindow().LeaveToProcessEnd();
  gEngine->ShutdownDevices();
  delete gEngine;
  gEngine = nullptr;
  SetHelperEnginePointer(nullptr);
  gStartup = StartupObjects();
}

void LeaveGame(Engine* engine) {
  if (engine == gEngine) {
    ShutdownGame();
  } else if (engine) {
    engine->ShutdownDevices();
    delete engine;
  }
  CoUninitialize();
  plat::Exit(0, plat::ExitKind::Normal);
}

int GameMain(int passLimit) {
  CoInitialize(nullptr);
  InitGame();
  MainLoop loop;
  for (int pass = 1; loop.RunPass() && pass != passLimit; ++pass) {
  }
  ShutdownGame();
  CoUninitialize();
  return 0;
}
