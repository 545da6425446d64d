// X's headers define many short macros (None, Bool, Status...): this file is compiled on its own,
// never with others in a unity source.
#include "platform/win/x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>
#include <chrono>
#include <cstring>

#include "platform/win/quit_signals.h"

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
  decltype(&XInternAtom) internAtom = nullptr;
  decltype(&XSendEvent) sendEvent = nullptr;
  decltype(&XFlush) flush = nullptr;
  decltype(&XSetErrorHandler) setErrorHandler = nullptr;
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
               Load(lib, "XSetInputFocus", x.setInputFocus) &&
               Load(lib, "XInternAtom", x.internAtom) && Load(lib, "XSendEvent", x.sendEvent) &&
               Load(lib, "XFlush", x.flush) && Load(lib, "XSetErrorHandler", x.setErrorHandler);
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

// Calls visit(box, underRoot) for each window made for the parent (an error box): a child of
// the root window where no window manager runs, else a child of the frame the window manager put
// it in. Stops when visit answers true; answers whether one did.
template <typename Visit>
bool VisitBoxesOf(const XLib& x, Display* display, ::Window parent, ::Window under, int depth,
                  Visit visit) {
  ::Window root = 0, up = 0, owner = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  if (!x.queryTree(display, under, &root, &up, &children, &count)) return false;
  bool done = false;
  for (unsigned i = count; i-- > 0 && !done;) {
    if (x.transientFor(display, children[i], &owner) && owner == parent) {
      done = visit(children[i], depth == 0);
    } else if (depth == 0) {
      done = VisitBoxesOf(x, display, parent, children[i], 1, visit);
    }
  }
  if (children) x.free(children);
  return done;
}

// A box that is on the screen as a child of the root window takes the keyboard.
bool FocusBoxOf(const XLib& x, Display* display, ::Window parent) {
  return VisitBoxesOf(
      x, display, parent, DefaultRootWindow(display), 0, [&](::Window box, bool underRoot) {
        XWindowAttributes a;
        if (!underRoot || !x.attributes(display, box, &a) || a.map_state != IsViewable) {
          return false;
        }
        x.setInputFocus(display, box, RevertToParent, CurrentTime);
        x.flush(display);
        return true;
      });
}

// Asks every box of the parent to close, as a window manager's close button does; answers whether
// there was one.
bool CloseBoxesOf(const XLib& x, Display* display, ::Window parent) {
  const Atom protocols = x.internAtom(display, "WM_PROTOCOLS", False);
  const Atom close = x.internAtom(display, "WM_DELETE_WINDOW", False);
  bool asked = false;
  VisitBoxesOf(x, display, parent, DefaultRootWindow(display), 0, [&](::Window box, bool) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = box;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(close);
    event.xclient.data.l[1] = CurrentTime;
    x.sendEvent(display, box, False, NoEventMask, &event);
    asked = true;
    return false;
  });
  x.flush(display);
  return asked;
}

// The watch only looks at windows other clients own, and any of them can be gone by the time it
// asks about one it just listed (the box closing, a window manager's frame). The X library's own
// handler would end the game for such an error: on the watch's connection it is ignored, on any
// other it goes to the handler there was before.
std::atomic<Display*> watchDisplay{nullptr};
XErrorHandler handlerBeforeWatch = nullptr;

int IgnoreWatchErrors(Display* display, XErrorEvent* error) {
  if (display == watchDisplay.load()) return 0;
  return handlerBeforeWatch ? handlerBeforeWatch(display, error) : 0;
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

BoxWatch::BoxWatch(SDL_Window* parent) {
  ::Window xparent = 0;
  if (!OnX11() || !GetXLib().loaded || !XWindowOf(parent, xparent)) return;
  // A connection of its own: the box has one, and SDL's belongs to the waiting main thread. It is
  // opened and closed here, on the main thread, before and after the box: the X library, not set
  // up for threads, keeps state shared by every connection that opening and closing change.
  display_ = GetXLib().openDisplay(nullptr);
  if (!display_) return;
  watchDisplay = display_;
  handlerBeforeWatch = GetXLib().setErrorHandler(&IgnoreWatchErrors);
  thread_ = std::thread([this, xparent] {
    const XLib& x = GetXLib();
    // The box shows within a moment; where a window manager runs it never shows as a child of
    // the root window, and the window manager gives it the keyboard.
    const auto focusEnd = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool focused = false;
    bool closing = false;
    while (!stop_) {
      if (QuitSignalled()) {
        // Asked once: a box that has gone must not be named to the X server again.
        if (!closing) closing = CloseBoxesOf(x, display_, xparent);
      } else if (!focused && std::chrono::steady_clock::now() < focusEnd) {
        focused = FocusBoxOf(x, display_, xparent);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
}

void BoxWatch::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (!display_) return;
  const XLib& x = GetXLib();
  // Back to the handler there was, unless someone has set another since.
  const XErrorHandler current = x.setErrorHandler(handlerBeforeWatch);
  if (current != &IgnoreWatchErrors) x.setErrorHandler(current);
  watchDisplay = nullptr;
  x.closeDisplay(display_);
  display_ = nullptr;
}

}  // namespace plat::win
