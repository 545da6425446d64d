#include "platform/win/exit.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace plat {
namespace {
std::vector<std::function<void()>>& Handlers() {
  static std::vector<std::function<void()>> handlers;
  return handlers;
}
ExitHook& Hook() {
  static ExitHook hook = nullptr;
  return hook;
}
}  // namespace

void SetExitHook(ExitHook hook) { Hook() = hook; }

void AtExit(std::function<void()> handler) { Handlers().push_back(std::move(handler)); }

void RunExitHandlers() {
  auto handlers = std::move(Handlers());
  Handlers().clear();
  for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) (*it)();
}

void Exit(int code, ExitKind kind) {
  if (kind == ExitKind::Fatal && code == 0) code = kExitFatalData;
  if (ExitHook hook = Hook()) hook(code, kind);
  RunExitHandlers();
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace plat
