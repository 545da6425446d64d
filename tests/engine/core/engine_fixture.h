// A running Engine on the null renderer with a manual clock, recorded message boxes and
// stand-ins for the higher subsystems' objects, for the engine core tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/position.h"
#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "engine/core/frame_timing.h"
#include "engine/core/game_state.h"
#include "engine/core/startup.h"
#include "engine/input/keyb3.h"
#include "engine/ports/cockpit.h"
#include "engine/ports/crafts.h"
#include "engine/ports/factions.h"
#include "engine/ports/factories.h"
#include "engine/ports/missions.h"
#include "engine/ports/objects.h"
#include "engine/ports/presentation.h"
#include "engine/ports/world.h"
#include "engine/sound/music_manager.h"
#include "object/message.h"
#include "object/type_codes.h"
#include "platform/fs/fs.h"
#include "platform/input/device_state.h"
#include "platform/random/random.h"
#include "platform/render/halcyx3d.h"
#include "platform/render/inspect.h"
#include "platform/win/clock.h"
#include "platform/win/messagebox.h"
#include "platform/win/messages.h"
#include "platform/win/options.h"
#include "script/nodes.h"
#include "script/parse_statement.h"
#include "script/script_thread.h"

// A clock that moves only when told and records every sleep.
class RecordingClock : public plat::ManualClock {
 public:
  void SleepMs(std::uint32_t ms) override {
    sleeps.push_back(ms);
    ManualClock::SleepMs(ms);
  }
  std::vector<std::uint32_t> sleeps;
};

// A widget that records what the Engine asks of it.
class TestWidget : public UIWidgetPort {
 public:
  explicit TestWidget(const char* title = "", std::int32_t type = 2000, int* deletions = nullptr)
      : title_(title), deletions_(deletions) {
    typeCode = type;
  }
  ~TestWidget() override {
    if (deletions_) ++*deletions_;
  }

  bool IsVisible() const override { return visible; }
  bool IsDisabled() const override { return disabled; }
  bool IsInteractive() const override { return interactive; }
  bool TakesMouse() const override { return takesMouse; }
  bool IsParentWidget() const override {
    return GetParent() && IsWidgetTypeCode(GetParent()->GetTypeCode());
  }
  bool IsMovable() const override { return movable; }
  bool IsDragging() const override { return dragging; }
  bool IsHovered() const override { return hovered; }
  void SetHovered(bool on) override { hovered = on; }
  std::int32_t GetX() const override { return x; }
  std::int32_t GetY() const override { return y; }
  std::int32_t GetWidth() const override { return width; }
  std::int32_t GetHeight() const override { return height; }
  std::int32_t GetScreenX() override { return x; }
  std::int32_t GetScreenY() override { return y; }
  void SetAlignment(Engine*, std::int32_t, std::int32_t) override {}
  void OnChange() override { Record("change"); }
  void Update(Engine*) override { Record("update"); }
  void Draw(Engine*) override { Record("draw"); }
  void ProcessInput(Engine*) override { Record("input"); }
  bool HitTest(std::int32_t px, std::int32_t py) override {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
  UIWidgetPort* GetParentWidget() override {
    return IsParentWidget() ? static_cast<UIWidgetPort*>(GetParent()) : this;
  }
  void SetVisible(bool on) override { visible = on; }
  void SetDisabled(bool on) override { disabled = on; }
  const char* GetTitleText() const override { return title_.GetText(); }
  const char* GetName() const override { return title_.GetText(); }
  void Resize(std::int32_t, std::int32_t) override {}
  void SetImage(RenderTexture*) override {}
  String* GetWidgetText() override { return nullptr; }
  void SetTextColor(const Color&) override {}
  void SetSoundIds(std::int32_t, std::int32_t) override {}

  void HandleEvent(Message* message) override {
    Record("event " + std::to_string(message->GetCode()));
  }
  void SendMessage(zObject* sender, std::int32_t code, std::int32_t hops, std::int32_t p1,
                   std::int32_t, std::int32_t, std::int32_t) override {
    Record("notice " + std::to_string(code) + " hops " + std::to_string(hops) + " p1 " +
           std::to_string(p1) + (sender && sender->GetTypeCode() == kTypeEngine ? "" : " ?"));
  }

  void Record(const std::string& what) { log.push_back(what); }

  bool visible = true, disabled = false, interactive = true, takesMouse = true;
  bool movable = false, dragging = false, hovered = false;
  std::int32_t x = 0, y = 0, width = 100, height = 100;
  std::vector<std::string> log;

 private:
  String title_;
  int* deletions_;
};

// A button with a value text.
class TestButton : public TestWidget, public ButtonPort {
 public:
  explicit TestButton(const char* title, const char* value)
      : TestWidget(title, 2001), value_(value) {}
  ButtonPort* GetButtonPort() override { return this; }
  void SetStyle(Engine*, const char*) override {}
  void SetMessage(Message*) override {}
  const char* GetValueText() const override { return value_.GetText(); }
  void SetValueText(const char* value) override { value_ = value; }

 private:
  String value_;
};

// A selection with its current value.
class TestSelectWindow : public TestWidget, public SelectWindowPort {
 public:
  explicit TestSelectWindow(const char* name, const char* value)
      : TestWidget(name, 2005), value_(value) {}
  SelectWindowPort* GetSelectWindowPort() override { return this; }
  void SetStyles(Engine*, const char*, const char*) override {}
  void AddOption(const char*, const char*) override {}
  void SetSelectedText(const char* text) override { value_ = text; }
  const char* GetSelectedText() const override { return value_.GetText(); }
  void SetMessage(Message*) override {}
  FontPort* GetFont() const override { return nullptr; }

 private:
  String value_;
};

// A font that records what it prints.
class TestFont : public FontPort {
 public:
  struct Printed {
    int x, y;
    std::string text;
    float transparency;
    int align, highlight;
    Color color;
    float scale;
  };
  int GetHeight() const override { return height; }
  float GetTextWidth(const char* text, float scale) const override {
    return static_cast<float>(std::string(text).size()) * 8.0f * scale;
  }
  void Print(int x, int y, float scale, const Color& color, const char* text, float transparency,
             int align, int highlight) override {
    printed.push_back({x, y, text, transparency, align, highlight, color, scale});
  }
  void SetScene(RenderScene* s) override { scene = s; }

  int height = 16;
  RenderScene* scene = nullptr;
  std::vector<Printed> printed;
};

// A world object, optionally a craft; records what it is asked.
class TestWorldObject : public WorldObjectPort, public CraftPort {
 public:
  explicit TestWorldObject(const char* objectName, bool craft = false) : craft_(craft) {
    name = objectName;
    worldObject = 1;
    typeCode = craft ? kTypeCraft : kTypePlainWorldObject;
  }
  float GetHitpoints() const override { return hitpoints; }
  float GetMaxHitpoints() const override { return maxHitpoints; }
  std::int32_t GetModelCount() const override { return static_cast<std::int32_t>(models.size()); }
  RenderModel* GetRenderModel(std::int32_t i) const override {
    return models[static_cast<std::size_t>(i)];
  }
  float GetRadius() override { return radius; }
  void JoinDimension(DimensionPort* d) override {
    dimension = d;
    log.push_back("join");
  }
  DimensionPort* GetDimension() const override { return dimension; }
  Position GetPosition() const override { return position; }
  void SetPosition(const Position& p) override { position = p; }
  CraftPort* AsCraft() override { return craft_ ? this : nullptr; }

  bool IsPlayerControlled() const override { return playerControlled; }
  void SetPlayerControlled(bool on) override { playerControlled = on; }
  void SetPlayerDockable(bool) override {}
  void ClearModelSwitch() override { log.push_back("model switch cleared"); }
  AIMindPort* GetAIMind() const override { return nullptr; }
  void SetAIMind(AIMindPort*) override {}
  void SetThrottle(float) override {}
  void SetAffiliation(AffiliationPort*) override {}
  void SetTarget(zObject* t, bool battle) override {
    target = t;
    battleStations = battle;
  }
  zObject* GetTarget() override { return target; }
  void SetBattleStations(bool, std::int32_t) override {}
  bool IsAtBattleStations() const override { return false; }

  void HandleEvent(Message* message) override {
    log.push_back("event " + std::to_string(message->GetCode()));
  }

  float hitpoints = 100.0f, maxHitpoints = 100.0f, radius = 1.0f;
  std::vector<RenderModel*> models;
  DimensionPort* dimension = nullptr;
  Position position;
  bool playerControlled = false;
  zObject* target = nullptr;
  bool battleStations = false;
  std::vector<std::string> log;

 private:
  bool craft_;
};

// A world that records its calls (in a log shared with the test) and owns no objects.
class TestDimension : public DimensionPort {
 public:
  TestDimension(const char* dimensionName, std::vector<std::string>* calls, RenderScene* world,
                RenderScene* scene2D)
      : calls_(calls), world_(world), scene2D_(scene2D) {
    name = dimensionName;
    typeCode = kTypeDimension;
  }
  RenderScene* GetWorldScene() const override { return world_; }
  RenderScene* GetScene2D() const override { return scene2D_; }
  StarSystemPort* GetStarSystem() const override { return nullptr; }
  void Activate() override {
    Call("activate");
    if (gEngine) gEngine->currentDimension = this;
  }
  void Update(float dt) override { Call("update " + Seconds(dt)); }
  void UpdateVisuals(float dt) override { Call("visuals " + Seconds(dt)); }
  void CollideObjects(float dt) override { Call("collide " + Seconds(dt)); }
  void LateUpdate(float dt) override { Call("late " + Seconds(dt)); }
  void ReleaseScene() override {
    Call("release scene");
    world_ = scene2D_ = nullptr;
  }
  void AdoptScenes(RenderScene* world, RenderScene* scene2D) override {
    Call("adopt scenes");
    world_ = world;
    scene2D_ = scene2D;
  }
  void SetCameraTarget(zObject* object, int, int) override {
    Call(std::string("camera target ") + (object ? object->GetName() : "none"));
  }
  void SelectCamera(std::int32_t index, std::int32_t value) override {
    Call("camera " + std::to_string(index) + " " + std::to_string(value));
  }
  void RebuildObjectLists() override { Call("rebuild lists"); }
  zObject* GetObjectByHandle(ObjectHandle& handle) override {
    return FindObjectById(handle.id, false);
  }
  zObject* FindObjectById(std::int32_t id, bool) override {
    for (zObject* object : objects) {
      if (object->GetId() == id) return object;
    }
    return nullptr;
  }
  zObject* FindObjectByName(const char* wanted) override {
    for (zObject* object : objects) {
      if (std::string(object->GetName()) == wanted) return object;
    }
    return nullptr;
  }
  void AddScriptThread(const char* script, bool skippable) override {
    Call(std::string("script ") + script + (skippable ? " skippable" : ""));
  }
  // Reports in the console's colour, as the star-system loader does, then runs whileLoading.
  void LoadObjectFile(const char* file) override {
    Call(std::string("load ") + file);
    if (gEngine && gEngine->console) {
      gEngine->console->Print((std::string("Processing file ") + file).c_str());
    }
    if (whileLoading) whileLoading();
  }
  void ProcessConsoleCommand() override { Call("empty"); }
  void HandleEvent(Message* message) override {
    Call("event " + std::to_string(message->GetCode()));
  }

  std::vector<zObject*> objects;
  std::function<void()> whileLoading;  // a load's further work (a slow load's lines)

 private:
  static std::string Seconds(float s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", s);
    return text;
  }
  void Call(const std::string& what) {
    if (calls_) calls_->push_back(std::string(GetName()) + ": " + what);
  }
  std::vector<std::string>* calls_;
  RenderScene* world_;
  RenderScene* scene2D_;
};

// A menu with a compiled script (none for an empty text) whose thread the Engine owns.
class TestMenu : public MenuPort {
 public:
  TestMenu(Engine* engine, const char* script, const char* music = "menu")
      : program_(std::make_unique<ScriptProgram>()), music_(music) {
    if (*script) ParseScript(program_.get(), "menuscript", script);
    thread_ = std::make_unique<ScriptThread>(engine, engine, *script ? program_.get() : nullptr);
  }
  void SetScript(ScriptProgram*) override {}
  ScriptThread* GetScript() override { return thread_.get(); }
  void AddToPanel(UIWidgetPort*, const char*) override {}
  bool ShowPanel(const char*) override { return false; }
  std::int32_t GetCurrentScreen() const override { return -1; }
  void SetMusic(const char* music) override { music_ = music; }
  const char* GetMusic() const override { return music_.GetText(); }

 private:
  std::unique_ptr<ScriptProgram> program_;
  std::unique_ptr<ScriptThread> thread_;
  String music_;
};

// The fixture: an Engine on the null renderer, made current, with its console.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::CurrentOptions() = plat::Options();
    plat::CurrentOptions().headless = true;
    plat::win::SetHeadless(true);
    plat::SetClock(&clock);
    plat::Srand(1);
    plat::win::SetMessageBoxHook(
        [this](const char* caption, const char* text) { boxes.emplace_back(caption, text); });
    plat::win::ClearMessages();
    ResetGameState();
    ResetFrameClock();
    Factories() = EngineFactories();
    engine = new Engine(1024, 768);
    gEngine = engine;
    if (WithVideoMode()) engine->SetVideoMode(false, "test");
  }

  void TearDown() override {
    if (gEngine) {
      gEngine->ShutdownDevices();
      delete gEngine;
    }
    gEngine = nullptr;
    gStartup = StartupObjects();
    Factories() = EngineFactories();
    Keyb3Reset();
    plat::win::ClearMessages();
    plat::win::SetMessageBoxHook({});
    plat::SetClock(nullptr);
    plat::Srand(1);
  }

  virtual bool WithVideoMode() const { return true; }

  // The 2D items of the newest presented frame.
  std::vector<plat::render::Item2D> Presented2D() {
    const plat::render::Frame* frame = plat::render::LastFrame(engine->renderer);
    return frame ? frame->items : std::vector<plat::render::Item2D>();
  }
  // Draws what the callback draws into a frame of the scene and returns its 2D items.
  template <class Draw>
  std::vector<plat::render::Item2D> DrawnItems(RenderScene* scene, Draw draw) {
    scene->BeginFrame();
    draw();
    scene->EndFrame();
    return Presented2D();
  }

  RecordingClock clock;
  std::vector<std::pair<std::string, std::string>> boxes;
  Engine* engine = nullptr;
};
