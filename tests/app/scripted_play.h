// What a player does, written as an input script for the game's --input-script: pointer moves,
// clicks, key taps and holds, each timed from a start in milliseconds. The Engine moves its
// cursor by the raw movement (the input library's acceleration is its own), from (0, 0).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/game_run.h"

// Centre of the main menu's New game button (the menus stand centred on the 1024 x 768 layout).
constexpr int kMenuX = 506, kNewGameY = 283;

class ScriptedPlay {
 public:
  explicit ScriptedPlay(int ms) : ms_(ms) {}
  ScriptedPlay& MoveTo(int x, int y) {
    Line("mouse " + std::to_string(x - x_) + " " + std::to_string(y - y_));
    x_ = x;
    y_ = y;
    ms_ += 200;
    return *this;
  }
  ScriptedPlay& Click() {
    Line("button 0 down");
    Line("button 0 up", 100);
    ms_ += 400;
    return *this;
  }
  // A tap of the key (a DirectInput scan code), with another key held around it when given.
  ScriptedPlay& Key(int code, int heldWith = 0) {
    const int lead = heldWith ? 50 : 0;
    if (heldWith) Line("key " + std::to_string(heldWith) + " down");
    Line("key " + std::to_string(code) + " down", lead);
    Line("key " + std::to_string(code) + " up", lead + 100);
    if (heldWith) Line("key " + std::to_string(heldWith) + " up", 2 * lead + 100);
    ms_ += 300;
    return *this;
  }
  // The key held down for the time.
  ScriptedPlay& Hold(int code, int ms) {
    Line("key " + std::to_string(code) + " down");
    Line("key " + std::to_string(code) + " up", ms);
    ms_ += ms + 100;
    return *this;
  }
  ScriptedPlay& Wait(int ms) {
    ms_ += ms;
    return *this;
  }
  int Now() const { return ms_; }
  // Written to a temporary file; its path.
  std::filesystem::path Write() const {
    const auto file = TempFile(".txt");
    std::ofstream(file) << text_;
    return file;
  }

 private:
  void Line(const std::string& event, int after = 0) {
    text_ += std::to_string(ms_ + after) + " " + event + "\n";
  }

  int ms_;
  int x_ = 0, y_ = 0;
  std::string text_;
};
