// X's headers define many short macros (None, Bool, Status...): this file is compiled on its own,
// never with others in a unity source.
#include "platform/win/x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <chrono>
#include <cstring>

namespace plat::win {
namespace {

bool OnX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "x11") == 0;
}

// The few calls of the X library the box's keyboard needs, taken from the library SDL itself
// loads, so that the game does not link it.
struct XLib {
  decltype(&XOpenDisplay) openDisplay = nullptr;
  decltype(&XCloseDisplay) closeDisplay = nullptr;
  decltype(&XQueryTree) queryTree = nullptr;
  decltype(&XFree) free = nullptr;
  decltype(&XGetTransientForHint) transientFor = nullptr;
  decltype(&XGetWindowAttributes) attributes = nullptr;
  decltype(&XSetInputFocus) setInputFocus = nullptr;
  decltype(&XFlush) flush = nullptr;
  bool loaded = false;
};

template <typename F>
bool Load(void* lib, const char* name, F& f) {
  f = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
  return f != nullptr;
}

const XLib& GetXLib() {
  static const XLib xlib = [] {
    XLib x;
    void* lib = SDL_LoadObject("libX11.so.6");
    if (!lib) return x;
    x.loaded = Load(lib, "XOpenDisplay", x.openDisplay) &&
               Load(lib, "XCloseDisplay", x.closeDisplay) && Load(lib, "XQueryTree", x.queryTree) &&
               Load(lib, "XFree", x.free) && Load(lib, "XGetTransientForHint", x.transientFor) &&
               Load(lib, "XGetWindowAttributes", x.attributes) &&
               Load(lib, "XSetInputFocus", x.setInputFocus) && Load(lib, "XFlush", x.flush);
    return x;
  }();
  return xlib;
}

bool XWindowOf(SDL_Window* window, ::Window& xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  xwindow = info.info.x11.window;
  return true;
}

// A top-level window made for the parent (an error box) that is on the screen: without a window
// manager it stays a child of the root window, where it is looked for.
bool FocusBoxOf(const XLib& x, Display* display, ::Window parent) {
  ::Window root = 0, up = 0, owner = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  if (!x.queryTree(display, DefaultRootWindow(display), &root, &up, &children, &count)) {
    return false;
  }
  bool focused = false;
  for (unsigned i = count; i-- > 0 && !focused;) {
    XWindowAttributes a;
    if (x.transientFor(display, children[i], &owner) && owner == parent &&
        x.attributes(display, children[i], &a) && a.map_state == IsViewable) {
      x.setInputFocus(display, children[i], RevertToParent, CurrentTime);
      x.flush(display);
      focused = true;
    }
  }
  if (children) x.free(children);
  return focused;
}

}  // namespace

void EnableSystemWindowEvents() {
  if (OnX11()) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool ReadSystemWindowSize(const SDL_Event& event, SDL_Window* window, int& width, int& height) {
  if (event.type != SDL_SYSWMEVENT || !event.syswm.msg ||
      event.syswm.msg->subsystem != SDL_SYSWM_X11) {
    return false;
  }
  const XEvent& x = event.syswm.msg->msg.x11.event;
  ::Window xwindow = 0;
  if (x.type != ConfigureNotify || !XWindowOf(window, xwindow) || x.xconfigure.window != xwindow) {
    return false;
  }
  width = x.xconfigure.width;
  height = x.xconfigure.height;
  return true;
}

BoxKeyboardFocus::BoxKeyboardFocus(SDL_Window* parent) {
  ::Window xparent = 0;
  if (!OnX11() || !GetXLib().loaded || !XWindowOf(parent, xparent)) return;
  // A connection of its own: the box has one, and SDL's belongs to the waiting main thread. It is
  // opened and closed here, on the main thread, before and after the box: the X library, not set
  // up for threads, keeps state shared by every connection that opening and closing change.
  display_ = GetXLib().openDisplay(nullptr);
  if (!display_) return;
  thread_ = std::thread([this, xparent] {
    const XLib& x = GetXLib();
    // The box shows within a moment; where a window manager runs it never shows as a child of
    // the root window, and the watch ends with the box.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!stop_ && std::chrono::steady_clock::now() < end && !FocusBoxOf(x, display_, xparent)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
}

void BoxKeyboardFocus::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (display_) GetXLib().closeDisplay(display_);
  display_ = nullptr;
}

}  // namespace plat::win
