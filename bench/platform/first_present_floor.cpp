// The floor of the game's cold start with the gl back end: a program that opens an SDL2 window
// with an OpenGL 3.3 core context, clears it and presents once, then ends. Timed from outside
// (tools/startup-time.sh, tools/bench-compare.sh) beside the game's own start.
//   first_present_floor               a 1024 x 768 window
//   first_present_floor --fullscreen  full screen on the desktop's resolution, as the game opens
//                                     by default (SDL then waits up to 100 ms for a window manager
//                                     to confirm it, all of it when there is none)
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  const bool fullscreen = argc == 2 && std::strcmp(argv[1], "--fullscreen") == 0;
  if (argc > 2 || (argc == 2 && !fullscreen)) {
    std::fprintf(stderr, "usage: first_present_floor [--fullscreen]\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Rect place{static_cast<int>(SDL_WINDOWPOS_UNDEFINED),
                 static_cast<int>(SDL_WINDOWPOS_UNDEFINED), 1024, 768};
  if (fullscreen && SDL_GetDisplayBounds(0, &place) != 0) {
    std::fprintf(stderr, "no display bounds: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  const Uint32 flags = SDL_WINDOW_OPENGL | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_Window* window = SDL_CreateWindow("floor", place.x, place.y, place.w, place.h, flags);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "no OpenGL 3.3 context: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  SDL_GL_DeleteContext(context);
  // As the game does, a full-screen window is left to the process end: SDL would take it out of
  // full screen first, with the same wait.
  if (fullscreen) return 0;
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
