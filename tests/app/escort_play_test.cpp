// The first two missions played in this process as a player meets them, through keys only: the
// escort's opening shot, the convoy that waits for its escort, a raider left far out after a
// fight, a raider drawn out by a faster craft, and the patrol's wingman. The raider waves are
// placed as their scenes place them; the tests then put a raider where a long chase could leave
// it, or the player's fighter before a raider.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "cockpit/cockpit_state.h"
#include "craft/autopilot_drive.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/ports/presentation.h"
#include "objects/position_units.h"
#include "platform/render/halcyx3d.h"
#include "tests/app/game_driver.h"
#include "tests/app/plain_tactic.h"
#include "tests/app/played_flight.h"
#include "tests/app/played_game_state.h"
#include "tests/app/played_keys.h"
#include "tests/support/test_paths.h"
#include "ui/widgets/button.h"
#include "world/dimension.h"
#include "world/script_dimension.h"

namespace escort_play {

using namespace played::keys;

using played::Distance;
using played::Named;
using played::Player;
using played::World;

// Y to the destination, then P: the autopilot flies there.
void FlyTo(played::GameDriver& game, const std::string& name) {
  ASSERT_TRUE(played::AutopilotTo(game, name)) << name;
}

// As the radio says: to the Belvas gate approach (Y, P), the convoy's captain answered, the
// hyperdrive list's jump to Vessen high orbit, until the raiders' first wave is on its way.
void LeadTheConvoyToHighOrbit(played::GameDriver& game) {
  game.RunFor(7 * kSecond);
  FlyTo(game, "Belvas gate approach");
  const char* reply = "Follow my lead: we jump together.";
  ASSERT_TRUE(game.RunUntil([&] { return game.Shows(reply); }, 60 * kSecond));
  ASSERT_TRUE(game.Click(reply));
  ASSERT_TRUE(game.ClickStyled("button-fp-hyperspace"));
  game.RunFor(500);
  ASSERT_TRUE(game.Click("Vessen high orbit"));
  ASSERT_TRUE(game.RunUntil(
      [] { return played::ObjectiveOpen("Drive off the raiders at high orbit"); }, 90 * kSecond));
}

class EscortPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
    ASSERT_TRUE(game.StartCampaign("demo2"));
  }
  played::GameDriver game{testpaths::GameDir()};
};

// The opening shot: the camera is out at the convoy, near it and looking at it, then back at
// the fighter; afterwards the cockpit has the camera again, following the fighter.
TEST_F(EscortPlay, TheOpeningShotShowsTheConvoyThenTheFighter) {
  bool sawConvoy = false, backAtFighter = false;
  for (std::uint32_t end = game.NowMs() + 12 * kSecond; game.NowMs() < end;) {
    ASSERT_TRUE(game.Pass());
    Dimension* world = World();
    WorldObject* convoy = Named("tenacity");
    ASSERT_TRUE(world && convoy && Player());
    const Position eye = world->GetCameraPosition();
    const Vector look = world->GetWorldScene()->GetCamera()->GetViewDirection().GetNormalized();
    const Vector toConvoy = WorldUnitsBetween(convoy->GetPosition(), eye);
    if (toConvoy.GetLength() < 300.0f && look.GetDotWith(toConvoy.GetNormalized()) > 0.95f) {
      sawConvoy = true;
    }
    if (sawConvoy && Distance(eye, Player()->GetPosition()) < 100.0f) backAtFighter = true;
  }
  EXPECT_TRUE(sawConvoy) << "the camera never went out to the convoy";
  EXPECT_TRUE(backAtFighter) << "the camera never came back to the fighter";
  EXPECT_EQ(World()->GetAnimatorCount(), 0);
  EXPECT_EQ(World()->GetCameraTarget(), Player());
  EXPECT_EQ(played::ConsoleProblemLines(), std::vector<std::string>());
}

// Met at the Belvas gate approach, the convoy waits for its escort; when the player's
// hyperdrive jumps for high orbit (picked in the hyperdrive list, as the radio says) it jumps
// too, and reaches high orbit with the player there.
TEST_F(EscortPlay, TheConvoyWaitsForItsEscortAndJumpsWithIt) {
  game.RunFor(7 * kSecond);
  FlyTo(game, "Belvas gate approach");
  ASSERT_TRUE(game.RunUntil(
      [] { return played::ObjectiveCompleted("Meet the convoy at the Belvas gate approach"); },
      40 * kSecond));
  WorldObject* convoy = Named("tenacity");
  ASSERT_TRUE(convoy);
  const Position waiting = convoy->GetPosition();
  game.RunFor(30 * kSecond);
  EXPECT_LT(Distance(convoy->GetPosition(), waiting), 2000.0f)
      << "the convoy left without its escort";

  // As the radio says: the hyperdrive list (>>), Vessen high orbit.
  ASSERT_TRUE(game.ClickStyled("button-fp-hyperspace"));
  game.RunFor(500);
  ASSERT_TRUE(game.Click("Vessen high orbit"));
  ASSERT_TRUE(game.RunUntil(
      [] { return played::ObjectiveCompleted("See the convoy safely to Vessen high orbit"); },
      60 * kSecond));
  WorldObject* highOrbit = Named("nav1");
  ASSERT_TRUE(highOrbit);
  EXPECT_LT(Distance(Player()->GetPosition(), highOrbit->GetPosition()), 10000.0f)
      << "the convoy reached high orbit before its escort";
  EXPECT_EQ(played::ConsoleProblemLines(), std::vector<std::string>());
}

// The first wave at high orbit is the lead's to meet: with the lead idle, Kestrel Two holds her
// fire for a few seconds, and both raiders are still there four seconds after they appear.
TEST_F(EscortPlay, TheFirstWaveWaitsForTheLead) {
  game.RunFor(7 * kSecond);
  FlyTo(game, "Belvas gate approach");
  ASSERT_TRUE(game.RunUntil(
      [] { return played::ObjectiveCompleted("Meet the convoy at the Belvas gate approach"); },
      40 * kSecond));
  ASSERT_TRUE(game.ClickStyled("button-fp-hyperspace"));
  game.RunFor(500);
  ASSERT_TRUE(game.Click("Vessen high orbit"));
  ASSERT_TRUE(game.RunUntil([] { return Named("w1a") && Named("w1b"); }, 120 * kSecond));
  game.RunFor(4 * kSecond);
  for (const char* raider : {"w1a", "w1b"}) {
    WorldObject* craft = Named(raider);
    EXPECT_TRUE(craft && !craft->IsKilled()) << raider << " was shot down before the lead acted";
  }
  EXPECT_EQ(played::ConsoleProblemLines(), std::vector<std::string>());
}

// A raider of the second wave far out after a fight (200 km from high orbit, flying away at
// full speed, with no target and nothing hostile within its reach) comes back to the fight at
// high orbit, where the player can finish it, instead of staying out there.
TEST_F(EscortPlay, ARaiderFarOutWithNothingInReachComesBack) {
  game.RunFor(2 * kSecond);
  ASSERT_TRUE(World()->LoadObjectFile("scenes.demo2.wave2", nullptr));
  game.RunFor(100);
  Craft* raider = AsCraftObject(Named("w2b"));
  ASSERT_TRUE(raider);
  const Position highOrbit = Named("nav1")->GetPosition();
  raider->SetPosition(highOrbit + Position::FromDoubles(0.0, 200000.0, 0.0));
  raider->SetVelocity(Vector(0.0f, raider->maxSublightVelocity, 0.0f));
  raider->SetTarget(nullptr, true);
  const bool back = game.RunUntil(
      [&] {
        Craft* out = AsCraftObject(Named("w2b"));
        return !out || Distance(out->GetPosition(), highOrbit) < 20000.0f;
      },
      8 * 60 * kSecond);
  EXPECT_TRUE(back) << "the raider stayed "
                    << Distance(AsCraftObject(Named("w2b"))->GetPosition(), highOrbit)
                    << " units from high orbit";
}

// A raider of the first wave that goes for a craft faster than itself (the player's fighter,
// kept from harm and flying off at 1000 m/s) follows it only so far: 25 km from high orbit, the
// nav point it keeps, it lets it go and flies back, where before it chased it without end.
TEST_F(EscortPlay, ARaiderDrawnOutByAFasterCraftBreaksOffAndComesBack) {
  game.RunFor(2 * kSecond);
  ASSERT_TRUE(World()->LoadObjectFile("scenes.demo2.wave1", nullptr));
  game.RunFor(100);
  Craft* raider = AsCraftObject(Named("w1a"));
  Craft* player = Player();
  ASSERT_TRUE(raider && player);
  const Position highOrbit = Named("nav1")->GetPosition();
  player->SetDestructible(false);
  player->SetPosition(raider->GetPosition() + Position::FromDoubles(0.0, 0.0, -2000.0));
  ASSERT_TRUE(game.RunUntil([&] { return raider->GetTarget() == player; }, 30 * kSecond));
  const Vector away = WorldUnitsBetween(player->GetPosition(), highOrbit).GetNormalized() * 1000.0f;
  constexpr float kLeash = 25000.0f;
  float farthest = 0.0f;
  bool brokeOff = false, back = false;
  for (const std::uint32_t end = game.NowMs() + 150 * kSecond; game.NowMs() < end && !back;) {
    player->SetVelocity(away);
    ASSERT_TRUE(game.Pass());
    ASSERT_EQ(AsCraftObject(Named("w1a")), raider)
        << "the raider is gone, after going " << farthest << " units out";
    const float out = Distance(raider->GetPosition(), highOrbit);
    farthest = std::max(farthest, out);
    if (out > 0.8f * kLeash && raider->GetTarget() == nullptr) brokeOff = true;
    back = brokeOff && out < 12000.0f;
  }
  EXPECT_TRUE(brokeOff) << "the raider never let the fighter go; it is "
                        << Distance(raider->GetPosition(), highOrbit) << " units out";
  EXPECT_LT(farthest, kLeash + 5000.0f);
  EXPECT_TRUE(back) << "the raider stayed " << Distance(raider->GetPosition(), highOrbit)
                    << " units from high orbit";
}

// The two raider waves fought as a newcomer without aim can (see below), until the second one
// breaks and the canister's objective opens.
void BreakBothWaves(played::GameDriver& game) {
  game.PressKey(kM);
  game.PressKey(kRightShift);
  const std::uint32_t end = game.NowMs() + 6 * 60 * kSecond;
  while (!played::ObjectiveCompleted("Break the raiders' second wave") && game.NowMs() < end) {
    ASSERT_TRUE(game.Flying()) << "the lead was shot down after " << game.NowMs() << " ms";
    game.PressKey(kU);
    game.HoldKeys({kLeftCtrl, kA}, 60);
    game.PressKey(kTwo);
    game.HoldKeys({kRight, kSpace}, 2 * kSecond);
    game.HoldKeys({kTab, kSpace}, 3 * kSecond);
    game.HoldKey(kSpace, 3 * kSecond);
  }
  ASSERT_TRUE(played::ObjectiveCompleted("Drive off the raiders at high orbit"));
  ASSERT_TRUE(played::ObjectiveCompleted("Break the raiders' second wave"));
  ASSERT_TRUE(game.Flying());
  game.PressKey(kM);
  ASSERT_TRUE(game.RunUntil(
      [] { return played::ObjectiveOpen("Tractor the Tenacity's lost canister"); }, 30 * kSecond));
  game.RunFor(2 * kSecond);
}

// The canister targeted: X to match its speed, then B; the beam draws it into the hold.
void StopAndTractorTheTarget(played::GameDriver& game) {
  game.PressKey(kX);
  game.RunFor(3 * kSecond);
  game.PressKey(kB);
  ASSERT_TRUE(game.RunUntil(
      [] { return played::ObjectiveCompleted("Tractor the Tenacity's lost canister"); },
      90 * kSecond));
}

// T until the carrier is the target, then B: the mission ends aboard her, with nothing wrong
// said on the console.
void DockWithTheVigilant(played::GameDriver& game) {
  ASSERT_TRUE(played::StepTargetTo(game, kT, "Carrier Vigilant"));
  game.PressKey(kB);
  EXPECT_TRUE(game.RunUntil(
      [] { return played::ObjectiveCompleted("Dock with the Vigilant to deliver the canister"); },
      120 * kSecond));
  EXPECT_EQ(played::ConsoleProblemLines(), std::vector<std::string>());
}

// The escort played to its end as its radio and objectives teach it, by keys: the two raider
// waves fought as a newcomer without aim can (hostile craft only (M), full throttle (right
// Shift), then again and again the nearest raider (U), the wingmen sent at it (Ctrl+A) and the
// missiles (2, SPACE held) while the craft turns (RIGHT held) for two seconds, then flies on,
// three seconds of them on the afterburner (TAB): weaving across the fight); the lost canister
// by Y until it is the target, X to match its speed (a craft flying on leaves the canister its
// beam holds trailing behind), then B (this course's fight leaves the lead within the beam's
// reach; the next test takes one that does not); the carrier by T until
// it is the target, then B. The waves break, the lead lives through them, and the mission ends
// aboard the carrier. (Flown straight ahead the lead left the fight and hit Vessen Prime;
// circling tight, the craft bled its speed and a raider rammed it. The canister, too small to be
// seen from afar, was not among Y's targets; the fighter's own tractor beam, not on a device it
// carries, never reached it; and its hatch, inside its collision spheres, broke the canister.)
TEST_F(EscortPlay, TheEscortPlaysToItsEndByTheKeysItTeaches) {
  ASSERT_NO_FATAL_FAILURE(LeadTheConvoyToHighOrbit(game));
  ASSERT_NO_FATAL_FAILURE(BreakBothWaves(game));
  ASSERT_TRUE(played::StepTargetTo(game, kY, "Tenacity's canister"));
  ASSERT_NO_FATAL_FAILURE(StopAndTractorTheTarget(game));
  ASSERT_NO_FATAL_FAILURE(DockWithTheVigilant(game));
}

// A lead the fight left 35 km from the canister (the beam reaches 20 km, and the autopilot takes
// no trip under 60 km) brings it in as the objectives list says: the hyperdrive list to the
// Belvas gate approach and back to Vessen high orbit, where the canister drifts; then Y, X and B.
TEST_F(EscortPlay, ALeadOutOfTheBeamsReachHyperdrivesAwayAndBackToTheCanister) {
  ASSERT_NO_FATAL_FAILURE(LeadTheConvoyToHighOrbit(game));
  ASSERT_NO_FATAL_FAILURE(BreakBothWaves(game));
  WorldObject* canister = Named("lost-can");
  ASSERT_TRUE(canister);
  Player()->SetPosition(Position::AddVector(canister->GetPosition(), Vector(0, 0, 1), 35000.0f));
  ASSERT_TRUE(played::StepTargetTo(game, kY, "Tenacity's canister"));
  game.PressKey(kX);
  game.RunFor(3 * kSecond);
  game.PressKey(kB);
  game.RunFor(10 * kSecond);
  ASSERT_FALSE(played::ObjectiveCompleted("Tractor the Tenacity's lost canister"));
  ASSERT_TRUE(played::ObjectiveOpen(
      "Out of range? Fly at it, or hyperdrive to Belvas gate approach and back to Vessen high "
      "orbit"));

  for (const char* destination : {"Belvas gate approach", "Vessen high orbit"}) {
    ASSERT_TRUE(game.ClickStyled("button-fp-hyperspace")) << destination;
    game.RunFor(500);
    ASSERT_TRUE(game.Click(destination)) << destination;
    game.RunFor(kSecond);
    ASSERT_TRUE(
        game.RunUntil([] { return Player()->autopilotDrive->GetState() == AutopilotDrive::kIdle; },
                      120 * kSecond))
        << destination;
  }
  EXPECT_LT(Distance(Player()->GetPosition(), canister->GetPosition()), 20000.0f);
  ASSERT_TRUE(played::StepTargetTo(game, kY, "Tenacity's canister"));
  ASSERT_NO_FATAL_FAILURE(StopAndTractorTheTarget(game));
  ASSERT_NO_FATAL_FAILURE(DockWithTheVigilant(game));
}

// A lead the fight left within the beam's reach, with the canister above the craft, where the
// hull hides it from the emitter under the nose: Y, X and B, and a beam draws it in. (With one
// emitter the beam held the canister where it lay, and a canister that had been pulled drifted
// off for good.)
class CanisterAbove : public EscortPlay, public ::testing::WithParamInterface<float> {};

TEST_P(CanisterAbove, YXAndBDrawItIntoTheHold) {
  ASSERT_NO_FATAL_FAILURE(LeadTheConvoyToHighOrbit(game));
  ASSERT_NO_FATAL_FAILURE(BreakBothWaves(game));
  WorldObject* canister = Named("lost-can");
  ASSERT_TRUE(canister);
  Vector below(0.3f, -1.0f, -0.2f);
  below.Rotate(Player()->GetWorldDirection());
  Player()->SetPosition(
      Position::AddVector(canister->GetPosition(), below.GetNormalized(), GetParam()));
  ASSERT_TRUE(played::StepTargetTo(game, kY, "Tenacity's canister"));
  const float from = Distance(Player()->GetPosition(), canister->GetPosition());
  ASSERT_NO_FATAL_FAILURE(StopAndTractorTheTarget(game));
  EXPECT_GT(from, GetParam() - 1000.0f) << "the lead was not that far out";
}

INSTANTIATE_TEST_SUITE_P(BeamsReach, CanisterAbove, ::testing::Values(11000.0f, 19000.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                           return std::to_string(static_cast<int>(info.param / 1000)) + "km";
                         });

// The raiders of both waves shot down as they appear (the fight itself is the tests' above),
// until the canister's objective opens.
void ShootDownBothWaves(played::GameDriver& game) {
  const std::vector<std::vector<const char*>> waves = {{"w1a", "w1b"}, {"w2a", "w2b", "w2c"}};
  for (const std::vector<const char*>& wave : waves) {
    ASSERT_TRUE(game.RunUntil(
        [&] {
          return std::all_of(wave.begin(), wave.end(),
                             [](const char* name) { return Named(name) != nullptr; });
        },
        90 * kSecond));
    for (const char* raider : wave) {
      Named(raider)->ApplyDamage(Vector(), 1.0e9f, Vector(), Player(), WorldObject::kDamageShot);
    }
  }
  ASSERT_TRUE(game.RunUntil(
      [] { return played::ObjectiveOpen("Tractor the Tenacity's lost canister"); }, 60 * kSecond));
  game.RunFor(2 * kSecond);
}

Button* HyperdriveEntry(const std::string& caption) {
  for (UIWidget* widget : HyperdriveButtons) {
    auto* button = static_cast<Button*>(widget);
    if (caption == button->GetText()) return button;
  }
  return nullptr;
}

// After the ambush, the hyperdrive list as a player meets it with the canister targeted 10 km
// off: every entry takes a press at its drawn caption. The mission opens the autopilot to the
// Belvas gate approach and Vessen high orbit only: those are in the style's colours and a click
// engages the autopilot (which closes the list); the others, the canister among them, are
// orange, and a click is refused (the refusal sound; the list stays open).
TEST_F(EscortPlay, TheHyperdriveListAfterTheAmbushTakesClicksAsItsColoursSay) {
  ASSERT_NO_FATAL_FAILURE(LeadTheConvoyToHighOrbit(game));
  ASSERT_NO_FATAL_FAILURE(ShootDownBothWaves(game));
  ASSERT_TRUE(played::StepTargetTo(game, kY, "Tenacity's canister"));
  const Color orange(1.0f, 0.5f, 0.0f);
  struct Entry {
    const char* caption;
    bool open;
  };
  for (const Entry& entry :
       {Entry{"Tenacity's canister", false}, Entry{"Aurin gate approach", false},
        Entry{"Proving ground gate approach", false}, Entry{"Vessen high orbit", true},
        Entry{"Belvas gate approach", true}}) {
    SCOPED_TRACE(entry.caption);
    if (!played::HyperdriveListOpen()) {
      ASSERT_TRUE(game.ClickStyled("button-fp-hyperspace"));
      game.RunFor(500);
    }
    ASSERT_TRUE(game.RunUntil(
        [] { return Player()->autopilotDrive->GetState() == AutopilotDrive::kIdle; }, 5 * kSecond));
    Button* button = HyperdriveEntry(entry.caption);
    ASSERT_TRUE(button);
    const Color& shown = button->normalColor;
    EXPECT_EQ(shown.r == orange.r && shown.g == orange.g && shown.b == orange.b, !entry.open);
    // The caption is printed centred on its text point.
    ASSERT_TRUE(game.PointAt(button->GetScreenX() + static_cast<int>(button->textX),
                             button->GetScreenY() + button->GetHeight() / 2));
    plat::input::ScriptedInput input;
    input.Button(0, true);
    game.RunFor(3 * played::GameDriver::kStepMs);
    EXPECT_TRUE(HyperdriveEntry(entry.caption)->pressed) << "the press went elsewhere";
    input.Button(0, false);
    game.RunFor(3 * played::GameDriver::kStepMs);
    EXPECT_EQ(played::HyperdriveListOpen(), !entry.open);
  }
  EXPECT_NE(Player()->autopilotDrive->GetState(), AutopilotDrive::kIdle)
      << "the autopilot did not take the Belvas gate approach";
}

// The two raider waves flown as a newcomer flies them who does only what the radio taught (the
// throttle pushed up, not to full; U, Ctrl+A, the nose turned onto the raider, SPACE; no
// afterburner, no weave): on several courses of the fight (seeds), most are won.
TEST(EscortFights, APlainTacticWinsBothWavesOnMostCourses) {
  constexpr std::uint32_t kCourses = 6;
  std::uint32_t won = 0;
  std::string courses;
  for (std::uint32_t seed = 1; seed <= kCourses; ++seed) {
    played::GameDriver game(testpaths::GameDir(), "null", seed);
    ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
    ASSERT_TRUE(game.StartCampaign("demo2"));
    ASSERT_NO_FATAL_FAILURE(LeadTheConvoyToHighOrbit(game));
    const bool win = played::FightPlainly(game, "Break the raiders' second wave", 5 * 60 * kSecond);
    won += win ? 1 : 0;
    courses += " " + std::to_string(seed) +
               (win             ? ":won"
                : game.Flying() ? ":unfinished"
                                : ":lost");
  }
  EXPECT_GE(won * 3, kCourses * 2) << won << " of " << kCourses << " courses won:" << courses;
}

// The text of the HUD's radio line now.
std::string ShownRadioLine() {
  String* text = gEngine->hudTextWindow ? gEngine->hudTextWindow->GetWidgetText() : nullptr;
  return text ? text->GetText() : "";
}

// The escort flown after the patrol, as New game leads there (Kestrel Two keeps the patrol's
// conversation): the convoy's captain answered, the hyperdrive list's jump to high orbit, and
// nothing else answered. The raiders' warning still reaches the radio: no conversation waiting
// for a reply holds it back.
TEST(EscortAfterThePatrol, TheRaidersWarningReachesTheRadio) {
  played::GameDriver game(testpaths::GameDir());
  ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
  ASSERT_TRUE(game.StartCampaign("demo"));
  gEngine->ExecuteConsoleCommand("loadmission(missions.demo2)");
  ASSERT_NO_FATAL_FAILURE(LeadTheConvoyToHighOrbit(game));
  const std::string warning = "Raiders! Two of them, coming for us.";
  EXPECT_TRUE(game.RunUntil([&] { return ShownRadioLine() == warning; }, 60 * kSecond))
      << "the radio shows \"" << ShownRadioLine() << "\"";
}

// The patrol's wingman, Kestrel Two, flies on the lead's wing: after the launch she keeps close
// as the lead flies off, follows the lead's autopilot to the Aurin gate approach and takes on
// the raider scout there.
TEST(PatrolPlay, KestrelTwoFliesOnTheLeadsWing) {
  played::GameDriver game(testpaths::GameDir());
  ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
  ASSERT_TRUE(game.StartCampaign("demo"));
  game.HoldKey(kA, 3 * kSecond);
  game.RunFor(20 * kSecond);
  WorldObject* wingman = Named("venn");
  ASSERT_TRUE(wingman);
  EXPECT_GT(Player()->GetVelocityRef().GetLength(), 100.0f);
  EXPECT_LT(Distance(wingman->GetPosition(), Player()->GetPosition()), 1500.0f)
      << "Kestrel Two stayed behind";

  FlyTo(game, "Aurin gate approach");
  ASSERT_TRUE(game.RunUntil(
      [] { return played::ObjectiveCompleted("Fly to the Aurin gate approach"); }, 60 * kSecond));
  const bool joined = game.RunUntil(
      [&] { return Distance(wingman->GetPosition(), Player()->GetPosition()) < 5000.0f; },
      60 * kSecond);
  EXPECT_TRUE(joined) << "Kestrel Two is "
                      << Distance(wingman->GetPosition(), Player()->GetPosition())
                      << " units from the lead at the gate";
  // There she takes on the raider scout with the lead, once the lesson has left the lead time
  // for a first attack.
  WorldObject* scout = Named("scout1");
  ASSERT_TRUE(scout);
  EXPECT_TRUE(game.RunUntil(
      [&] {
        WorldObject* target = AsCraftObject(wingman)->GetTarget();
        return !Named("scout1") || (target && target->GetRoot() == scout);
      },
      60 * kSecond))
      << "Kestrel Two left the scout alone";
  EXPECT_EQ(played::ConsoleProblemLines(), std::vector<std::string>());
}

}  // namespace escort_play
