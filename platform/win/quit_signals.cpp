#include "platform/win/quit_signals.h"

#include <SDL.h>

#include <atomic>
#include <csignal>

namespace plat::win {
namespace {

// Read by the error box's watch thread too.
std::atomic<int> g_quitSignalled{0};
static_assert(std::atomic<int>::is_always_lock_free, "set in a signal handler");
bool g_installed = false;

extern "C" void OnQuitSignal(int) { g_quitSignalled = 1; }

}  // namespace

void CatchQuitSignals() {
  if (g_installed) return;
  g_installed = true;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool QuitSignalled() { return g_quitSignalled != 0; }

}  // namespace plat::win
