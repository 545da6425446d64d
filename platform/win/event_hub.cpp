#include "platform/win/event_hub.h"

#include <SDL.h>

#include "platform/win/messages.h"
#include "platform/win/quit_signals.h"
#include "platform/win/sdl_init.h"
#include "platform/win/window.h"
#include "platform/win/x11_window.h"

namespace plat::win {
namespace {

InputSink* g_sink = nullptr;
void (*g_serviceHook)() = nullptr;

bool IsInputEvent(Uint32 type) {
  switch (type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_JOYAXISMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
      return true;
    default:
      return false;
  }
}

void OnWindowEvent(const SDL_WindowEvent& e) {
  Window& window = GetWindow();
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      window.ReadPointer();
      SetFocus(true);
      break;
    case SDL_WINDOWEVENT_ENTER:
      window.ReadPointer();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      SetFocus(false);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      window.SetMinimized(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      window.SetMinimized(false);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      window.SetSize(e.data1, e.data2);
      PostWindowMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(e.data1, e.data2));
      break;
    case SDL_WINDOWEVENT_CLOSE:
      PostWindowMessage(WM_QUIT, 0, 0);
      break;
    default:
      break;
  }
}

}  // namespace

void SetInputSink(InputSink* sink) { g_sink = sink; }

void SetPumpServiceHook(void (*hook)()) { g_serviceHook = hook; }

void SetFocus(bool focused) {
  Window& window = GetWindow();
  if (window.HasFocus() == focused) return;
  window.SetFocused(focused);
  if (!focused && window.IsMouseGrabbed()) window.GrabMouse(false);
  PostWindowMessage(WM_ACTIVATEAPP, focused ? 1 : 0, 0);
  if (g_sink) g_sink->OnFocusChange(focused);
}

void PumpEvents() {
  // A quit signal ends the game as a window close does, also where SDL cannot start.
  if (QuitSignalled()) PostWindowMessage(WM_QUIT, 0, 0);
  if (StartSDL(SDL_INIT_EVENTS)) {
    bool moved = false;
    int systemW = 0, systemH = 0;
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      if (e.type == SDL_QUIT) {
        PostWindowMessage(WM_QUIT, 0, 0);
      } else if (e.type == SDL_WINDOWEVENT) {
        OnWindowEvent(e.window);
      } else if (e.type == SDL_SYSWMEVENT) {
        // Only the last size of a batch counts: the earlier ones are on their way out.
        ReadSystemWindowSize(e, GetWindow().GetSDLWindow(), systemW, systemH);
      } else if (IsInputEvent(e.type)) {
        if (e.type == SDL_MOUSEMOTION) {
          GetWindow().SetPointer(e.motion.x, e.motion.y);
          moved = moved || !GetWindow().IsMouseGrabbed();
        } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
          // A button's event says where the pointer is too.
          GetWindow().SetPointer(e.button.x, e.button.y);
        }
        if (g_sink) g_sink->OnInputEvent(e);
      }
    }
    if (systemW > 0) GetWindow().AdoptSystemSize(systemW, systemH);
    if (moved) {
      const Window& window = GetWindow();
      PostWindowMessage(WM_MOUSEMOVE, 0, MAKELPARAM(window.GetPointerX(), window.GetPointerY()));
    }
  }
  if (g_sink) g_sink->OnPump();
  if (g_serviceHook) g_serviceHook();
}

}  // namespace plat::win
