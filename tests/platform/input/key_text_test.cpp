// The text each key's last press typed: from SDL's text input (the player's layout, AltGr and
// dead keys included) and from scripted presses (the US layout).
#include <cstring>
#include <string>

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

constexpr int kQ = 16, kE = 18, kMinus = 12, kNine = 10, kF1 = 59, kLeftShift = 42, kRightAlt = 184;

TEST_F(InputTest, SdlTextBelongsToTheKeyPressedBeforeIt) {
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
    plat::win::PumpEvents();
    EXPECT_EQ(Devices().GetKeyText(c.code), c.expected);
    EXPECT_EQ(Devices().GetKeyText(kRightAlt), "");
    // The text stays after the release, until the key's next press.
    PushKey(c.key, false);
    PushKey(SDL_SCANCODE_RALT, false);
    plat::win::PumpEvents();
    EXPECT_EQ(Devices().GetKeyText(c.code), c.expected);
  }
  // An auto-repeat's text replaces the press's; a new press starts empty.
  PushKey(SDL_SCANCODE_Q, true);
  PushText("q");
  PushKey(SDL_SCANCODE_Q, true, true);
  PushText("Q");
  plat::win::PumpEvents();
  EXPECT_EQ(Devices().GetKeyText(kQ), "Q");
  PushKey(SDL_SCANCODE_Q, false);
  PushKey(SDL_SCANCODE_Q, true);
  plat::win::PumpEvents();
  EXPECT_EQ(Devices().GetKeyText(kQ), "");
}

TEST_F(InputTest, ScriptedPressesTypeTheUsLayoutWithTheScriptedShift) {
  input_.KeyDown(kMinus);
  EXPECT_EQ(Devices().GetKeyText(kMinus), "-");
  input_.KeyUp(kMinus);
  input_.KeyDown(kLeftShift);
  input_.KeyDown(kMinus);
  input_.KeyDown(kNine);
  input_.KeyDown(kQ);
  input_.KeyUp(kLeftShift);
  EXPECT_EQ(Devices().GetKeyText(kMinus), "_");
  EXPECT_EQ(Devices().GetKeyText(kNine), "(");
  EXPECT_EQ(Devices().GetKeyText(kQ), "Q");
  EXPECT_EQ(Devices().GetKeyText(kLeftShift), "");
  // Another layout's text, given with the press.
  input_.KeyUp(kQ);
  input_.KeyDown(kQ, "@");
  EXPECT_EQ(Devices().GetKeyText(kQ), "@");
}

}  // namespace
