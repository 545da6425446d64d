// Scan codes, virtual keys and characters of the US keyboard layout.
#pragma once

#include <string>

#include "platform/base/wintypes.h"

inline constexpr UINT MAPVK_VSC_TO_VK = 1;
inline constexpr UINT MAPVK_VK_TO_CHAR = 2;

inline constexpr UINT VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10,
                      VK_CONTROL = 0x11, VK_MENU = 0x12, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B,
                      VK_SPACE = 0x20, VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B,
                      VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F, VK_F1 = 0x70,
                      VK_NUMLOCK = 0x90, VK_SCROLL = 0x91, VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB,
                      VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE,
                      VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC,
                      VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE, VK_OEM_102 = 0xE2;

UINT MapVirtualKeyA(UINT code, UINT mapType);

namespace plat::win {

// The text a key of the US layout types with Shift held or not: letters in lower or upper case,
// the shifted symbols of the digit and punctuation keys, numpad digits and operators as they
// are; empty for keys that type nothing printable (Enter, Backspace, Tab, modifiers, F keys).
// Scripted key presses type this.
std::string UsLayoutText(UINT scanCode, bool shift);

}  // namespace plat::win
