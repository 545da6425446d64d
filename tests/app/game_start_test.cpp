// Starts the game on the bundled game folder and looks at what it shows: the console lines of
// the start-up commands on standard output, and a screenshot of the first frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/image_codec.h"
#include "tests/app/game_run.h"
#include "tests/app/scripted_play.h"

namespace {

// The lines every start-up prints, and the words of lines that tell of a failed command.
constexpr const char* kStartUpLines[] = {
    "Reading the interface definitions...", "SFX: ui_click.wav ui_click",
    "SFX: ui_confirm.wav ui_confirm",       "SFX: ui_denied.wav ui_denied",
    "Loading music styles from music.ini",  "SPACE: bound to 'fire'",
    "SEMICOLON: bound to 'jump_link'",      "Ready. F10 toggles this console"};
constexpr const char* kProblems[] = {
    "Unknown command or identifier", "Binding failed", "not found", "Script read failed",
    "No name or file specified",     "zFont Error",    "Warning:"};

TEST(GameStart, StartUpCommandsRunCleanlyWithoutADisplay) {
  // Five passes of the main loop after start-up; without sound too (no device, no warnings).
  for (const char* arguments : {"--renderer null --frames 5", "--headless --frames 5"}) {
    SCOPED_TRACE(arguments);
    const GameRun run = RunGame("", arguments);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const char* line : kStartUpLines) {
      EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    }
    for (const char* problem : kProblems) {
      EXPECT_EQ(run.output.find(problem), std::string::npos) << problem << "\n" << run.output;
    }
  }
}

TEST(GameStart, ExecLinesRunAfterTheStartUpLinesInOrder) {
  const GameRun run = RunGame("", "--headless --exec \"echo one\" --exec vid_xres --frames 2");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::size_t ready = run.output.find(kStartUpLines[std::size(kStartUpLines) - 1]);
  ASSERT_NE(ready, std::string::npos) << run.output;
  const std::size_t lineEnd = run.output.find('\n', ready);
  EXPECT_EQ(run.output.find("\none\n1024\n", lineEnd), lineEnd) << run.output;
}

TEST(GameStart, TypedCommandsRunStateKeysSwitchAndEscapeQuits) {
  // The game starts in the main menu: F10 opens the console. Types "echo typed_(1)" and Return
  // (Shift held for "_", "(" and ")"), presses F11 (menu) and F10 (console), then Escape. The clock
  // runs in fixed steps, so the keys arrive at the same frames on every machine.
  constexpr int kShift = 42;
  struct Key {
    int code;
    bool shift = false;
  };
  const Key keys[] = {{68}, {18}, {46},       {35},       {24}, {57},       {20}, {21}, {25},
                      {18}, {32}, {12, true}, {10, true}, {2},  {11, true}, {28}, {87}, {68}};
  std::string script;
  int ms = 1500;
  auto line = [&script](int at, int code, const char* change) {
    script += std::to_string(at) + " key " + std::to_string(code) + " " + change + "\n";
  };
  for (const Key& key : keys) {
    if (key.shift) line(ms - 50, kShift, "down");
    line(ms, key.code, "down");
    line(ms + 100, key.code, "up");
    if (key.shift) line(ms + 150, kShift, "up");
    ms += 300;
  }
  script += std::to_string(ms) + " key 1 down\n";
  const auto file = TempFile(".txt");
  std::ofstream(file) << script;
  // Without Escape the game would run on until the time limit ends it with another code.
  const GameRun run = RunGame(
      "timeout 60", "--renderer null --fixed-step 10 --input-script \"" + file.string() + "\"");
  std::filesystem::remove(file);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("echo typed_(1)\ntyped_(1)\n"), std::string::npos) << run.output;
  // The in-game menu's file, read on entering the menu state, is there.
  EXPECT_EQ(run.output.find("Script read failed"), std::string::npos) << run.output;
}

TEST(GameStart, OffscreenConsoleShowsTextOverTheStarBackdrop) {
  // The game starts in the main menu: F10 opens the console.
  const auto keys = TempFile(".txt");
  std::ofstream(keys) << "1000 key 68 down\n1100 key 68 up\n";
  GameRun run;
  const auto image = OffscreenScreenshot("--input-script \"" + keys.string() + "\"", 100, run);
  std::filesystem::remove(keys);
  ASSERT_TRUE(image.has_value()) << "no screenshot\n" << run.output;
  ASSERT_GE(image->width, 640);
  ASSERT_GE(image->height, 480);

  // The console's lines stand at the top left, from the first row down.
  const int w = image->width, h = image->height;
  const Counts text = CountPixels(*image, 0, 0, w / 2, h / 3);
  const Counts backdrop = CountPixels(*image, w / 2, h / 2, w, h);
  EXPECT_GT(text.bright, 400) << "console text missing";
  EXPECT_GT(text.bright, 5 * backdrop.bright + 100) << "text region no brighter than the sky";
  // The star box fills the rest: not black.
  EXPECT_GT(backdrop.lit, backdrop.total / 100) << "backdrop is black";
  // The console's picture at the top right is a ring with a transparent surround: its corner
  // shows the sky, not a grey square.
  const Counts corner = CountPixels(*image, w - 258, 0, w - 228, 30);
  EXPECT_LT(corner.bright, corner.total / 20) << "console picture drawn opaque";
}

// Centres of the main menu's other buttons (the options' Back stands below Quit; New game's is
// with the scripted play) and of the options' "Smooth lines" selection with its "On" option
// (the panel windows stand centred at (-6, -6)).
constexpr int kOptionsY = 399, kQuitY = 515, kBackY = 561;
constexpr int kSmoothLinesX = 510, kSmoothLinesY = 352, kSmoothLinesOnY = 403;

GameRun RunScripted(const ScriptedPlay& input) {
  const auto file = input.Write();
  const GameRun run = RunGame(
      "timeout 60", "--renderer null --fixed-step 10 --input-script \"" + file.string() + "\"");
  std::filesystem::remove(file);
  return run;
}

TEST(MainMenu, ClicksRunTheMenuScriptAndOptionsChangeSettings) {
  // Options opens the options; "Smooth lines" opens its list and takes "On"; Back returns and
  // New game starts the campaign; then the console's "vars" lists the setting, and Escape quits.
  ScriptedPlay input(2000);
  input.MoveTo(kMenuX, kOptionsY).Click();
  input.MoveTo(kSmoothLinesX, kSmoothLinesY).Click().MoveTo(kSmoothLinesX, kSmoothLinesOnY).Click();
  input.MoveTo(kMenuX, kBackY).Click().MoveTo(kMenuX, kNewGameY).Click();
  input.Key(68);
  for (const int code : {47, 30, 19, 31, 28}) input.Key(code);  // v a r s Return
  input.Key(1);
  const GameRun run = RunScripted(input);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("Loading mission missions.demo1"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("vid_line_aa: '1'"), std::string::npos) << run.output;
  // Options not taken keep their values.
  EXPECT_NE(run.output.find("vid_glowamount: '1'"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("showmenupanel"), std::string::npos) << run.output;
}

TEST(MainMenu, QuitEndsTheGame) {
  ScriptedPlay input(2000);
  input.MoveTo(kMenuX, kQuitY).Click();
  const GameRun run = RunScripted(input);
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

// Mean of the channel (16 red, 8 green, 0 blue) over a rectangle.
double Mean(const plat::render::Image& image, int x1, int y1, int x2, int y2, int shift) {
  double sum = 0.0;
  int count = 0;
  for (int y = y1; y < y2; ++y) {
    for (int x = x1; x < x2; ++x) {
      sum += (image.pixels[static_cast<std::size_t>(y) * image.width + x] >> shift) & 0xFF;
      ++count;
    }
  }
  return count ? sum / count : 0.0;
}

TEST(MainMenu, OffscreenScreenshotShowsTheMenuWithAHoveredButtonAndTheCursor) {
  // The cursor rests on the left part of the Options button.
  const auto keys = ScriptedPlay(1500).MoveTo(420, kOptionsY).Write();
  GameRun run;
  const auto image = OffscreenScreenshot("--input-script \"" + keys.string() + "\"", 150, run);
  std::filesystem::remove(keys);
  ASSERT_TRUE(image.has_value()) << "no screenshot\n" << run.output;
  ASSERT_EQ(image->width, 1024);
  ASSERT_EQ(image->height, 768);
  constexpr int kRed = 16, kGreen = 8, kBlue = 0;

  // The button frames stand in their computed rectangles: blue, the hovered one green, and
  // only the backdrop shows above them.
  auto excess = [&](int x1, int y1, int x2, int y2, int more, int less) {
    return Mean(*image, x1, y1, x2, y2, more) - Mean(*image, x1, y1, x2, y2, less);
  };
  const int newGameTop = kNewGameY - 19, optionsTop = kOptionsY - 19;
  const double onButton = excess(400, newGameTop + 4, 440, newGameTop + 35, kBlue, kRed);
  EXPECT_GT(onButton, 30.0);
  EXPECT_GT(onButton, excess(400, newGameTop - 12, 440, newGameTop - 4, kBlue, kRed) + 20.0);
  EXPECT_GT(excess(560, optionsTop + 4, 600, optionsTop + 35, kGreen, kBlue), 20.0);
  // Captions are bright in the middle of their buttons.
  const Counts caption = CountPixels(*image, 440, newGameTop + 8, 580, newGameTop + 32);
  EXPECT_GT(caption.bright, 150);
  // The panel backdrop is lit against the sky beside it.
  EXPECT_GT(Mean(*image, 320, 420, 370, 480, kGreen),
            Mean(*image, 760, 420, 810, 480, kGreen) + 20);
  // The cursor's white arrow hangs below and right of its tip.
  int white = 0;
  for (int y = kOptionsY; y < kOptionsY + 20; ++y) {
    for (int x = 420; x < 432; ++x) {
      const std::uint32_t p = image->pixels[static_cast<std::size_t>(y) * image->width + x];
      if (((p >> 16) & 0xFF) > 220 && ((p >> 8) & 0xFF) > 220 && (p & 0xFF) > 220) ++white;
    }
  }
  EXPECT_GT(white, 20);
}

}  // namespace
