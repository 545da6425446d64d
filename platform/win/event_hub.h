// The one reader of SDL's event queue. Each pump takes every pending SDL event once: window
// events become messages and window state, keyboard, mouse and joystick events go to the input
// layer, and the registered per-pump service (the sound streams) runs.
#pragma once

union SDL_Event;

namespace plat::win {

// The input layer's side of the hub (the hub cannot depend on the layer above it).
class InputSink {
 public:
  virtual ~InputSink() = default;
  // Keyboard (text input included), mouse and joystick events (device added and removed
  // included).
  virtual void OnInputEvent(const SDL_Event& event) = 0;
  virtual void OnFocusChange(bool focused) = 0;
  // Once per pump, after the SDL events (scripted input plays here).
  virtual void OnPump() = 0;
};

// Registers the input layer (not owned); null removes it.
void SetInputSink(InputSink* sink);
// Registers work done at the end of every pump (the sound streams); null removes it.
void SetPumpServiceHook(void (*hook)());

// Reads all pending SDL events once. Posts WM_QUIT on quit, window close or a quit signal
// (quit_signals.h), WM_ACTIVATEAPP on focus changes, WM_SIZE on resizes and at most one
// WM_MOUSEMOVE (only while the pointer is not grabbed).
void PumpEvents();

// Gives or takes the window's focus, as SDL does (scripted input and tests use it): posts
// WM_ACTIVATEAPP, releases a grabbed pointer on loss and tells the input layer. No change, no
// message.
void SetFocus(bool focused);

}  // namespace plat::win
