// What the window needs of the X window system beneath SDL, where SDL's own view falls short:
// the size a window manager really gave the window, and the keyboard for an error box where no
// window manager hands it over. Everything here does nothing under other video drivers.
#pragma once

#include <atomic>
#include <thread>

union SDL_Event;
struct SDL_Window;

struct _XDisplay;  // the X library's connection (its Display)

namespace plat::win {

// Asks SDL for the system's own window events (SDL_SYSWMEVENT), which carry the X events.
void EnableSystemWindowEvents();

// True when the event is X's configure notice for the given window, with the size it names.
// A window manager that refuses a size the game asked for answers with such a notice of the
// size it kept, which SDL does not pass on when that size is the one the window had before.
bool ReadSystemWindowSize(const SDL_Event& event, SDL_Window* window, int& width, int& height);

// While an error box is shown over the window: gives the box the keyboard once it appears as a
// window of its own on the screen (where no window manager runs, nothing else would, and Return
// would go to the game's window instead), and closes it when a quit signal arrives
// (quit_signals.h), so that the game ends in order instead of waiting for a player. Ends when
// Stop is called.
class BoxWatch {
 public:
  explicit BoxWatch(SDL_Window* parent);
  ~BoxWatch() { Stop(); }
  BoxWatch(const BoxWatch&) = delete;
  BoxWatch& operator=(const BoxWatch&) = delete;
  void Stop();

 private:
  std::atomic<bool> stop_{false};
  ::_XDisplay* display_ = nullptr;  // the watch's own connection to the X server
  std::thread thread_;
};

}  // namespace plat::win
