// An Engine on the null renderer, started in the engine_input test folder, with scripted input
// devices and small recording stand-ins for the HUD widgets, conversations and the world.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data_paths.h"
#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "engine/input/keyb3.h"
#include "engine/ports/factories.h"
#include "engine/ports/missions.h"
#include "engine/ports/objects.h"
#include "engine/ports/presentation.h"
#include "engine/ports/world.h"
#include "object/message.h"
#include "platform/fs/fs.h"
#include "platform/input/device_state.h"
#include "platform/input/scripted_input.h"
#include "platform/random/random.h"
#include "platform/render/halcyx3d.h"
#include "platform/render/inspect.h"
#include "platform/win/messagebox.h"
#include "platform/win/messages.h"
#include "platform/win/options.h"
#include "tests/engine/support/null_dimension.h"
#include "tests/engine/support/recording_widget.h"
#include "tests/support/test_paths.h"

using RecordingWidget = RecordingWidgetOf<UIWidgetPort>;

// The HUD's conversation window: open while it shows a conversation.
class RecordingConversationWindow : public MessageWindowPort {
 public:
  UIWidgetPort* GetSpeakerPicture() const override { return nullptr; }
  ConversationPort* GetOpenConversation() const override { return open; }
  void ShowConversation(ConversationPort* conversation) override { open = conversation; }
  ConversationPort* open = nullptr;
};

class NamedBranch : public ConversationBranchPort {
 public:
  explicit NamedBranch(const char* branchName) { SetName(branchName); }
};

// A conversation that opens in the window when started and records the names of the branches
// it was started at ("" for none).
class RecordingConversation : public ConversationPort {
 public:
  explicit RecordingConversation(RecordingConversationWindow* window) : window_(window) {}
  ConversationBranchPort* GetForcedBranch() const override { return branch; }
  void SetForcedBranch(ConversationBranchPort* b) override { branch = b; }
  ConversationBranchPort* FindBranchByTitle(const char*) override { return nullptr; }
  bool Start(ConversationBranchPort* at) override {
    starts.emplace_back(at ? at->GetName() : "");
    window_->ShowConversation(this);
    return true;
  }
  ConversationBranchPort* branch = nullptr;
  std::vector<std::string> starts;

 private:
  RecordingConversationWindow* window_;
};

class SpeakerInfo : public ObjectInfoPort {
 public:
  SpeakerInfo(const char* name, const Color& color, RenderTexture* icon)
      : name_(name), color_(color), icon_(icon) {}
  const String& GetName() const override { return name_; }
  const Color& GetColor() const override { return color_; }
  RenderTexture* GetIcon() const override { return icon_; }

 private:
  String name_;
  Color color_;
  RenderTexture* icon_;
};

// A world that does nothing: the sound tick only asks whether there is one.
class QuietDimension : public NullDimension {};

// The fixture: an Engine with its console, its input library not started yet.
class EngineInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedDirectory_ = plat::fs::CurrentDirectory();
    savedOptions_ = plat::CurrentOptions();
    plat::CurrentOptions().renderer = "null";
    plat::CurrentOptions().headless = true;
    plat::CurrentOptions().audio = "none";
    ASSERT_TRUE(plat::fs::SetCurrentDirectory(testpaths::TestData() + "/engine_input"));
    plat::win::SetMessageBoxHook([this](const char* caption, const char* text) {
      boxes.push_back(std::string(caption) + ": " + text);
    });
    plat::Srand(1);
    Keyb3Reset();
    plat::input::Devices().Reset();
    engine = std::make_unique<Engine>(1024, 768);
    gEngine = engine.get();
    engine->SetVideoMode(false, "test");
    engine->console->liveRedraw = false;
    engine->console->loading = false;
    scene = engine->renderer->CreateScene();
    engine->activeScene = scene;
  }

  void TearDown() override {
    engine->currentDimension = nullptr;
    engine->conversationWindow = nullptr;
    engine->activeSoundDriver = nullptr;
    engine->ShutdownDevices();
    engine.reset();
    gEngine = nullptr;
    Factories() = EngineFactories{};
    Keyb3Reset();
    plat::input::Devices().Reset();
    plat::win::ClearMessages();
    plat::win::SetMessageBoxHook(nullptr);
    plat::CurrentOptions() = savedOptions_;
    plat::fs::SetCurrentDirectory(savedDirectory_);
    SetBaseDataDirectory("");
    plat::Srand(1);
  }

  // The first update starts the input library; the frames after it read the devices.
  void StartInput() {
    engine->UpdateInput(0.0f);
    ASSERT_TRUE(engine->inputStarted);
  }

  // The 2D items and 3D sprites that one frame of the scene shows.
  template <class Draw>
  const plat::render::Frame& DrawFrame(Draw draw) {
    scene->BeginFrame();
    draw();
    scene->Render();
    scene->EndFrame();
    return *plat::render::LastFrame(engine->renderer);
  }

  std::unique_ptr<Engine> engine;
  RenderScene* scene = nullptr;
  plat::input::ScriptedInput input;
  std::vector<std::string> boxes;

 private:
  std::string savedDirectory_;
  plat::Options savedOptions_;
};
