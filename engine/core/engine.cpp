// The Engine's construction and destruction, its named table, the movie queue and the small
// per-frame services.
#include "engine/core/engine.h"

#include <cstdio>
#include <unordered_set>
#include <utility>

#include "core/engine_hooks.h"
#include "core/labelled_blocks.h"
#include "core/named_hash_table.h"
#include "engine/console/console.h"
#include "engine/input/keyb3.h"
#include "engine/ports/factions.h"
#include "engine/ports/factories.h"
#include "engine/ports/missions.h"
#include "engine/ports/presentation.h"
#include "engine/ports/world.h"
#include "engine/sound/music_manager.h"
#include "engine/sound/sound_driver.h"
#include "platform/render/halcyx3d.h"
#include "script/deferred_release.h"
#include "script/script_holder.h"
#include "script/script_hooks.h"
#include "script/script_thread.h"

Engine* gEngine = nullptr;

Engine::Engine(std::int32_t width, std::int32_t height)
    : screenWidth(width),
      screenHeight(height),
      screenWidthF(static_cast<float>(width)),
      screenHeightF(static_cast<float>(height)),
      layoutWidth(width),
      layoutHeight(height) {
  for (int code = 0; code < kKeyCount; ++code) {
    char text[32];
    std::snprintf(text, sizeof text, "Keycode %d", code);
    keyNames[code] = text;
  }
  // The base data directory and the tokenizer before any file is read; menus built from
  // parsed script objects reach the Engine through the core layer's loader hook.
  InitCoreForEngine();
  SetMenuLoader([](Engine* engine, zObject* object) { engine->SetTarget(object); });
  // Scripts read the player's craft through the Engine they run for ("PLAYER_OBJECT").
  GetScriptHooks().playerCraft = [](zObject* engine) -> zObject* {
    return engine && engine->GetTypeCode() == kTypeCode ? static_cast<Engine*>(engine)->playerCraft
                                                        : nullptr;
  };

  soundSystem = new SoundDriver(nullptr);
  musicManager = new MusicManager(soundSystem);

  namedTable = new NamedHashTable<zObject>(128, false);
  labelledBlockCache = new LabelledBlockCache();
  styleTable = new NamedHashTable<zObject>(8, false);

  renderer = Create_Halcyx3D_Interface(1);
  renderer->SetResourceDirectory("gfx", 1);

  drawQueue.resize(kDrawQueueSize);
  for (DrawQueueEntry& entry : drawQueue) {
    entry.material = renderer->CreateMaterial("");
    entry.material->SetColor(Color(1.0f, 1.0f, 1.0f));
    entry.material->SetTransparency(0.0f);
  }
  reflectionMaterials.reserve(kReflectionSlots);

  flatMaterial = renderer->CreateMaterial("scrblend");
  flatMaterial->SetAlphaBlendMode(1);
  flatMaterial->SetTransparency(1.0f);
  flatMaterial->SetColor(Color(0.0f, 0.0f, 0.0f));
  flashMaterial = renderer->CreateMaterial("scrblend");
  flashMaterial->SetAlphaBlendMode(3);
  flashMaterial->SetColor(Color(0.0f, 0.0f, 0.0f));

  typeCode = kTypeCode;
}

Engine::~Engine() {
  // The windows of every screen go with the Engine, each once (the current set is also the
  // current screen's record). The objects of the named table stay with their owners.
  std::unordered_set<UIWidgetPort*> deleted;
  auto deleteWindows = [&deleted](const std::vector<UIWidgetPort*>& list) {
    for (UIWidgetPort* window : list) {
      if (window && deleted.insert(window).second) delete window;
    }
  };
  const std::vector<UIWidgetPort*> current = windows;
  windows.clear();
  deleteWindows(current);
  // Each window taken off its list first: a window that goes leaves the lists (ForgetWidget).
  for (const auto& screen : screens) deleteWindows(std::exchange(screen->windows, {}));
  screens.clear();

  DestroyObjectives();
  ReleaseObjectsAfterScriptRuns();
  for (ScriptThread* thread : runningScripts) {
    if (thread && thread->GetOwner() == this) delete thread;
  }
  runningScripts.clear();
  delete galaxy;
  delete worldSimulation;
  // After the world simulation: its units let go of the conversations they hold.
  conversationQueue.clear();
  for (ConversationPort* conversation : conversations) delete conversation;
  conversations.clear();
  delete console;
  delete musicManager;
  if (activeSoundDriver != soundSystem) delete activeSoundDriver;
  delete soundSystem;
  delete fontTable;
  delete styleTable;
  delete labelledBlockCache;
  delete namedTable;
  // The subsystems the video-mode set-up handed this Engine to forget it with it.
  if (Factories().setGlobalEngine) Factories().setGlobalEngine(nullptr);
  if (Factories().worldSimSetEngine) Factories().worldSimSetEngine(nullptr);
  if (gEngine == this) gEngine = nullptr;
}

void Engine::ShutdownDevices() {
  Keyb3Shutdown();
  if (renderer) {
    renderedIcons.clear();
    renderer->Release(1);
    renderer = nullptr;
  }
}

std::int32_t Engine::GetReflectionMaterialCount() const {
  return static_cast<std::int32_t>(reflectionMaterials.size());
}

void Engine::AddNamedEntry(zObject* object, const char* name) {
  if (!object) return;
  if (!name || !*name) name = object->GetName();
  namedTable->Add(object, name);
}

zObject* Engine::FindNamedEntry(const char* name) {
  return namedTable->FindByName(name ? name : "");
}

void Engine::RemoveNamedEntry(zObject* object) { namedTable->RemoveValue(object); }

NamedList<NamedList<String>>* Engine::LoadLabelledBlocks(const char* dottedName) {
  return labelledBlockCache->Load(dottedName);
}

ScriptProgram* Engine::LoadScriptObject(const char* name, const char* text) {
  return LoadScriptObjectIn(*this, name, text);
}

FontPort* Engine::GetFont(const char* name) {
  return fontTable ? fontTable->FindByName(name ? name : "") : nullptr;
}

void Engine::QueueMovie(const char* fileName) { movieQueue.emplace_back(fileName); }

String Engine::PopQueuedMovie() {
  if (movieQueue.empty()) return String("");
  String first = std::move(movieQueue.front());
  movieQueue.erase(movieQueue.begin());
  return first;
}

void Engine::SelectCursor(std::int32_t index) {
  if (cursors.empty() || index >= static_cast<std::int32_t>(cursors.size())) return;
  currentCursor = index < 0 ? nullptr : cursors[static_cast<std::size_t>(index)].get();
}

void Engine::ResetFrameQueues() {
  drawQueueCounter = 0;
  labelCount = 0;
  flightLabels.Clear();
  for (DrawQueueEntry& entry : drawQueue) entry.inUse = false;
  if (flatOverlayActive) {
    flatMaterial->SetColor(Color(0.0f, 0.0f, 0.0f));
    flatMaterial->SetTransparency(1.0f);
    flatOverlayActive = false;
  }
  if (screenFlashActive) {
    flashMaterial->SetColor(Color(0.0f, 0.0f, 0.0f));
    screenFlashActive = false;
  }
}

void Engine::Destroy() { ResetFrameQueues(); }

bool Engine::PeekAndDispatchMessage() {
  MSG message{};
  if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return false;
  windowMessage = message;
  if (message.message == WM_QUIT) quitRequested = true;
  TranslateMessage(&windowMessage);
  DispatchMessageA(&windowMessage);
  return true;
}
