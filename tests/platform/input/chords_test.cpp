// A modifier with a key (Left Alt+K, Ctrl+A) typed faster than the game reads the keyboard: the
// modifier reads held in the read that reports the key's press when it was held as the key went
// down, however the reads fall among the events, and each press of it still reads down once.
#include <string>
#include <vector>

#include "input_fixture.h"

namespace {

constexpr int kA = 30, kK = 37, kL = 38, kM = 50, kLeftCtrl = 29, kLeftAlt = 56;

// A key event as SDL delivers it, or a read of the keyboard.
struct ChordStep {
  SDL_Scancode key;  // SDL_SCANCODE_UNKNOWN: a read
  bool down;
};
constexpr ChordStep kRead{SDL_SCANCODE_UNKNOWN, false};
constexpr ChordStep Down(SDL_Scancode key) { return {key, true}; }
constexpr ChordStep Up(SDL_Scancode key) { return {key, false}; }

class ChordTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    keyboard_ = Keyboard();
  }

  // The keys down at each read of the steps, then at reads until every key reads up.
  std::vector<std::vector<int>> ReadsOf(const std::vector<ChordStep>& steps) {
    std::vector<std::vector<int>> reads;
    for (const ChordStep& step : steps) {
      if (step.key == SDL_SCANCODE_UNKNOWN) {
        reads.push_back(DownKeys(keyboard_));
      } else {
        PushKey(step.key, step.down);
      }
    }
    for (int more = 0; more < 4; ++more) {
      reads.push_back(DownKeys(keyboard_));
      if (reads.back().empty()) break;
    }
    return reads;
  }

  IDirectInputDevice8A* keyboard_ = nullptr;
};

std::string Describe(const std::vector<std::vector<int>>& reads) {
  std::string text;
  for (const std::vector<int>& keys : reads) {
    text += "[";
    for (const int code : keys) text += " " + std::to_string(code);
    text += " ]";
  }
  return text;
}

TEST_F(ChordTest, AQuickModifierChordReadsTheModifierWithTheKeyWhereverTheReadsFall) {
  // As X delivers `xdotool key alt+k`: Alt down, K down, Alt up, K up. A read may fall in any of
  // the three gaps between them, or in none.
  const ChordStep events[] = {Down(SDL_SCANCODE_LALT), Down(SDL_SCANCODE_K), Up(SDL_SCANCODE_LALT),
                              Up(SDL_SCANCODE_K)};
  for (int gaps = 0; gaps < 8; ++gaps) {
    std::vector<ChordStep> steps;
    for (int i = 0; i < 4; ++i) {
      steps.push_back(events[i]);
      if (i < 3 && (gaps >> i) & 1) steps.push_back(kRead);
    }
    const std::vector<std::vector<int>> reads = ReadsOf(steps);
    SCOPED_TRACE("reads after events (bits) " + std::to_string(gaps) + ": " + Describe(reads));
    // K goes down in one read (it may read held in the next), and Alt reads held with it there.
    int kPresses = 0;
    bool kBefore = false;
    for (const std::vector<int>& keys : reads) {
      const bool k = !keys.empty() && keys.front() == kK;
      if (k && !kBefore) {
        ++kPresses;
        EXPECT_EQ(keys, (std::vector<int>{kK, kLeftAlt})) << "Alt reads held with K's press";
      }
      kBefore = k;
    }
    EXPECT_EQ(kPresses, 1);
    EXPECT_TRUE(reads.back().empty());
  }
}

TEST_F(ChordTest, AModifierReadsHeldWithAKeyOnlyWhenHeldAsTheKeyWentDown) {
  struct Case {
    const char* name;
    std::vector<ChordStep> steps;
    std::vector<std::vector<int>> reads;
  };
  const Case cases[] = {
      {"Ctrl held before a read, A tapped and Ctrl let go before the next",
       {Down(SDL_SCANCODE_LCTRL), kRead, Down(SDL_SCANCODE_A), Up(SDL_SCANCODE_LCTRL),
        Up(SDL_SCANCODE_A), kRead},
       {{kLeftCtrl}, {kLeftCtrl, kA}, {}}},
      {"Alt let go before K went down: K alone",
       {Down(SDL_SCANCODE_LALT), kRead, Up(SDL_SCANCODE_LALT), Down(SDL_SCANCODE_K),
        Up(SDL_SCANCODE_K), kRead},
       {{kLeftAlt}, {kK}, {}}},
      {"Alt held through: it reads held before, with and after K",
       {Down(SDL_SCANCODE_LALT), kRead, Down(SDL_SCANCODE_K), Up(SDL_SCANCODE_K), kRead, kRead,
        Up(SDL_SCANCODE_LALT)},
       {{kLeftAlt}, {kK, kLeftAlt}, {kLeftAlt}, {}}},
      // L then K typed before a read: K's press waits a read to act after L's.
      {"a press that waits for a later read keeps the Alt it was made with",
       {Down(SDL_SCANCODE_L), Up(SDL_SCANCODE_L), Down(SDL_SCANCODE_LALT), Down(SDL_SCANCODE_K),
        Up(SDL_SCANCODE_K), Up(SDL_SCANCODE_LALT), kRead},
       {{kL, kLeftAlt}, {kK, kLeftAlt}, {}}},
      {"and one made after Alt was let go does not take it",
       {Down(SDL_SCANCODE_LALT), Down(SDL_SCANCODE_L), Up(SDL_SCANCODE_L), Up(SDL_SCANCODE_LALT),
        Down(SDL_SCANCODE_K), Up(SDL_SCANCODE_K), kRead},
       {{kL, kLeftAlt}, {kK}, {}}},
      // M, L and Alt+K typed before a read: L waits a read, K two; Alt's tap reads in the first.
      {"a modifier that read up since does not read held again for a press that waited",
       {Down(SDL_SCANCODE_M), Up(SDL_SCANCODE_M), Down(SDL_SCANCODE_L), Up(SDL_SCANCODE_L),
        Down(SDL_SCANCODE_LALT), Down(SDL_SCANCODE_K), Up(SDL_SCANCODE_K), Up(SDL_SCANCODE_LALT),
        kRead},
       {{kM, kLeftAlt}, {kL}, {kK}, {}}},
      {"Alt let go and pressed again around K: held with K, then up once before the new press",
       {Down(SDL_SCANCODE_LALT), kRead, Down(SDL_SCANCODE_K), Up(SDL_SCANCODE_LALT),
        Down(SDL_SCANCODE_LALT), Up(SDL_SCANCODE_K), kRead, kRead, Up(SDL_SCANCODE_LALT)},
       {{kLeftAlt}, {kK, kLeftAlt}, {}, {kLeftAlt}, {}}},
  };
  for (const Case& c : cases) {
    const std::vector<std::vector<int>> reads = ReadsOf(c.steps);
    SCOPED_TRACE(std::string(c.name) + ": " + Describe(reads));
    EXPECT_EQ(reads, c.reads);
    PushKey(SDL_SCANCODE_LALT, false);
    while (!DownKeys(keyboard_).empty()) {
    }
  }
}

}  // namespace
