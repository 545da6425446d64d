#include "platform/win/sdl_init.h"

#include <SDL.h>

#include <cstdio>

#include "platform/win/exit.h"
#include "platform/win/window.h"

namespace plat::win {

bool StartSDL(std::uint32_t subsystems) {
  static bool shutdownRegistered = false;
  static std::uint32_t failed = 0;
  if (SDL_WasInit(subsystems) == subsystems) return true;
  if (subsystems & failed) return false;
  if (SDL_InitSubSystem(subsystems) != 0) {
    failed |= subsystems;
    std::fprintf(stderr, "SDL could not start: %s\n", SDL_GetError());
    return false;
  }
  if (!shutdownRegistered) {
    shutdownRegistered = true;
    // A window left to the process end stays: SDL_Quit would take it out of full screen first.
    AtExit([] {
      if (!GetWindow().LeftToProcessEnd()) SDL_Quit();
    });
  }
  return true;
}

}  // namespace plat::win
