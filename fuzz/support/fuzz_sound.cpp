/*
 * Opens the loopback device once per process and remembers whether that worked.
 */
#include "fuzz/support/fuzz_sound.h"

#include "fuzz/support/fuzz_files.h"
#include "platform/sound/fmod3.h"
#include "platform/sound/sound.h"
#include "platform/win/options.h"

namespace fuzz {

bool OpenLoopbackSound(int rate) {
  static const bool open = [rate] {
    GameFolder();
    // GameFolder() sets audio to "none", so this must come after it.
    plat::CurrentOptions().audio = "default";
    plat::sound::OpenLoopback(rate);
    return FSOUND_Init(rate, 8, 0) != 0;
  }();
  return open;
}

}  // namespace fuzz
