// The player's commands after the world's update: battle stations, docking with a carrier,
// the tractor pick-up with its radio lines and its cancel, a friendly craft asked before it is
// taken, the order to board the player, and the debug keys.
#include <gtest/gtest.h>

#include <algorithm>

#include "ai/ai_action_dock.h"
#include "ai/ai_action_idle.h"
#include "ai/ai_mind.h"
#include "cockpit/battle_keys.h"
#include "cockpit/cockpit_keys.h"
#include "craft/cargo_bay.h"
#include "craft/tractor_beam.h"
#include "engine/core/startup.h"
#include "tests/cockpit/cockpit_fixture.h"
#include "tests/cockpit/cockpit_scan_codes.h"

namespace {

using namespace cockpit_key;

// A craft that keeps the numbered messages it is sent before handling them.
class NoisyCraft : public Craft {
 public:
  NoisyCraft() : Craft("", "config=crafts.talker", nullptr) {}
  // Records before passing on, so a message that reaches this craft while it handles another lands
  // later in the list. The sender and the last two arguments are not kept.
  void SendMessage(zObject* sender, std::int32_t id, std::int32_t hops, std::int32_t a,
                   std::int32_t b, std::int32_t c, std::int32_t d) override {
    sent.push_back(MessageRecorder::Sent{id, hops, a, b});
    Craft::SendMessage(sender, id, hops, a, b, c, d);
  }
  std::vector<MessageRecorder::Sent> sent;
};

// Makes a recording craft of the blue side the player. Tests set up targets around it, send one
// key through ReadBattleKeys and read the result from the crafts, their minds and the radio lines.
class CockpitBattleKeysTest : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    player = Member<NoisyCraft>(blue, nullptr, 0);
    player->SetName("player");
    MakePlayer(player);
  }

  // Reads the commands while the key is still down, then releases it, so that the next call counts
  // as a new press.
  void Key(int code) {
    Press(code);
    ReadBattleKeys();
    ReleaseAll({code});
  }
  // The Engine reports a key once it was released.
  void KeyReleased(int code) {
    Press(code);
    ReleaseAll({code});
    ReadBattleKeys();
  }

  // The player's cargo: a bay (or none), input points, a tractor beam that reaches (or one
  // that does not, or none).
  enum class Beam { kNone, kReaching, kShort };
  // Each part left out blocks a pick-up for its own reason. Bays and input points are added to
  // those already there, so call it once per SetUp.
  void Equip(bool bay, bool input, Beam beam) {
    if (bay) {
      auto* cargo = new CargoBay(player);
      cargo->SetCapacity(1000);
      player->cargoBays.push_back(cargo);
    }
    if (input) player->cargoInputPoints[player->cargoInputPointCount++] = Vector(0, 0, 10);
    if (beam != Beam::kNone) {
      player->tractorBeam = new TractorBeam(player, "effects.lightbeam");
      // Only a mounted beam reaches out.
      player->mounted = beam == Beam::kReaching;
    }
  }

  NoisyCraft* player = nullptr;
};

TEST_F(CockpitBattleKeysTest, BattleStationsKeyTellsTheWeapons) {
  Key(kG);
  EXPECT_TRUE(player->IsAtBattleStations());
  Key(kG);
  EXPECT_FALSE(player->IsAtBattleStations());
  // Checked before filtering; the loop then keeps just the messages with id 100102 and hop count
  // 3, since the craft may receive others.
  ASSERT_GE(player->sent.size(), 2u);
  std::vector<std::vector<std::int32_t>> arms;
  for (const auto& s : player->sent) {
    if (s.id == 100102 && s.hops == 3) arms.push_back({s.a, s.b});
  }
  // The first argument follows the switch: 1 from the press that turns battle stations on, 0 from
  // the one that turns them off.
  EXPECT_EQ(arms, (std::vector<std::vector<std::int32_t>>{{1, -3}, {0, -3}}));
}

TEST_F(CockpitBattleKeysTest, PickUpResultsOnTheRadio) {
  struct Case {
    const char* name;
    bool bay, input;
    Beam beam;
    const char* line;  // null: none
  };
  const Case cases[] = {
      {"started", true, true, Beam::kReaching, "Picking up  Crate"},
      {"no beam", true, true, Beam::kNone, "Unable to pick up  Crate: no tractor beams available"},
      {"out of range", true, true, Beam::kShort,
       "Unable to pick up  Crate: tractor beams out of range"},
      {"no input point", true, false, Beam::kReaching,
       "Unable to pick up  Crate: no cargo input points available"},
      {"no room", false, true, Beam::kReaching,
       "Unable to pick up  Crate: not enough room in cargo bay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case needs a new world and an unequipped player. The order keeps the calls paired, as
    // the framework runs SetUp before the test body and TearDown after it.
    TearDown();
    SetUp();
    Equip(c.bay, c.input, c.beam);
    Ball* crate = AddBall(0, 0, 100, 1.0f, "crate");
    // The radio line puts a type before the name. A ball has none, which leaves the two spaces in
    // the expected texts.
    crate->SetFullName("Crate");
    player->SetTarget(crate, false);
    Key(kB);
    EXPECT_EQ(RadioLines(), (std::vector<std::string>{c.line}));
  }
}

TEST_F(CockpitBattleKeysTest, SecondPressCancelsAPickUp) {
  Equip(true, true, Beam::kReaching);
  Ball* crate = AddBall(0, 0, 100, 1.0f, "crate");
  player->SetTarget(crate, false);
  Key(kB);
  EXPECT_TRUE(player->autopilotOn);
  Key(kB);
  EXPECT_FALSE(player->autopilotOn);
  // The line of the first press is still in the list, so only the last one is compared.
  EXPECT_EQ(RadioLines().back(), "Not picking up anything");
  // The released beam drops the target; aimed again, the next press starts a new pick-up.
  player->SetTarget(crate, false);
  Key(kB);
  EXPECT_TRUE(player->autopilotOn);
}

TEST_F(CockpitBattleKeysTest, HostileCraftIsTakenWithoutAsking) {
  Equip(true, true, Beam::kReaching);
  Craft* raider = Member(red, "crafts.hauler", 0, 0, 100);
  raider->SetFullName("Raider");
  player->SetTarget(raider, false);
  Key(kB);
  // For a craft the type, here "Test hauler", stands before the full name set above.
  EXPECT_EQ(RadioLines(), (std::vector<std::string>{"Picking up Test hauler Raider"}));
}

TEST_F(CockpitBattleKeysTest, OtherCraftsAreTakenOnlyWhenTheyAgreeToBoard) {
  struct Case {
    const char* name;
    bool ownSide;  // the player's side (an ally) or a side neither ally nor enemy
    bool busy;     // its mind runs an order that may not be interrupted
    bool takenAboard;
  };
  const Case cases[] = {
      {"ally agrees", true, false, true},
      {"ally on an order it keeps", true, true, false},
      {"neutral refuses", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Affiliation* neutral = Side("mute");
    Equip(true, true, Beam::kReaching);
    Craft* other = Member(c.ownSide ? blue : neutral, "crafts.hauler", 0, 0, 100);
    other->SetFullName("Friend");
    auto* mind = new AIMind(other);
    other->aiMind = mind;
    auto* order = new AIActionIdle(100.0f, false);
    // The idle order would run for 100 seconds, so the mind is occupied in every case; this flag
    // alone decides whether boarding may replace it.
    order->interruptible = !c.busy;
    mind->SubmitAction(order, true);
    player->SetTarget(other, false);
    Key(kB);
    EXPECT_EQ(player->autopilotOn, c.takenAboard);
    // FindIndex gives -1 for a variable the craft does not have, so the mark must exist exactly
    // when the craft is taken.
    EXPECT_EQ(other->FindIndex("waiting_for_pickup") != -1, c.takenAboard);
    const auto* board = dynamic_cast<const AIActionDock*>(mind->GetCurrentAction());
    // The cast gives null while the idle order still runs, which counts as not boarding.
    EXPECT_EQ(board && board->Boards(player), c.takenAboard);
    const std::vector<std::string> lines = RadioLines();
    // Counts the one line instead of comparing the list, so other radio lines do not matter here.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Picking up Test hauler Friend"),
              c.takenAboard ? 1 : 0);
  }
}

TEST_F(CockpitBattleKeysTest, WithoutAnAffiliationNoCraftIsPickedUp) {
  Equip(true, true, Beam::kReaching);
  player->SetAffiliation(nullptr);
  // A hostile craft would be taken without asking, so only the player's missing side can stop this
  // pick-up. The target stays as well, unlike after a cancel.
  Craft* raider = Member(red, "crafts.hauler", 0, 0, 100);
  player->SetTarget(raider, false);
  Key(kB);
  EXPECT_FALSE(player->autopilotOn);
  EXPECT_FALSE(player->autopilotManual);
  EXPECT_TRUE(RadioLines().empty());
  EXPECT_EQ(player->GetTarget(), raider);
}

TEST_F(CockpitBattleKeysTest, CarrierTakesThePlayerAndItsVisibleWingmen) {
  player->playerControllable = true;
  player->autopilotOn = true;  // pulling something in: the carrier still wins
  Craft* carrier = Member(blue, "crafts.hauler", 0, 0, 500);
  carrier->playerDockable = true;
  carrier->cargoInputPoints[carrier->cargoInputPointCount++] = Vector(0, 0, 10);
  Craft* wingman = Member(blue, "crafts.talker", 50, 0, 0);
  Craft* stranger = Member(blue, "crafts.talker", -50, 0, 0);
  // This link is what makes a wingman: the stranger is of the same side and type and as far away,
  // but has no commander and is left alone.
  wingman->wingCommander.id = player->GetId();
  player->SetTarget(carrier, false);
  Key(kB);
  // Still on, because the press went to the carrier and did not cancel the player's own pull.
  EXPECT_TRUE(player->autopilotOn);
  EXPECT_TRUE(carrier->autopilotManual);
  EXPECT_EQ(wingman->GetNumber("is_slave"), 1.0);
  // The wingman is bound to the carrier that takes it in, not to the player it follows.
  EXPECT_EQ(wingman->GetNumber("master_id"), carrier->GetId());
  EXPECT_EQ(stranger->FindIndex("is_slave"), -1);
  // The empty check comes first because back() on an empty list is undefined.
  EXPECT_TRUE(RadioLines().empty() || RadioLines().back() != "Not picking up anything");
}

TEST_F(CockpitBattleKeysTest, BusyCarrierOnlySaysSo) {
  player->playerControllable = true;
  Craft* carrier = Member(blue, "crafts.hauler", 0, 0, 500);
  carrier->playerDockable = true;
  // A carrier already pulling something in counts as busy: the press neither starts it on the
  // player nor binds the wingman.
  carrier->autopilotOn = true;
  Craft* wingman = Member(blue, "crafts.talker", 50, 0, 0);
  wingman->wingCommander.id = player->GetId();
  player->SetTarget(carrier, false);
  Key(kB);
  EXPECT_FALSE(carrier->autopilotManual);
  EXPECT_EQ(wingman->FindIndex("is_slave"), -1);
}

TEST_F(CockpitBattleKeysTest, NumpadSlashOrdersTheTargetAboardAtOnce) {
  Craft* wingman = Member(blue, "crafts.talker", 0, 0, 100);
  auto* mind = new AIMind(wingman);
  wingman->aiMind = mind;
  auto* patrol = new AIActionIdle(100.0f, false);
  mind->SubmitAction(patrol, true);
  // Without a target, and on a craft without a mind, the key does nothing.
  Key(kNumpadSlash);
  Craft* mindless = Member(blue, "crafts.talker", 0, 0, 200);
  player->SetTarget(mindless, false);
  Key(kNumpadSlash);
  EXPECT_EQ(mind->GetCurrentAction(), patrol);
  player->SetTarget(wingman, false);
  // Held over several frames, the key orders once.
  Press(kNumpadSlash);
  ReadBattleKeys();
  // Moves the keyboard on by a frame with the key still down, so the second read sees a held key
  // and not a new press.
  Poll();
  ReadBattleKeys();
  ReleaseAll({kNumpadSlash});
  const auto* board = dynamic_cast<const AIActionDock*>(mind->GetCurrentAction());
  ASSERT_NE(board, nullptr);
  EXPECT_TRUE(board->Boards(player));
  // The patrol order is pushed back into the queue, not dropped, and resumes its place behind the
  // boarding. A second order from the held key would show up here as well.
  ASSERT_EQ(mind->GetQueueCount(), 1);
  EXPECT_EQ(mind->GetQueuedAction(0), patrol);
  EXPECT_TRUE(RadioLines().empty());
}

TEST_F(CockpitBattleKeysTest, DebugKeysNeedTheDebugSwitch) {
  // The switch is global and outlives the test, so its value is put back at the end.
  const std::int32_t saved = gStartup.debugSwitch;
  Craft* other = Member(blue, "crafts.talker", 0, 0, 300);
  player->SetTarget(other, false);
  gStartup.debugSwitch = 0;
  KeyReleased(kK);
  KeyReleased(kO);
  EXPECT_EQ(PlayerCraft, player);
  EXPECT_NE(world->GetCameraTarget(), other);
  gStartup.debugSwitch = 1;
  // Set to a value other than zero so that the reset by the camera key can be seen; the damage
  // further down is set for the same reason.
  CameraShake = 5.0f;
  KeyReleased(kK);
  EXPECT_EQ(world->GetCameraTarget(), other);
  EXPECT_EQ(world->GetCameraOffset(), Position());
  EXPECT_EQ(CameraShake, 0.0f);
  EXPECT_EQ(PlayerCraft, player);
  other->recentDamage = 40.0f;
  KeyReleased(kO);
  // Taking over a craft has to change all three records of the player together: the global
  // pointer, the engine's pointer and the handle's id.
  EXPECT_EQ(PlayerCraft, other);
  EXPECT_EQ(engine->playerCraft, other);
  EXPECT_EQ(PlayerHandle.id, other->GetId());
  EXPECT_EQ(other->recentDamage, 0.0f);
  gStartup.debugSwitch = saved;
}

}  // namespace
