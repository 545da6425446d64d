#include "platform/win/window.h"

#include <SDL.h>

#include <cstdio>

#include "platform/win/exit.h"
#include "platform/win/messagebox.h"
#include "platform/win/quit_signals.h"
#include "platform/win/sdl_init.h"
#include "platform/win/x11_window.h"

namespace plat::win {
namespace {

void ShowModalBox(const char* caption, const char* text) {
  // The game is ending on a quit signal: no box waits for a player (its text is on standard
  // error).
  if (QuitSignalled()) return;
  SDL_Window* window = GetWindow().GetSDLWindow();
  {
    BoxWatch watch(window);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, window);
  }
  // The keyboard comes back to the game's window: where no window manager runs, the closed box
  // leaves it to the root window, and the keys typed next would reach the game without their
  // text.
  SDL_SetWindowInputFocus(window);
}

Uint32 FullscreenFlag(bool fullscreen) { return fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0; }

void SetGLAttributes() {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

}  // namespace

Window& GetWindow() {
  static Window window;
  return window;
}

HWND Window::GetHandle() const { return reinterpret_cast<HWND>(const_cast<Window*>(this)); }

bool Window::Open(int width, int height, const char* title, bool fullscreen, bool wantGL) {
  if (width <= 0 || height <= 0) {
    std::fprintf(stderr, "window: invalid size %dx%d\n", width, height);
    return false;
  }
  leaveToProcessEnd_ = false;
  if (sdlWindow_ && (glContext_ != nullptr) == wantGL) {
    return Reconfigure(width, height, title, fullscreen);
  }
  Close();
  if (!StartSDL(SDL_INIT_VIDEO)) return false;
  static bool closeAtExit = false;
  if (!closeAtExit) {
    closeAtExit = true;
    AtExit([] { GetWindow().Close(); });
  }

  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | FullscreenFlag(fullscreen);
  if (wantGL) {
    // Loaded once for the process, so that recreating the window does not reload the driver.
    static bool glLoaded = false;
    if (!glLoaded && SDL_GL_LoadLibrary(nullptr) != 0) {
      std::fprintf(stderr, "window: cannot load OpenGL: %s\n", SDL_GetError());
      return false;
    }
    glLoaded = true;
    SetGLAttributes();
    flags |= SDL_WINDOW_OPENGL;
  }
  // Full screen starts over the whole display: without a window manager, the window keeps the
  // place and size it is made with.
  SDL_Rect place{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                 width, height};
  if (fullscreen && SDL_GetDisplayBounds(0, &place) != 0) {
    place = {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
             width, height};
  }
  sdlWindow_ = SDL_CreateWindow(title ? title : "", place.x, place.y, place.w, place.h, flags);
  if (!sdlWindow_) {
    std::fprintf(stderr, "window: cannot open a %dx%d window: %s\n", width, height, SDL_GetError());
    return false;
  }
  if (wantGL) {
    glContext_ = SDL_GL_CreateContext(sdlWindow_);
    if (!glContext_) {
      std::fprintf(stderr, "window: cannot create an OpenGL 3.3 core context: %s\n",
                   SDL_GetError());
      Close();
      return false;
    }
  }
  open_ = true;
  // A new window is taken to be in front until SDL reports otherwise (some video drivers,
  // such as the offscreen one, never report focus at all).
  focused_ = true;
  minimized_ = (SDL_GetWindowFlags(sdlWindow_) & SDL_WINDOW_MINIMIZED) != 0;
  pointerKnown_ = false;
  if (grabbed_) GrabMouse(true);
  // Keys type the characters of the player's layout through SDL's text input.
  SDL_StartTextInput();
  EnableSystemWindowEvents();
  SDL_RaiseWindow(sdlWindow_);
  Record(width, height, title, fullscreen);
  return true;
}

bool Window::Reconfigure(int width, int height, const char* title, bool fullscreen) {
  SDL_SetWindowTitle(sdlWindow_, title ? title : "");
  if (fullscreen != fullscreen_) {
    if (fullscreen) CoverDisplay();
    if (SDL_SetWindowFullscreen(sdlWindow_, FullscreenFlag(fullscreen)) != 0) {
      std::fprintf(stderr, "window: cannot change to %s: %s\n",
                   fullscreen ? "full screen" : "a window", SDL_GetError());
      return false;
    }
  }
  int currentW = 0, currentH = 0;
  SDL_GetWindowSize(sdlWindow_, &currentW, &currentH);
  if (!fullscreen && (currentW != width || currentH != height)) {
    SDL_SetWindowSize(sdlWindow_, width, height);
    SDL_SetWindowPosition(sdlWindow_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  Record(width, height, title, fullscreen);
  return true;
}

void Window::CoverDisplay() {
  const int display = SDL_GetWindowDisplayIndex(sdlWindow_);
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) return;
  SDL_SetWindowPosition(sdlWindow_, bounds.x, bounds.y);
  SDL_SetWindowSize(sdlWindow_, bounds.w, bounds.h);
}

void Window::Record(int width, int height, const char* title, bool fullscreen) {
  open_ = true;
  title_ = title ? title : "";
  fullscreen_ = fullscreen;
  layoutW_ = width;
  layoutH_ = height;
  width_ = width;
  height_ = height;
  if (sdlWindow_) SDL_GetWindowSize(sdlWindow_, &width_, &height_);
  // A real box over a real window, in full screen too.
  SetModalBoxPresenter(sdlWindow_ ? &ShowModalBox : nullptr);
}

void Window::OpenVirtual(int width, int height, const char* title, bool fullscreen) {
  Close();
  Record(width, height, title, fullscreen);
}

void Window::Close() {
  if (sdlWindow_ && grabbed_) SDL_ShowCursor(SDL_ENABLE);
  if (glContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
  if (sdlWindow_ && leaveToProcessEnd_ && fullscreen_) {
    leftWindow_ = sdlWindow_;
  } else if (sdlWindow_) {
    SDL_DestroyWindow(sdlWindow_);
  }
  if (leftWindow_ && !leaveToProcessEnd_) {
    SDL_DestroyWindow(leftWindow_);
    leftWindow_ = nullptr;
  }
  glContext_ = nullptr;
  sdlWindow_ = nullptr;
  open_ = false;
  focused_ = true;
  minimized_ = false;
  pointerKnown_ = false;
  SetModalBoxPresenter(nullptr);
}

void Window::GetDrawableSize(int& width, int& height) const {
  width = width_;
  height = height_;
  if (glContext_) SDL_GL_GetDrawableSize(sdlWindow_, &width, &height);
}

LayoutView Window::GetLayoutView() const {
  int dw = 0, dh = 0;
  GetDrawableSize(dw, dh);
  return FitLayout(dw, dh, layoutW_, layoutH_);
}

bool Window::GetPointerInLayout(int& x, int& y) const {
  return pointerKnown_ && WindowPointInLayout(pointerX_, pointerY_, x, y);
}

bool Window::WindowPointInLayout(int windowX, int windowY, int& x, int& y) const {
  if (!sdlWindow_ || width_ <= 0 || height_ <= 0) return false;
  int dw = 0, dh = 0;
  GetDrawableSize(dw, dh);
  // Window coordinates to drawable pixels (they differ on high-DPI screens).
  const int px = static_cast<int>(static_cast<long long>(windowX) * dw / width_);
  const int py = static_cast<int>(static_cast<long long>(windowY) * dh / height_);
  DrawableToLayout(FitLayout(dw, dh, layoutW_, layoutH_), layoutW_, layoutH_, px, py, x, y);
  return true;
}

void Window::ReadPointer() {
  if (!sdlWindow_ || SDL_GetMouseFocus() != sdlWindow_) return;
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  SetPointer(x, y);
}

void Window::GrabMouse(bool grab) {
  grabbed_ = grab;
  // The pointer keeps moving as the player moves it (no relative mode): the game's cursor
  // follows its position, so it is hidden over the window.
  if (sdlWindow_) SDL_ShowCursor(grab ? SDL_DISABLE : SDL_ENABLE);
}

void Window::AdoptSystemSize(int width, int height) {
  if (!sdlWindow_ || fullscreen_ || width <= 0 || height <= 0) return;
  int sdlW = 0, sdlH = 0;
  SDL_GetWindowSize(sdlWindow_, &sdlW, &sdlH);
  // Telling SDL the size the window has brings its view (drawable size, pointer bounds) in line
  // and reports the change as any resize.
  if (sdlW != width || sdlH != height) SDL_SetWindowSize(sdlWindow_, width, height);
}

void Window::SetSize(int width, int height) {
  width_ = width;
  height_ = height;
}

}  // namespace plat::win
