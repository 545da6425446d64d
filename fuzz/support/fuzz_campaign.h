// The shipped game run in the fuzzing process: a copy of the built game folder as the scratch
// game folder, started once as the executable starts it (null renderer, the clock advancing
// 20 ms a pass, seed 1, no intro) and started again only after an input ended it. Every pass of
// the main loop runs inside RunUntilFatalExit, so a fatal data exit ends the game, not the run.
#pragma once

#include <functional>

namespace fuzz {

// Ends the running game (starting the game first when none runs) and starts the campaign file
// ("campaigns\NAME.ini") as New game does, with the player in "plyr1". False when the player
// does not fly then or the game ended (a fatal exit).
bool StartCampaign(const char* name);
// Runs passes of the main loop, calling afterEach after each; false once the game ended (the
// next StartCampaign starts it again).
bool RunPasses(int passes, const std::function<void()>& afterEach = {});

}  // namespace fuzz
