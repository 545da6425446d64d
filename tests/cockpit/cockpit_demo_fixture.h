// The cockpit on the bundled game's crafts in a small world: a fresh cockpit state, the
// dispatcher installed as the Engine's action callback, scripted input devices, a sound driver
// that records what the cockpit plays, and a player fighter set by request -2.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cockpit/cockpit_keys.h"
#include "cockpit/cockpit_state.h"
#include "cockpit/player_action.h"
#include "engine/core/frame_timing.h"
#include "engine/core/game_state.h"
#include "engine/input/keyb3.h"
#include "engine/input/message_line.h"
#include "platform/input/device_state.h"
#include "platform/input/scripted_input.h"
#include "tests/cockpit/ui_sound_recorder.h"
#include "tests/craft/demo_fixture.h"

class CockpitDemoTest : public CraftDemoTest {
 protected:
  void SetUp() override {
    CraftDemoTest::SetUp();
    ResetCockpitState();
    Keyb3Reset();
    plat::input::Devices().Reset();
    ASSERT_EQ(Keyb3Init(engine->renderer->GetWindowHandle(), KEYB3_KEYBOARD | KEYB3_MOUSE), 1);
    engine->activeSoundDriver = &sounds;
    engine->currentDimension = world;
    StartCockpit(world);
    engine->actionCallback = PerformPlayerAction;
    engine->frameSeconds = 0.02f;
  }

  void TearDown() override {
    engine->actionCallback = nullptr;
    engine->SetFocus(nullptr);
    engine->currentDimension = nullptr;
    ResetCockpitState();
    ResetGameState();
    ResetFrameClock();
    Keyb3Reset();
    plat::input::Devices().Reset();
    CraftDemoTest::TearDown();
  }

  // A fighter of the bundled game at x, made the player craft by request -2.
  Craft* AddPlayer(double x = 0) {
    Craft* craft = Place("plyr2", "crafts.fighter", x);
    PerformPlayerAction(-2, craft->GetId(), 0);
    return craft;
  }

  // Holds or releases left Ctrl as the input library reads it.
  void HoldCtrl(bool down) {
    if (down) {
      input.KeyDown(cockpit_key::kLeftCtrl);
    } else {
      input.KeyUp(cockpit_key::kLeftCtrl);
    }
    Keyb3Poll();
  }

  // The radio lines queued so far.
  std::vector<std::string> RadioTexts() const {
    std::vector<std::string> texts;
    for (const MessageLine* line : engine->messageLines) texts.emplace_back(line->text.GetText());
    return texts;
  }

  plat::input::ScriptedInput input;
  UiSoundRecorder sounds;
};
