// The game run in this process as the executable runs it (the clock advancing a fixed step at
// each pass of the main loop), played through its buttons and keys by scripted input: for the
// soak (long runs under the sanitizers) and the battle benchmark.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class Button;
class MainLoop;

namespace played {

class GameDriver {
 public:
  static constexpr std::uint32_t kStepMs = 20;

  // Starts the game on the folder as main() does, with the renderer ("null": headless, no sound;
  // "gl": a window, or an offscreen one under SDL_VIDEODRIVER=offscreen), the clock advancing
  // 20 ms at each pass, the random generator seeded (another seed, another course of the same
  // play), no intro.
  GameDriver(const std::string& dataFolder, const std::string& renderer = "null",
             std::uint32_t seed = 1);
  ~GameDriver();  // the game shut down as at the end of its main loop
  GameDriver(const GameDriver&) = delete;
  GameDriver& operator=(const GameDriver&) = delete;

  // Milliseconds of the game's clock since the start.
  std::uint32_t NowMs() const;
  // One pass of the main loop; false once the game has ended (it then runs no more passes).
  bool Pass();
  // Passes until the condition holds (true) or `ms` of the clock have gone by or the game ended
  // (false).
  bool RunUntil(const std::function<bool()>& condition, std::uint32_t ms);
  void RunFor(std::uint32_t ms);
  // Runs after each pass from now on (reads what the game shows only for a moment, such as the
  // radio's queue); an empty one stops.
  void Watch(std::function<void()> watcher) { watcher_ = std::move(watcher); }

  // A visible, enabled button of the current screen's windows with the caption.
  bool Shows(const char* caption);
  // Moves the pointer onto that button and clicks it; false when the screen does not show it.
  bool Click(const char* caption);
  // The same for the button drawn in the style (a picture button without a caption).
  bool ClickStyled(const char* style);
  // Moves the pointer to the screen point and clicks there; false when it cannot get there.
  bool ClickAt(int x, int y);
  // Moves the pointer to the screen point, without a click; false when it cannot get there.
  bool PointAt(int x, int y);
  // A quick click, as the game reads one on a slow frame: the move onto the point (or the
  // button drawn in the style) and the press come in the same pass.
  void ClickOnArrival(int x, int y);
  bool ClickStyledOnArrival(const char* style);
  // Moves the pointer onto the button with the caption, without a click; false when the screen
  // does not show it or the pointer cannot get there.
  bool PointAt(const char* caption);
  // A click made whole before one pass reads it, as a player clicks on a slow frame: the move
  // onto the button with the caption (none when the pointer is on it), the press, the release
  // and, in the second form, the move on to (awayX, awayY); then a few passes. False when the
  // screen does not show the button.
  bool ClickWithinAPass(const char* caption);
  bool ClickWithinAPass(const char* caption, int awayX, int awayY);
  bool ClickStyledWithinAPass(const char* style, int awayX, int awayY);
  // Presses and releases the key (DirectInput scan code).
  void PressKey(int code);
  // Holds the key down for the time, then releases it.
  void HoldKey(int code, std::uint32_t ms) { HoldKeys({code}, ms); }
  // The same for keys held together (a modifier first), released in the opposite order.
  void HoldKeys(std::initializer_list<int> codes, std::uint32_t ms);

  // From the main menu, the bundled campaign file (demo, demo2 ...) started as New game starts
  // the first, with the player in the fighter "plyr1"; false when no flight follows.
  bool StartCampaign(const char* campaign);

  bool AtMainMenu();    // the menu state with the main menu's New game button
  bool Flying() const;  // the game state with a player craft

 private:
  bool ClickButton(const std::function<Button*()>& find);
  // Away: where the pointer goes after the release; none stays on the button.
  bool ClickWithinAPass(Button* button, const std::optional<std::pair<int, int>>& away);
  // True when the pointer is there; otherwise moves it by the difference (one step of the loop).
  bool MovePointerTo(int x, int y);
  bool ClickHere();

  std::unique_ptr<MainLoop> loop_;
  std::function<void()> watcher_;
  bool ended_ = false;
};

}  // namespace played
