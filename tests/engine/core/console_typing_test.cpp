// Typing into the console through the main loop as a player does: scripted keys on the layer's
// input script, the manual clock, 40 ms passes of the console state. Quick taps, shifted
// characters, held keys and editing keys.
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
constexpr int kMinus = 12, kQ = 16;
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
    for (int pass = lastMs / kPassMs + presses + 3; pass >= 0; --pass) Pass();
  }
  // One pass of 40 ms: the console sleeps only what a pass leaves of them.
  void Pass() {
    clock.Advance(kPassMs);
    loop->RunPass();
  }
  void Idle(int ms) {
    for (int t = 0; t < ms; t += kPassMs) Pass();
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
      Idle(1000);  // Enter holds back for a second after a send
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

}  // namespace
