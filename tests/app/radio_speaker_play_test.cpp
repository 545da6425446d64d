// Who speaks on the radio in each mission of the demo campaign, played as a player plays it: the
// lines the missions send in the name of the carrier's control, the wingman and the convoy come
// with their sender's speaker (the carrier's control officer, Kestrel Two's pilot, the Tenacity's
// captain), so the HUD shows that speaker's name and portrait rather than the bare radio, and
// the line itself does not name the sender again.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/message_line.h"
#include "platform/render/halcyx3d.h"
#include "tests/app/game_driver.h"
#include "tests/app/played_flight.h"
#include "tests/app/played_game_state.h"
#include "tests/app/played_keys.h"
#include "tests/support/test_paths.h"

namespace radio_speaker_play {

using namespace played::keys;

// What the HUD shows beside a radio line: the speaker's name and the picture file of its icon;
// both empty for a line without a speaker.
struct Shown {
  std::string name;
  std::string picture;
};

// Each radio line queued so far (by its text, as first queued) with its speaker.
class Radio {
 public:
  void Listen() {
    for (const MessageLine* line : gEngine->messageLines) {
      const std::string text = line->text.GetText();
      if (heard_.count(text)) continue;
      Shown shown;
      if (const ObjectInfoPort* speaker = line->speaker) {
        shown.name = speaker->GetName().GetText();
        shown.picture = speaker->GetIcon() ? speaker->GetIcon()->GetName() : "";
      }
      heard_[text] = shown;
    }
  }
  // The lines shown with the speaker's name.
  std::map<std::string, Shown> From(const std::string& speaker) const {
    std::map<std::string, Shown> lines;
    for (const auto& [text, shown] : heard_) {
      if (shown.name == speaker) lines[text] = shown;
    }
    return lines;
  }

 private:
  std::map<std::string, Shown> heard_;
};

struct Sender {
  const char* callSign;  // the name the HUD's header already gives: the line does not repeat it
  const char* speaker;
  const char* picture;
};

constexpr Sender kControl{"Vigilant Control", "Vigilant Control", "hud\\control-coalition.png"};
constexpr Sender kWingman{"Kestrel Two", "Kestrel Two", "hud\\portrait-coalition.png"};
constexpr Sender kConvoy{"Tenacity", "Oda Pell", "hud\\captain-traders.png"};

struct RadioCase {
  const char* campaign;
  // Plays the mission on from its start until everyone has spoken (the condition) or it is
  // clear that they never will.
  std::function<void(played::GameDriver&, const std::function<bool()>& heardAll)> play;
  std::vector<Sender> senders;
};

void PrintTo(const RadioCase& mission, std::ostream* out) { *out << mission.campaign; }

// Y to the destination, P, and time sped up (F8) until everyone has spoken.
void CruiseTo(played::GameDriver& game, const char* destination,
              const std::function<bool()>& heardAll) {
  ASSERT_TRUE(played::StepTargetTo(game, kY, destination)) << destination;
  game.PressKey(kP);
  game.PressKey(kF8);
  game.RunUntil(heardAll, 240 * kSecond);
}

const RadioCase kCases[] = {
    // The patrol: the launch clearance, then Kestrel Two formed up.
    {"demo",
     [](auto& game, auto& heardAll) { game.RunUntil(heardAll, 20 * kSecond); },
     {kControl, kWingman}},
    // The escort: control's briefing; at the Belvas gate the convoy, which at last moves off
    // without its escort.
    {"demo2",
     [](auto& game, auto& heardAll) {
       game.RunFor(7 * kSecond);
       CruiseTo(game, "Belvas gate approach", heardAll);
     },
     {kControl, kConvoy}},
    // The raid, which the carrier's wing beats off; then Kestrel Two at the Aurin gate.
    {"demo3",
     [](auto& game, auto& heardAll) {
       ASSERT_TRUE(
           game.RunUntil([] { return played::ObjectiveCompleted("Hold out against the raiders"); },
                         120 * kSecond));
       CruiseTo(game, "Aurin gate approach", heardAll);
     },
     {kControl, kWingman}},
    // The last stand: control calls the wings in.
    {"demo4",
     [](auto& game, auto& heardAll) { game.RunUntil(heardAll, 10 * kSecond); },
     {kControl}},
};

class RadioSpeakers : public ::testing::TestWithParam<RadioCase> {};

TEST_P(RadioSpeakers, TheMissionsLinesComeWithTheirSendersSpeakerAndPortrait) {
  const RadioCase& mission = GetParam();
  played::GameDriver game(testpaths::GameDir());
  ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
  Radio radio;
  game.Watch([&] { radio.Listen(); });
  ASSERT_TRUE(game.StartCampaign(mission.campaign));
  mission.play(game, [&] {
    for (const Sender& sender : mission.senders) {
      if (radio.From(sender.speaker).empty()) return false;
    }
    return true;
  });
  for (const Sender& sender : mission.senders) {
    const auto lines = radio.From(sender.speaker);
    EXPECT_FALSE(lines.empty()) << sender.callSign << " never spoke";
    for (const auto& [text, shown] : lines) {
      EXPECT_EQ(shown.picture, sender.picture) << text;
      EXPECT_FALSE(text.starts_with(std::string(sender.callSign) + ":")) << "named twice: " << text;
    }
  }
  EXPECT_EQ(played::ConsoleProblemLines(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(DemoCampaign, RadioSpeakers, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RadioCase>& info) {
                           return std::string(info.param.campaign);
                         });

}  // namespace radio_speaker_play
