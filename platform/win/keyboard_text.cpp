#include "platform/win/keyboard_text.h"

#include <array>
#include <cctype>
#include <string_view>

namespace {

// Set-1 scan codes 0x00..0x58 to virtual keys (US layout, no left/right distinction).
constexpr std::array<UINT, 0x59> kScanToVk = [] {
  std::array<UINT, 0x59> t{};
  t[0x01] = VK_ESCAPE;
  const char digits[] = "1234567890";
  for (int i = 0; i < 10; ++i) t[0x02 + i] = static_cast<UINT>(digits[i]);
  t[0x0C] = VK_OEM_MINUS;
  t[0x0D] = VK_OEM_PLUS;
  t[0x0E] = VK_BACK;
  t[0x0F] = VK_TAB;
  const char row1[] = "QWERTYUIOP";
  for (int i = 0; i < 10; ++i) t[0x10 + i] = static_cast<UINT>(row1[i]);
  t[0x1A] = VK_OEM_4;
  t[0x1B] = VK_OEM_6;
  t[0x1C] = VK_RETURN;
  t[0x1D] = VK_CONTROL;
  const char row2[] = "ASDFGHJKL";
  for (int i = 0; i < 9; ++i) t[0x1E + i] = static_cast<UINT>(row2[i]);
  t[0x27] = VK_OEM_1;
  t[0x28] = VK_OEM_7;
  t[0x29] = VK_OEM_3;
  t[0x2A] = VK_SHIFT;
  t[0x2B] = VK_OEM_5;
  const char row3[] = "ZXCVBNM";
  for (int i = 0; i < 7; ++i) t[0x2C + i] = static_cast<UINT>(row3[i]);
  t[0x33] = VK_OEM_COMMA;
  t[0x34] = VK_OEM_PERIOD;
  t[0x35] = VK_OEM_2;
  t[0x36] = VK_SHIFT;
  t[0x37] = VK_MULTIPLY;
  t[0x38] = VK_MENU;
  t[0x39] = VK_SPACE;
  t[0x3A] = VK_CAPITAL;
  for (int i = 0; i < 10; ++i) t[0x3B + i] = VK_F1 + i;
  t[0x45] = VK_NUMLOCK;
  t[0x46] = VK_SCROLL;
  const int pad[] = {7, 8, 9, -1, 4, 5, 6, -2, 1, 2, 3, 0};
  for (int i = 0; i < 12; ++i) {
    t[0x47 + i] = pad[i] == -1 ? VK_SUBTRACT : pad[i] == -2 ? VK_ADD : VK_NUMPAD0 + pad[i];
  }
  t[0x53] = VK_DECIMAL;
  t[0x56] = VK_OEM_102;
  t[0x57] = VK_F1 + 10;
  t[0x58] = VK_F1 + 11;
  return t;
}();

UINT VkToChar(UINT vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return vk;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return '0' + (vk - VK_NUMPAD0);
  switch (vk) {
    case VK_SPACE:
      return ' ';
    case VK_OEM_1:
      return ';';
    case VK_OEM_PLUS:
      return '=';
    case VK_OEM_COMMA:
      return ',';
    case VK_OEM_MINUS:
      return '-';
    case VK_OEM_PERIOD:
      return '.';
    case VK_OEM_2:
      return '/';
    case VK_OEM_3:
      return '`';
    case VK_OEM_4:
      return '[';
    case VK_OEM_5:
      return '\\';
    case VK_OEM_6:
      return ']';
    case VK_OEM_7:
      return '\'';
    case VK_MULTIPLY:
      return '*';
    case VK_ADD:
      return '+';
    case VK_SUBTRACT:
      return '-';
    case VK_DECIMAL:
      return '.';
    case VK_RETURN:
      return 13;
    case VK_BACK:
      return 8;
    case VK_TAB:
      return 9;
    default:
      return 0;
  }
}

bool IsNumpadKey(UINT vk) {
  return (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) || vk == VK_MULTIPLY || vk == VK_ADD ||
         vk == VK_SUBTRACT || vk == VK_DECIMAL;
}

// The US layout's Shift symbols of the digit and punctuation keys.
char ShiftedSymbol(char c) {
  constexpr std::string_view kPlain = "1234567890-=[]\\;'`,./";
  constexpr std::string_view kShifted = "!@#$%^&*()_+{}|:\"~<>?";
  static_assert(kPlain.size() == kShifted.size());
  const std::size_t at = kPlain.find(c);
  return at == std::string_view::npos ? c : kShifted[at];
}

}  // namespace

std::string plat::win::UsLayoutText(UINT scanCode, bool shift) {
  const UINT vk = MapVirtualKeyA(scanCode, MAPVK_VSC_TO_VK);
  const UINT ch = MapVirtualKeyA(vk, MAPVK_VK_TO_CHAR);
  if (ch < ' ') return "";
  const char c = static_cast<char>(ch);
  if (std::isalpha(static_cast<unsigned char>(c))) {
    return std::string(1, shift ? c : static_cast<char>(std::tolower(c)));
  }
  return std::string(1, shift && !IsNumpadKey(vk) ? ShiftedSymbol(c) : c);
}

UINT MapVirtualKeyA(UINT code, UINT mapType) {
  if (mapType == MAPVK_VSC_TO_VK) return code < kScanToVk.size() ? kScanToVk[code] : 0;
  if (mapType == MAPVK_VK_TO_CHAR) return VkToChar(code);
  return 0;
}
