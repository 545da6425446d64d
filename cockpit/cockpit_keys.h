// The input-library codes of the modifier keys the cockpit tests with its fixed keys
// (engine/input/fixed_keys.h), of the mouse buttons the maps drag with, and the modifier tests.
#pragma once

namespace cockpit_key {

inline constexpr int kLeftCtrl = 29, kRightCtrl = 157, kLeftAlt = 56;
inline constexpr int kLeftMouse = 262, kRightMouse = 263;

}  // namespace cockpit_key

// Either Ctrl key held.
bool CtrlHeld();
// The left Alt key held (the right one is not tested).
bool AltHeld();
