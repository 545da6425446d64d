#include "platform/win/window.h"

#include <SDL.h>

#include <cstdio>

#include "platform/win/exit.h"
#include "platform/win/messagebox.h"
#include "platform/win/sdl_init.h"

namespace plat::win {
namespace {

void ShowModalBox(const char* caption, const char* text) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, GetWindow().GetSDLWindow());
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
  sdlWindow_ = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                width, height, flags);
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
  if (grabbed_) SDL_SetRelativeMouseMode(SDL_TRUE);
  // Keys type the characters of the player's layout through SDL's text input.
  SDL_StartTextInput();
  SDL_RaiseWindow(sdlWindow_);
  Record(width, height, title, fullscreen);
  return true;
}

bool Window::Reconfigure(int width, int height, const char* title, bool fullscreen) {
  SDL_SetWindowTitle(sdlWindow_, title ? title : "");
  if (fullscreen != fullscreen_ &&
      SDL_SetWindowFullscreen(sdlWindow_, FullscreenFlag(fullscreen)) != 0) {
    std::fprintf(stderr, "window: cannot change to %s: %s\n",
                 fullscreen ? "full screen" : "a window", SDL_GetError());
    return false;
  }
  if (!fullscreen) SDL_SetWindowSize(sdlWindow_, width, height);
  Record(width, height, title, fullscreen);
  return true;
}

void Window::Record(int width, int height, const char* title, bool fullscreen) {
  open_ = true;
  title_ = title ? title : "";
  fullscreen_ = fullscreen;
  width_ = width;
  height_ = height;
  if (sdlWindow_) SDL_GetWindowSize(sdlWindow_, &width_, &height_);
  // A real box only over a real window that is not full screen.
  SetModalBoxPresenter(sdlWindow_ && !fullscreen ? &ShowModalBox : nullptr);
}

void Window::OpenVirtual(int width, int height, const char* title, bool fullscreen) {
  Close();
  Record(width, height, title, fullscreen);
}

void Window::Close() {
  if (sdlWindow_ && grabbed_) SDL_SetRelativeMouseMode(SDL_FALSE);
  if (glContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
  if (sdlWindow_) SDL_DestroyWindow(sdlWindow_);
  glContext_ = nullptr;
  sdlWindow_ = nullptr;
  open_ = false;
  focused_ = true;
  minimized_ = false;
  SetModalBoxPresenter(nullptr);
}

void Window::GetDrawableSize(int& width, int& height) const {
  width = width_;
  height = height_;
  if (glContext_) SDL_GL_GetDrawableSize(sdlWindow_, &width, &height);
}

void Window::GrabMouse(bool grab) {
  grabbed_ = grab;
  // Relative mode is missing under some video drivers; the grab is then only recorded.
  if (sdlWindow_) SDL_SetRelativeMouseMode(grab ? SDL_TRUE : SDL_FALSE);
}

void Window::SetSize(int width, int height) {
  width_ = width;
  height_ = height;
}

}  // namespace plat::win
