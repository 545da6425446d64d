// SIGTERM and SIGINT end the game the way closing its window does: the handler only notes the
// signal, and the event hub's next pump posts WM_QUIT, so the main loop ends in order and the
// process exits with code 0.
#pragma once

namespace plat::win {

// Installs the handlers of SIGTERM and SIGINT (once; later calls do nothing) and keeps SDL from
// installing its own.
void CatchQuitSignals();

// Whether a quit signal has arrived. It stays set: a quit message that the loading screen's
// message pass took is posted again at the next pump.
bool QuitSignalled();

}  // namespace plat::win
