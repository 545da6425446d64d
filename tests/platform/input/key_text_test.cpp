// What keys type: the text of each press, from SDL's text input (the player's layout, AltGr and
// dead keys included) or from scripted presses (the US layout), set when the keyboard device
// reads the press; presses made faster than the reads come out in the order made.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "input_fixture.h"
#include "platform/win/event_hub.h"

namespace {

using plat::input::Devices;

void PushText(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

constexpr int kQ = 16, kE = 18, kMinus = 12, kNine = 10, kZero = 11, kF1 = 59, kLeftShift = 42,
              kRightAlt = 184;

TEST_F(InputTest, SdlTextBelongsToTheKeyPressedBeforeIt) {
  IDirectInputDevice8A* keyboard = Keyboard();
  struct Case {
    const char* name;
    SDL_Scancode key;
    int code;
    const char* text;  // what SDL's text input gave for the press, null for none
    std::string expected;
  };
  const Case cases[] = {
      {"a shifted symbol", SDL_SCANCODE_MINUS, kMinus, "_", "_"},
      {"AltGr on a layout that needs it", SDL_SCANCODE_Q, kQ, "@", "@"},
      {"an accented letter in Latin-1", SDL_SCANCODE_E, kE, "\xC3\xA9", "\xE9"},
      {"a character beyond Latin-1 is left out", SDL_SCANCODE_E, kE, "\xE2\x82\xAC", ""},
      {"a dead key followed by a letter", SDL_SCANCODE_E, kE, "\xC3\xAA", "\xEA"},
      {"a key that types nothing", SDL_SCANCODE_F1, kF1, nullptr, ""},
      {"Shift+9 on a layout with ( there", SDL_SCANCODE_9, kNine, "(", "("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PushKey(SDL_SCANCODE_RALT, true);  // a modifier's press leaves the text to the next key
    PushKey(c.key, true);
    if (c.text) PushText(c.text);
    EXPECT_EQ(DownKeys(keyboard), (std::vector<int>{c.code, kRightAlt}));
    EXPECT_EQ(Devices().GetKeyText(c.code), c.expected);
    EXPECT_EQ(Devices().GetKeyText(kRightAlt), "");
    PushKey(c.key, false);
    PushKey(SDL_SCANCODE_RALT, false);
    EXPECT_TRUE(DownKeys(keyboard).empty());
    EXPECT_EQ(Devices().GetKeyText(c.code), c.expected) << "kept after the release";
  }
  // SDL's auto-repeats change nothing: the game repeats held keys with the press's text.
  PushKey(SDL_SCANCODE_Q, true);
  PushText("q");
  PushKey(SDL_SCANCODE_Q, true, true);
  PushText("Q");
  DownKeys(keyboard);
  EXPECT_EQ(Devices().GetKeyText(kQ), "q");
}

TEST_F(InputTest, PressesFasterThanTheReadsTypeInTheOrderMade) {
  IDirectInputDevice8A* keyboard = Keyboard();
  // "e0", "0", ")" and "9" typed before one read: 0 and ) share a key, and E (18) comes after
  // 0 (11) in scan-code order.
  for (const auto& [code, shift] : std::vector<std::pair<int, bool>>{
           {kE, false}, {kZero, false}, {kZero, false}, {kZero, true}, {kNine, false}}) {
    if (shift) input_.KeyDown(kLeftShift);
    input_.KeyDown(code);
    input_.KeyUp(code);
    if (shift) input_.KeyUp(kLeftShift);
  }
  // Each read: the keys down and what they type.
  const std::vector<std::vector<std::pair<int, std::string>>> reads = {
      {{kE, "e"}, {kLeftShift, ""}},  // 0 would act before E: it waits; Shift's tap reads at once
      {{kZero, "0"}},
      {},  // 0 reads up between its presses
      {{kZero, "0"}},
      {},
      {{kZero, ")"}},  // the text of this press, made with Shift
      {{kNine, "9"}},  // 9 would act before 0 in one read: it waits
      {},
  };
  for (std::size_t i = 0; i < reads.size(); ++i) {
    SCOPED_TRACE("read " + std::to_string(i));
    std::vector<int> expected;
    for (const auto& [code, text] : reads[i]) expected.push_back(code);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(DownKeys(keyboard), expected);
    for (const auto& [code, text] : reads[i]) EXPECT_EQ(Devices().GetKeyText(code), text);
  }
}

TEST_F(InputTest, ScriptedPressesTypeTheUsLayoutWithTheScriptedShift) {
  IDirectInputDevice8A* keyboard = Keyboard();
  input_.KeyDown(kMinus);
  DownKeys(keyboard);
  EXPECT_EQ(Devices().GetKeyText(kMinus), "-");
  input_.KeyUp(kMinus);
  DownKeys(keyboard);
  input_.KeyDown(kLeftShift);
  input_.KeyDown(kMinus);
  input_.KeyDown(kQ);
  input_.KeyUp(kLeftShift);
  EXPECT_EQ(DownKeys(keyboard), (std::vector<int>{kMinus, kQ, kLeftShift}));
  EXPECT_EQ(Devices().GetKeyText(kMinus), "_");
  EXPECT_EQ(Devices().GetKeyText(kQ), "Q");
  EXPECT_EQ(Devices().GetKeyText(kLeftShift), "");
  // Another layout's text, given with the press.
  input_.KeyUp(kQ);
  DownKeys(keyboard);
  input_.KeyDown(kQ, "@");
  DownKeys(keyboard);
  EXPECT_EQ(Devices().GetKeyText(kQ), "@");
}

}  // namespace
