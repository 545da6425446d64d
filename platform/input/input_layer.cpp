#include "platform/input/input_layer.h"

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/input/device_state.h"
#include "platform/input/input_device.h"
#include "platform/input/input_script.h"
#include "platform/win/clock.h"
#include "platform/win/event_hub.h"
#include "platform/win/options.h"
#include "platform/win/sdl_init.h"

namespace plat::input {
namespace {

struct Playback {
  InputScript script;
  std::uint32_t startMs = 0;
  bool active = false;
};

Playback& CurrentPlayback() {
  static Playback playback;
  return playback;
}

class HubSink final : public win::InputSink {
 public:
  void OnInputEvent(const SDL_Event& event) override { Devices().OnSDLEvent(event); }
  void OnFocusChange(bool focused) override {
    if (focused) {
      GainFocusOnAllDevices();
    } else {
      LoseFocusOnAllDevices();
    }
  }
  void OnPump() override {
    Playback& playback = CurrentPlayback();
    if (!playback.active) return;
    ScriptedInput input;
    playback.script.PlayUntil(timeGetTime() - playback.startMs, input);
    if (playback.script.Finished()) playback.active = false;
  }
};

HubSink g_sink;
bool g_started = false;

}  // namespace

void Start() {
  if (g_started) return;
  g_started = true;
  win::SetInputSink(&g_sink);
  if (win::StartSDL(SDL_INIT_JOYSTICK)) Devices().OpenAttachedJoysticks();
  const std::string& script = CurrentOptions().inputScript;
  if (!script.empty()) PlayInputScript(script);
}

bool PlayInputScript(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "input script: cannot read %s\n", path.c_str());
    return false;
  }
  std::ostringstream text;
  text << file.rdbuf();
  PlayInputScriptText(text.str(), path);
  return true;
}

void PlayInputScriptText(const std::string& text, const std::string& name) {
  Start();
  Playback& playback = CurrentPlayback();
  playback.script = InputScript();
  playback.script.Parse(text, name);
  // The script's joysticks are there from its start, so the game's look for joysticks finds them.
  if (playback.script.JoysticksNamed() > 0) {
    Devices().ScriptedJoystick(playback.script.JoysticksNamed() - 1);
  }
  playback.startMs = timeGetTime();
  playback.active = true;
}

void StopInputScript() { CurrentPlayback().active = false; }

}  // namespace plat::input
