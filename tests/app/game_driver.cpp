/*
 * Plays the game inside the test's own process: it finds buttons by walking the engine's windows,
 * queues scripted mouse and key events, and runs passes of the main loop so that the game reads
 * them. The waits all come down to Pass() through RunUntil() and RunFor(), so they are measured on
 * the game's clock and not in real time. The ordinary clicks steer by reading the engine's pointer
 * position again after each move, while the OnArrival and WithinAPass forms queue the move and the
 * press with no pass between them. Once ended_ is set no further pass runs and a wait returns at
 * once.
 */
#include "tests/app/game_driver.h"

#include <cmath>
#include <iterator>
#include <string>
#include <string_view>

#include "app/game_factories.h"
#include "cockpit/cockpit_state.h"
#include "engine/core/engine.h"
#include "engine/core/game_state.h"
#include "engine/core/main_loop.h"
#include "engine/core/startup.h"
#include "platform/input/input_layer.h"
#include "platform/input/scripted_input.h"
#include "platform/win/clock.h"
#include "platform/win/exit.h"
#include "platform/win/options.h"
#include "platform/win/process_memory.h"
#include "ui/styles/ui_style.h"
#include "ui/widgets/button.h"

namespace played {

namespace {

// The widget, or a child of it, that is a visible, enabled button the test accepts.
Button* FindButton(UIWidgetPort* widget, const std::function<bool(const Button&)>& wanted) {
  // A hidden widget hides its whole subtree from the search, so a visible child of a closed panel
  // is not found.
  if (!widget || !widget->IsVisible()) return nullptr;
  if (widget->GetTypeCode() == Button::kTypeCode) {
    auto* button = static_cast<Button*>(widget);
    if (wanted(*button) && !button->IsDisabled()) return button;
  }
  zObject** children = widget->GetChildren();
  for (std::int32_t i = 0; i < widget->GetChildCount(); ++i) {
    zObject* child = children[i];
    // Codes 2000 to 2999 count as widgets here. The cast below is unchecked, so this test is what
    // keeps other child objects out of the recursion.
    if (!child || child->GetTypeCode() / 1000 != 2) continue;
    if (Button* found = FindButton(static_cast<UIWidgetPort*>(child), wanted)) return found;
  }
  return nullptr;
}

Button* FindOnScreen(const std::function<bool(const Button&)>& wanted) {
  if (!gEngine) return nullptr;
  // The first match in window order wins, depth first within each window; two buttons with one
  // caption cannot be told apart by it.
  for (UIWidgetPort* window : gEngine->windows) {
    if (Button* found = FindButton(window, wanted)) return found;
  }
  return nullptr;
}

Button* FindOnScreen(std::string_view caption) {
  return FindOnScreen([caption](const Button& button) { return caption == button.GetText(); });
}

Button* FindStyledOnScreen(std::string_view style) {
  return FindOnScreen([style](const Button& button) {
    return button.style && style == button.style->name.GetText();
  });
}

}  // namespace

GameDriver::GameDriver(const std::string& dataFolder, const std::string& renderer,
                       std::uint32_t seed) {
  plat::KeepFreedMemory();
  plat::Options options;
  options.headless = renderer == "null";
  options.renderer = renderer;
  options.dataDir = dataFolder;
  // The fixed step must equal kStepMs: the input methods wait in multiples of it and count on one
  // pass for each.
  options.fixedStepMs = kStepMs;
  options.seedGiven = true;
  options.seed = seed;
  options.noIntro = true;
  if (!plat::ApplyOptions(options)) {
    // With no loop made, Pass() returns false from the start and RunUntil() gives up unless its
    // condition already holds.
    ended_ = true;
    return;
  }
  plat::input::Start();
  // The cockpit's globals as at the program's start: a game this process ran before left them
  // pointing at its windows.
  ResetCockpitState();
  RegisterGameFactories();
  InitGame();
  loop_ = std::make_unique<MainLoop>();
}

GameDriver::~GameDriver() {
  // The loop goes before the game it runs. Left to the member's own destruction it would outlive
  // ShutdownGame(), since members are destroyed after this body.
  loop_.reset();
  ShutdownGame();
  plat::RunExitHandlers();
}

std::uint32_t GameDriver::NowMs() const { return plat::GetClock().NowMs(); }

bool GameDriver::Pass() {
  if (ended_ || !loop_) return false;
  ended_ = !loop_->RunPass();
  // The watcher is not called after the pass that ends the game.
  if (!ended_ && watcher_) watcher_();
  return !ended_;
}

bool GameDriver::RunUntil(const std::function<bool()>& condition, std::uint32_t ms) {
  const std::uint32_t end = NowMs() + ms;
  // The condition is tested before the time, so one that already holds succeeds without a pass,
  // and one that comes true in the last pass still counts.
  while (!condition()) {
    if (NowMs() >= end || !Pass()) return false;
  }
  return true;
}

void GameDriver::RunFor(std::uint32_t ms) {
  // The condition never holds, so only the time or the game's end stops it. Part steps round up:
  // 50 ms at 20 ms a pass takes three passes.
  RunUntil([] { return false; }, ms);
}

bool GameDriver::Shows(const char* caption) { return FindOnScreen(caption) != nullptr; }

// Moves the pointer onto the button's middle, as often as the button moves with it, and clicks.
bool GameDriver::ClickButton(const std::function<Button*()>& find) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    // The button is looked up afresh for each attempt, because the passes run by the last move may
    // have shifted or removed it.
    Button* button = find();
    if (!button) return false;
    const std::int32_t x = button->GetScreenX() + button->GetWidth() / 2;
    const std::int32_t y = button->GetScreenY() + button->GetHeight() / 2;
    if (MovePointerTo(x, y)) return ClickHere();
  }
  return false;
}

bool GameDriver::Click(const char* caption) {
  return ClickButton([caption] { return FindOnScreen(std::string_view(caption)); });
}

bool GameDriver::ClickStyled(const char* style) {
  return ClickButton([style] { return FindStyledOnScreen(style); });
}

bool GameDriver::ClickAt(int x, int y) { return PointAt(x, y) && ClickHere(); }

bool GameDriver::PointAt(int x, int y) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    // Success is seen only on the attempt after a move, so even a move that lands at once takes
    // two attempts.
    if (MovePointerTo(x, y)) return true;
  }
  return false;
}

void GameDriver::ClickOnArrival(int x, int y) {
  const Vector2D& pointer = gEngine->mousePosition;
  plat::input::ScriptedInput input;
  // Mouse moves are relative, hence the difference from the rounded pointer position. No pass runs
  // before the press that ClickHere() queues.
  input.MouseMove(x - static_cast<int>(std::lround(pointer.x)),
                  y - static_cast<int>(std::lround(pointer.y)));
  ClickHere();
}

bool GameDriver::ClickStyledOnArrival(const char* style) {
  Button* button = FindStyledOnScreen(style);
  // This also covers a missing engine, for which the search returns null, before ClickOnArrival()
  // reads the pointer through it.
  if (!button) return false;
  ClickOnArrival(button->GetScreenX() + button->GetWidth() / 2,
                 button->GetScreenY() + button->GetHeight() / 2);
  return true;
}

bool GameDriver::PointAt(const char* caption) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    Button* button = FindOnScreen(std::string_view(caption));
    if (!button) return false;
    if (MovePointerTo(button->GetScreenX() + button->GetWidth() / 2,
                      button->GetScreenY() + button->GetHeight() / 2)) {
      return true;
    }
  }
  return false;
}

bool GameDriver::ClickWithinAPass(Button* button, const std::optional<std::pair<int, int>>& away) {
  if (!button) return false;
  const int x = button->GetScreenX() + button->GetWidth() / 2;
  const int y = button->GetScreenY() + button->GetHeight() / 2;
  const Vector2D& pointer = gEngine->mousePosition;
  plat::input::ScriptedInput input;
  input.MouseMove(x - static_cast<int>(std::lround(pointer.x)),
                  y - static_cast<int>(std::lround(pointer.y)));
  input.Button(0, true);
  input.Button(0, false);
  // The second move starts from the button's middle, where the first one ends, not from the old
  // pointer position. With the middle at (500, 300) and away at (100, 100) it is (-400, -200).
  if (away) input.MouseMove(away->first - x, away->second - y);
  RunFor(4 * kStepMs);
  return true;
}

bool GameDriver::ClickWithinAPass(const char* caption) {
  return ClickWithinAPass(FindOnScreen(std::string_view(caption)), std::nullopt);
}

bool GameDriver::ClickWithinAPass(const char* caption, int awayX, int awayY) {
  return ClickWithinAPass(FindOnScreen(std::string_view(caption)), std::pair(awayX, awayY));
}

bool GameDriver::ClickStyledWithinAPass(const char* style, int awayX, int awayY) {
  return ClickWithinAPass(FindStyledOnScreen(style), std::pair(awayX, awayY));
}

bool GameDriver::MovePointerTo(int x, int y) {
  const Vector2D& pointer = gEngine->mousePosition;
  const int dx = x - static_cast<int>(std::lround(pointer.x));
  const int dy = y - static_cast<int>(std::lround(pointer.y));
  if (dx == 0 && dy == 0) return true;
  plat::input::ScriptedInput input;
  input.MouseMove(dx, dy);
  RunFor(2 * kStepMs);
  // False even if the move has just arrived: the caller's next call reads the position again and
  // confirms it, with the button's place brought up to date.
  return false;
}

bool GameDriver::ClickHere() {
  plat::input::ScriptedInput input;
  input.Button(0, true);
  // The button stays down for three passes, so press and release are not read in the same pass,
  // unlike in ClickWithinAPass().
  RunFor(3 * kStepMs);
  input.Button(0, false);
  RunFor(3 * kStepMs);
  return true;
}

void GameDriver::PressKey(int code) {
  plat::input::ScriptedInput input;
  input.KeyDown(code);
  RunFor(3 * kStepMs);
  input.KeyUp(code);
  RunFor(3 * kStepMs);
}

void GameDriver::HoldKeys(std::initializer_list<int> codes, std::uint32_t ms) {
  plat::input::ScriptedInput input;
  for (const int code : codes) input.KeyDown(code);
  RunFor(ms);
  // Released last to first, so a modifier given first is still down when the key it modifies comes
  // up.
  for (auto code = std::rbegin(codes); code != std::rend(codes); ++code) input.KeyUp(*code);
  RunFor(3 * kStepMs);
}

bool GameDriver::StartCampaign(const char* campaign) {
  const std::string load = std::string("loadcampaign(") + campaign + ")";
  // The commands run back to back with no pass between them; the wait afterwards lets the flight
  // begin, for up to 10 seconds of game time, or 500 passes.
  for (const char* line : {load.c_str(), "setcontext(game)", "setplayer(plyr1)", "unloadmenu"}) {
    gEngine->ExecuteConsoleCommand(line);
  }
  return RunUntil([this] { return Flying(); }, 10 * 1000);
}

bool GameDriver::AtMainMenu() { return GameState == kStateMenu && Shows("New game"); }

bool GameDriver::Flying() const {
  return GameState == kStateGame && gEngine && gEngine->playerCraft;
}

}  // namespace played
