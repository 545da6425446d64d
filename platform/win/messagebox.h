// Error boxes: always printed to standard error; shown as a real box over the window when one
// is open, unless dialogs are off; tests record them through a hook.
#pragma once

#include <functional>

#include "platform/base/wintypes.h"

inline constexpr UINT MB_OK = 0x0u;
inline constexpr UINT MB_ICONERROR = 0x10u;
inline constexpr int IDOK = 1;

int MessageBoxA(HWND hwnd, const char* text, const char* caption, UINT type);

namespace plat::win {

using MessageBoxHook = std::function<void(const char* caption, const char* text)>;
// Installs a hook that receives every box instead of a dialog; an empty hook removes it.
void SetMessageBoxHook(MessageBoxHook hook);

// The window module registers how to show a modal box over its window (null: no window open).
using ModalBoxPresenter = void (*)(const char* caption, const char* text);
void SetModalBoxPresenter(ModalBoxPresenter presenter);

// False under --headless or with OV_NO_DIALOGS set (tests and CI set it).
bool DialogsAllowed();
void SetHeadless(bool headless);
bool IsHeadless();

}  // namespace plat::win
