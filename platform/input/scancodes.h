// DirectInput scan codes of the US keyboard from SDL's scancodes.
#pragma once

#include <array>
#include <bitset>

namespace plat::input {

// The DirectInput code (1..255, extended keys 128 + code) of an SDL_Scancode; 0 for keys the
// table does not hold.
int ScanCodeFromSDL(int sdlScancode);

// Shift, Ctrl, Alt (AltGr), the GUI keys and Caps Lock: keys read for being held, not for the
// order of their presses.
inline constexpr std::array<int, 9> kModifierKeys{
    29,   // Left Ctrl
    42,   // Left Shift
    54,   // Right Shift
    56,   // Left Alt
    58,   // Caps Lock
    157,  // Right Ctrl
    184,  // Right Alt (AltGr)
    219,  // Left GUI
    220,  // Right GUI
};
bool IsModifierKey(int code);

// Some of the modifier keys, one bit each in the order of kModifierKeys.
using ModifierSet = std::bitset<kModifierKeys.size()>;

}  // namespace plat::input
