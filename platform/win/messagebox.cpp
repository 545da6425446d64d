#include "platform/win/messagebox.h"

#include <cstdio>
#include <cstdlib>

namespace plat::win {
namespace {
MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}
ModalBoxPresenter g_presenter = nullptr;
bool g_headless = false;
}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

void SetModalBoxPresenter(ModalBoxPresenter presenter) { g_presenter = presenter; }

void SetHeadless(bool headless) { g_headless = headless; }

bool IsHeadless() { return g_headless; }

bool DialogsAllowed() {
  if (g_headless) return false;
  const char* env = std::getenv("OV_NO_DIALOGS");
  return !env || !*env;
}

}  // namespace plat::win

int MessageBoxA(HWND, const char* text, const char* caption, UINT) {
  const char* t = text ? text : "";
  const char* c = caption ? caption : "";
  std::fprintf(stderr, "%s: %s\n", c, t);
  std::fflush(stderr);
  if (const auto& hook = plat::win::Hook()) {
    hook(c, t);
  } else if (plat::win::g_presenter && plat::win::DialogsAllowed()) {
    plat::win::g_presenter(c, t);
  }
  return IDOK;
}
