// Sound for the targets that play what they read: a loopback device opened through FSOUND, as
// the game's sound driver opens it, mixed only when a target renders it.
#pragma once

namespace fuzz {

// Opens the device once per process, mixing at rate Hz (the first call's rate holds); false
// when it cannot be opened.
bool OpenLoopbackSound(int rate);

}  // namespace fuzz
