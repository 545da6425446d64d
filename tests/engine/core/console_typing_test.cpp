// Typing into the console through the main loop as a player does: scripted keys on the layer's
// input script, the manual clock, 40 ms passes of the console state (or long ones, as on a slow
// machine). Quick taps, shifted characters, held keys, editing keys, and keys typed while a long
// command runs.
#include <functional>
#include <map>
#include <utility>

#include "core/named_hash_table.h"
#include "engine/console/console.h"
#include "engine/console/text_panel.h"
#include "engine/input/key_codes.h"
#include "game_fixture.h"
#include "platform/input/device_state.h"
#include "platform/input/input_layer.h"
#include "platform/win/keyboard_text.h"

namespace {

using key_code::kBackspace;
using key_code::kEnter;
using key_code::kLeft;
using key_code::kLeftShift;
using key_code::kRight;
using key_code::kRightAlt;
constexpr int kMinus = 12, kQ = 16, kX = 45;
constexpr int kPassMs = 40;

// Stand-ins for the editing keys in typed text.
constexpr char kEnterKey = '\n', kBackspaceKey = '\b', kLeftKey = '\x01', kRightKey = '\x02';

// The key and Shift state that type a character on the US layout.
std::pair<int, bool> KeyFor(char c) {
  static const std::map<char, std::pair<int, bool>> keys = [] {
    std::map<char, std::pair<int, bool>> m{{kEnterKey, {kEnter, false}},
                                           {kBackspaceKey, {kBackspace, false}},
                                           {kLeftKey, {kLeft, false}},
                                           {kRightKey, {kRight, false}}};
    for (int code = 1; code < 0x40; ++code) {
      for (const bool shift : {false, true}) {
        const std::string text = plat::win::UsLayoutText(static_cast<UINT>(code), shift);
        if (text.size() == 1) m.emplace(text[0], std::make_pair(code, shift));
      }
    }
    return m;
  }();
  return keys.at(c);
}

// Taps of 10 ms, one character every paceMs from startMs on; Shift goes down just before a
// shifted character's key and up just after it.
std::string Taps(const std::string& text, int paceMs = 2 * kPassMs, int startMs = 20) {
  std::string script;
  int ms = startMs;
  auto line = [&script](int at, int code, bool down) {
    script += std::to_string(at) + " key " + std::to_string(code) + (down ? " down\n" : " up\n");
  };
  for (const char c : text) {
    const auto [code, shift] = KeyFor(c);
    if (shift) line(ms, kLeftShift, true);
    line(ms + 1, code, true);
    line(ms + 10, code, false);
    if (shift) line(ms + 11, kLeftShift, false);
    ms += paceMs;
  }
  return script;
}

class ConsoleTypingTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The console handles keys only once it has its font.
    engine->fontTable = new NamedHashTable<FontPort>(5, false);
    engine->fontTable->Add(&font, Console::kFontName);
    ASSERT_EQ(Keyb3Init(engine->renderer->GetWindowHandle(), KEYB3_KEYBOARD | KEYB3_MOUSE), 1);
    engine->inputStarted = true;
    loop = std::make_unique<MainLoop>();
    Pass();  // applies the console state
    ASSERT_EQ(GameState, kStateConsole);
  }
  void TearDown() override {
    plat::input::StopInputScript();
    plat::input::Devices().Reset();
    GameTest::TearDown();
  }

  // Plays the script from now and runs passes until it has ended, then one more for each press
  // (presses made faster than the reads follow in later reads) and three more (the console acts
  // on a read in the pass after it).
  void Play(const std::string& script) {
    int lastMs = 0;
    int presses = 0;
    for (std::size_t at = 0; at < script.size(); at = script.find('\n', at) + 1) {
      lastMs = std::max(lastMs, std::stoi(script.substr(at)));
      if (script.compare(script.find('\n', at) - 4, 4, "down") == 0) ++presses;
    }
    plat::input::PlayInputScriptText(script, "typing");
    for (int pass = lastMs / passMs + presses + 3; pass >= 0; --pass) Pass();
  }
  // One pass of passMs: the console sleeps only what a pass of 40 ms leaves of them.
  void Pass() {
    clock.Advance(static_cast<std::uint32_t>(passMs));
    loop->RunPass();
  }
  void Idle(int ms) {
    for (int t = 0; t < ms; t += passMs) Pass();
  }
  // Makes "loadstarsystem(...)" a load of ms that prints a "loading" line every 100 ms. The
  // console is open as F10 leaves it, so each line draws it, and the script's keys arrive
  // meanwhile; atMs runs at each line with the load's time so far.
  void MakeLoadsSlow(int ms, std::function<void(int)> atMs = {}) {
    engine->console->liveRedraw = true;
    ASSERT_NE(world, nullptr);
    world->whileLoading = [this, ms, atMs] {
      for (int t = 100; t <= ms; t += 100) {
        clock.Advance(100);
        if (atMs) atMs(t);
        engine->console->Print("loading");
      }
    };
  }
  std::vector<std::string> History() const {
    std::vector<std::string> out;
    const TextPanel& line = engine->console->GetCommandLine();
    for (std::int32_t i = 0; i < line.GetHistoryCount(); ++i) {
      out.emplace_back(line.GetHistoryEntry(i)->GetText());
    }
    return out;
  }

  TextPanel& CommandLine() { return engine->console->GetCommandLine(); }
  std::string CommandText() { return CommandLine().GetCommandText().GetText(); }
  std::vector<std::string> LinesFrom(std::int32_t first) const {
    std::vector<std::string> out;
    const Console& console = *engine->console;
    for (std::int32_t i = first; i < console.GetLineCount(); ++i) {
      out.emplace_back(console.GetLine(i).text.GetText());
    }
    return out;
  }

  TestFont font;
  std::unique_ptr<MainLoop> loop;
  int passMs = kPassMs;
};

TEST_F(ConsoleTypingTest, QuickTapsTypeCommandLinesExactly) {
  struct Case {
    std::string typed;
    std::vector<std::string> printed;  // the echoed line and what it printed
  };
  const Case cases[] = {
      {"vid_xres", {"vid_xres", "1024"}},
      {"echo a_b \"c\" (d)", {"echo a_b \"c\" (d)", "a_b \"c\" (d)"}},
      {"set(vid_xres,800)", {"set(vid_xres,800)", "vid_xres: set to '800'"}},
      {"vid_xres", {"vid_xres", "800"}},
  };
  // A key every other pass, and three or four keys a pass (faster than the passes read them:
  // they act in the order typed, a pass or more later).
  for (const int paceMs : {2 * kPassMs, 12}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed + " every " + std::to_string(paceMs) + " ms");
      const std::int32_t first = engine->console->GetLineCount();
      Play(Taps(c.typed + kEnterKey, paceMs));
      EXPECT_EQ(LinesFrom(first), c.printed);
      EXPECT_EQ(CommandText(), "");
    }
    engine->console->SetVariable("vid_xres", "1024");
  }
}

TEST_F(ConsoleTypingTest, ShiftHeldAcrossKeysAndOtherLayoutsText) {
  // Shift down before the first key and up after the last.
  std::string script = "10 key 42 down\n" + Taps("vid") + "250 key 42 up\n";
  Play(script);
  EXPECT_EQ(CommandText(), "VID") << "Shift held types capitals";
  // AltGr on a layout that puts "@" on Q: the text comes with the press, in one pass.
  plat::input::ScriptedInput input;
  input.KeyDown(kRightAlt);
  input.KeyDown(kQ, "@");
  input.KeyUp(kQ);
  input.KeyUp(kRightAlt);
  Pass();
  Pass();
  EXPECT_EQ(CommandText(), "VID@");
}

TEST_F(ConsoleTypingTest, HeldUnderscoreRepeatsInTheKeyRhythm) {
  // Held for 25 passes: once at once, again 0.72 s later (past the 0.7 s delay), then in every
  // pass: 1 + 7.
  Play("0 key 42 down\n20 key 12 down\n1020 key 12 up\n1021 key 42 up\n");
  EXPECT_EQ(CommandText(), std::string(8, '_'));
}

TEST_F(ConsoleTypingTest, EditingKeysTappedQuicklyActOnceEach) {
  Play(Taps(std::string("abcd") + kLeftKey + kLeftKey + kBackspaceKey + kRightKey + "_"));
  EXPECT_EQ(CommandText(), "ac_d");
  EXPECT_EQ(CommandLine().GetCursor(), 3);
  // Two Backspace taps within one pass delete two characters.
  Play("20 key 14 down\n24 key 14 up\n28 key 14 down\n32 key 14 up\n");
  EXPECT_EQ(CommandText(), "ad");
}

// Lines typed one after another at 30-90 ms a key, the next one starting soon after the Enter of
// a load that takes its time, on frames of 40 ms to 1 s: each line is sent whole, in order, and
// the command line is empty after the last. A key read with Enter, or pressed while the load ran,
// was typed again into the line just sent (and lost there) or onto the next line, once for each
// line the load printed.
TEST_F(ConsoleTypingTest, LinesTypedAroundLongCommandsArriveWholeAndInOrder) {
  struct Case {
    int passMs;  // the length of a frame
    int paceMs;  // from one key to the next
    int gapMs;   // from an Enter to the next line's first key
    int loadMs;
  };
  const Case cases[] = {{40, 60, 100, 500},    {500, 60, 300, 500},  {700, 90, 500, 500},
                        {1000, 60, 300, 3000}, {700, 30, 100, 3000}, {40, 90, 400, 3000}};
  const std::string lines[] = {"loadstarsystem(slow)", "echo hello_world (1)", "vid_xres"};
  for (const Case& c : cases) {
    SCOPED_TRACE("frames of " + std::to_string(c.passMs) + " ms, a key every " +
                 std::to_string(c.paceMs) + " ms, " + std::to_string(c.gapMs) +
                 " ms after Enter, loads of " + std::to_string(c.loadMs) + " ms");
    passMs = c.passMs;
    MakeLoadsSlow(c.loadMs);
    const std::int32_t first = engine->console->GetLineCount();
    const std::size_t sent = History().size();
    std::string script;
    int startMs = 20;
    for (const std::string& line : lines) {
      script += Taps(line + kEnterKey, c.paceMs, startMs);
      startMs += static_cast<int>(line.size()) * c.paceMs + c.gapMs;
    }
    Play(script);

    std::vector<std::string> printed = {lines[0], "Processing file slow"};
    printed.insert(printed.end(), static_cast<std::size_t>(c.loadMs / 100), "loading");
    printed.insert(printed.end(), {lines[1], "hello_world (1)", lines[2], "1024"});
    EXPECT_EQ(LinesFrom(first), printed);
    const std::vector<std::string> history = History();
    EXPECT_EQ(std::vector<std::string>(history.begin() + static_cast<std::ptrdiff_t>(sent),
                                       history.end()),
              std::vector<std::string>(std::begin(lines), std::end(lines)));
    EXPECT_EQ(CommandText(), "");
  }
}

// A key held when Enter sends a line and let go while the command runs repeats no more. One held
// through the command's 3 s and let go in the frame after it repeats once for the 3 s frame and
// once for that frame, not once per line the command printed.
TEST_F(ConsoleTypingTest, AKeyHeldAcrossALongCommandRepeatsAtMostOnce) {
  struct Case {
    const char* name;
    int releaseAtMs;  // into the load; 0: after it
    const char* nextLine;
  };
  const Case cases[] = {{"let go during the load", 1000, ""}, {"held through it", 0, "xx"}};
  plat::input::ScriptedInput keys;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeLoadsSlow(3000, [&keys, &c](int ms) {
      if (ms == c.releaseAtMs) keys.KeyUp(kX);
    });
    Play(Taps("loadstarsystem(slow)"));
    keys.KeyDown(kX);
    Pass();
    Pass();
    ASSERT_EQ(CommandText(), "loadstarsystem(slow)x");
    keys.KeyDown(kEnter);
    Pass();
    keys.KeyUp(kEnter);
    Pass();  // sends the line; the load takes 3 s
    Pass();  // the frame after the load
    keys.KeyUp(kX);
    Idle(400);
    EXPECT_EQ(History().back(), "loadstarsystem(slow)x");
    EXPECT_EQ(CommandText(), c.nextLine);
    Play(Taps(std::string(1, kEnterKey)));
  }
}

}  // namespace
