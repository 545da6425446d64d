// DirectInput scan codes of the US keyboard from SDL's scancodes.
#pragma once

namespace plat::input {

// The DirectInput code (1..255, extended keys 128 + code) of an SDL_Scancode; 0 for keys the
// table does not hold.
int ScanCodeFromSDL(int sdlScancode);

// Shift, Ctrl, Alt (AltGr), the GUI keys and Caps Lock: keys read for being held, not for the
// order of their presses.
bool IsModifierKey(int code);

}  // namespace plat::input
