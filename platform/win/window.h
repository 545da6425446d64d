// The game's one window. The gl back end opens it as an SDL window (optionally with an OpenGL
// 3.3 core context); the null back end uses it as a virtual window with no SDL window behind it.
// Focus and minimised state come from the event hub; a virtual window is focused unless a test
// or a script says otherwise.
#pragma once

#include <string>

#include "platform/base/wintypes.h"
#include "platform/win/layout_view.h"

struct SDL_Window;

namespace plat::win {

class Window {
 public:
  // Opens the SDL window, or reconfigures the open one (size, title, full screen). With wantGL
  // the window gets an OpenGL 3.3 core context (depth 24, stencil 8, double buffered), made
  // current. Full screen covers the desktop at its own resolution: the window is also placed and
  // sized over the whole display, so that it covers it where no window manager makes it full
  // screen. A window whose size changes is centred on the display. The size asked for is the
  // layout size (see GetLayoutView). False, with the reason on stderr, when SDL cannot make the
  // window or the context; the window is closed then.
  bool Open(int width, int height, const char* title, bool fullscreen, bool wantGL);
  // Records the mode of a window that has no SDL window (null back end). Always succeeds.
  void OpenVirtual(int width, int height, const char* title, bool fullscreen);
  // Destroys the SDL window and its context; the window becomes virtual and closed.
  void Close();
  // The game is shutting down and the process ends with it: a full-screen SDL window closed from
  // now on is left for the system to take away with the process. Destroying it would first take
  // it out of full screen, and SDL then waits up to 100 ms for a window manager to answer (the
  // whole wait where there is none). The next Open destroys a window left so.
  void LeaveToProcessEnd() { leaveToProcessEnd_ = true; }
  // An SDL window was left so (SDL's video must then not be shut down before the process ends).
  bool LeftToProcessEnd() const { return leftWindow_ != nullptr; }

  bool IsOpen() const { return open_; }
  SDL_Window* GetSDLWindow() const { return sdlWindow_; }  // null when virtual
  void* GetGLContext() const { return glContext_; }        // an SDL_GLContext, or null
  // Opaque and never null, in both back ends.
  HWND GetHandle() const;

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  // The size in pixels of the drawable area (differs from the window size on high-DPI screens).
  void GetDrawableSize(int& width, int& height) const;
  bool IsFullscreen() const { return fullscreen_; }
  // The layout size: the size the window was last opened with.
  int GetLayoutWidth() const { return layoutW_; }
  int GetLayoutHeight() const { return layoutH_; }
  // Where the layout appears in the drawable area (FitLayout of the drawable size).
  LayoutView GetLayoutView() const;
  const std::string& GetTitle() const { return title_; }

  bool HasFocus() const { return focused_; }
  bool IsMinimized() const { return minimized_; }
  // Focused and not minimised: the game runs its frames only then.
  bool IsActive() const { return focused_ && !minimized_; }

  // The exclusive mouse hides the pointer and keeps it in the window; the game draws its own
  // cursor where the pointer is (GetPointerInLayout). A grabbed pointer produces no mouse
  // messages.
  void GrabMouse(bool grab);
  bool IsMouseGrabbed() const { return grabbed_; }

  // Pointer position in window pixels, from the last motion event or the pointer's entry into
  // the window.
  int GetPointerX() const { return pointerX_; }
  int GetPointerY() const { return pointerY_; }
  bool IsPointerKnown() const { return pointerKnown_; }
  // The layout pixel under the pointer (clamped to the layout); false while no position of the
  // pointer over this window is known (virtual windows, drivers without a pointer).
  bool GetPointerInLayout(int& x, int& y) const;
  // The same for a point of the window in window pixels; false without an SDL window.
  bool WindowPointInLayout(int windowX, int windowY, int& x, int& y) const;

  // State updates from the event hub.
  void SetFocused(bool focused) { focused_ = focused; }
  void SetMinimized(bool minimized) { minimized_ = minimized; }
  void SetSize(int width, int height);
  // The size the system says the window has. SDL keeps the size last asked for when a window
  // manager refuses it (the window stays as it was): the picture would then be drawn into the
  // wrong part of the window and the pointer read with the wrong bounds.
  void AdoptSystemSize(int width, int height);
  void SetPointer(int x, int y) { pointerX_ = x, pointerY_ = y, pointerKnown_ = true; }
  // Takes the pointer's position from SDL when it is over the window (on entry and focus).
  void ReadPointer();

 private:
  bool Reconfigure(int width, int height, const char* title, bool fullscreen);
  // Places the windowed window over the whole display it is on (before going full screen).
  void CoverDisplay();
  void Record(int width, int height, const char* title, bool fullscreen);

  SDL_Window* sdlWindow_ = nullptr;
  void* glContext_ = nullptr;
  bool leaveToProcessEnd_ = false;
  SDL_Window* leftWindow_ = nullptr;
  bool open_ = false;
  int width_ = 0;
  int height_ = 0;
  int layoutW_ = 0;
  int layoutH_ = 0;
  bool fullscreen_ = false;
  std::string title_;
  bool focused_ = true;
  bool minimized_ = false;
  bool grabbed_ = false;
  int pointerX_ = 0;
  int pointerY_ = 0;
  bool pointerKnown_ = false;
};

// The one window of the process.
Window& GetWindow();

}  // namespace plat::win
