// The cockpit over a small world: the affiliation sides of the test folder, crafts placed at
// known positions, one of them the player craft, a sound driver that records the interface
// sounds, windows that record the target messages, and scripted keys polled a frame apart.
#pragma once

#include <string>
#include <vector>

#include "cockpit/cockpit_state.h"
#include "cockpit/player_death.h"
#include "cockpit/view_steering.h"
#include "engine/core/game_state.h"
#include "engine/input/keyb3.h"
#include "engine/input/message_line.h"
#include "platform/input/device_state.h"
#include "platform/input/scripted_input.h"
#include "tests/ai/affiliation_fixture.h"
#include "tests/cockpit/ui_sound_recorder.h"
#include "tests/engine/support/forget_window.h"
#include "ui/widgets/ui_widget.h"

// A window that keeps the first parameter of each target message and the codes of the
// message objects it is handed.
class TargetListener : public UIWidget {
 public:
  void SendMessage(zObject*, std::int32_t code, std::int32_t, std::int32_t p1, std::int32_t,
                   std::int32_t, std::int32_t) override {
    if (code == 100303) targetIds.push_back(p1);
  }
  void HandleEvent(Message* message) override { handed.push_back(message->GetCode()); }
  std::vector<std::int32_t> targetIds;
  std::vector<std::int32_t> handed;
};

class CockpitTest : public AffiliationTest {
 protected:
  void SetUp() override {
    AffiliationTest::SetUp();
    ResetCockpitState();
    ResetViewSteering();
    ResetPlayerDeath();
    Keyb3Reset();
    plat::input::Devices().Reset();
    engine->activeSoundDriver = &ui;
    engine->currentDimension = world;
    CurrentDimension = world;
    blue = Side("blue");
    red = Side("red");
    blue->SetEnemy(red);
    red->SetEnemy(blue);
    // The flight: no text field has the keyboard.
    GameState = kStateGame;
  }

  void TearDown() override {
    ForgetWindow(*engine, &listener_);
    engine->activeSoundDriver = nullptr;
    engine->currentDimension = nullptr;
    ResetCockpitState();
    Keyb3Reset();
    plat::input::Devices().Reset();
    GameState = kStateConsole;
    AffiliationTest::TearDown();
  }

  // A craft of the side (none: no affiliation) at x, y, z made the player craft.
  Craft* Player(Affiliation* side, double x = 0, double y = 0, double z = 0,
                const char* config = "crafts.talker") {
    Craft* craft = side ? Member(side, config, x, y, z) : AddCraft(config, x, y, z);
    craft->SetName("player");
    MakePlayer(craft);
    return craft;
  }

  void MakePlayer(Craft* craft) {
    PlayerCraft = craft;
    engine->SetFocus(craft);
    craft->GetHandleInto(PlayerHandle);
  }

  // A window of the current screen that hears the target messages.
  TargetListener* Listen() {
    listener_.targetIds.clear();
    engine->windows.push_back(&listener_);
    return &listener_;
  }

  // One poll of the input devices, as the frame's input pass makes it.
  void Poll() {
    if (!engine->inputStarted) engine->UpdateInput(0.0f);
    engine->UpdateInput(0.0f);
  }
  // The key goes down and is polled; it is released (and polled) by the next Release.
  void Press(int code) {
    Down(code);
    Poll();
  }
  void Down(int code) {
    if (code >= 262) {
      input.Button(code - 262, true);
    } else {
      input.KeyDown(code);
    }
  }
  void Up(int code) {
    if (code >= 262) {
      input.Button(code - 262, false);
    } else {
      input.KeyUp(code);
    }
  }
  void ReleaseAll(std::initializer_list<int> codes) {
    for (int code : codes) Up(code);
    Poll();
  }

  // The radio lines queued so far.
  std::vector<std::string> RadioLines() const {
    std::vector<std::string> lines;
    for (const MessageLine* line : engine->messageLines) lines.emplace_back(line->text.GetText());
    return lines;
  }
  // The centre texts queued so far.
  std::vector<std::string> CentreTexts() const {
    std::vector<std::string> texts;
    for (const ScreenMessage& m : engine->screenMessages) texts.emplace_back(m.text.GetText());
    return texts;
  }

  UiSoundRecorder ui;
  plat::input::ScriptedInput input;
  Affiliation* blue = nullptr;
  Affiliation* red = nullptr;

 private:
  TargetListener listener_;
};
