// The player's death: the lines, the "killed" screen with its menu, the death camera, and the
// last directions kept while the player craft lives.
#include <gtest/gtest.h>

#include <cmath>

#include "cockpit/player_death.h"
#include "engine/core/startup.h"
#include "tests/cockpit/cockpit_fixture.h"
#include "tests/world/star_system_fixture.h"

namespace {

class CockpitDeathTest : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    // The startup record is global and outlives the test, so its screen number is kept here and
    // put back in TearDown.
    savedKilledScreen_ = gStartup.killedScreen;
    gStartup.killedScreen = engine->CreateScreen("killed");
    engine->AddCursor("arrow", 0, 0);
    engine->AddCursor("cross", 0, 0);
    // Starts on the second cursor, so that the change to cursor 0 at death can be seen.
    engine->SelectCursor(1);
    Factories().deathMenu = [this] { return &menu; };
    player = Player(blue, 0, 0, 0);
  }
  void TearDown() override {
    gStartup.killedScreen = savedKilledScreen_;
    CockpitTest::TearDown();
  }

  // The player craft is gone from the world.
  void Kill() { PlayerHandle = ObjectHandle{999999, 0}; }

  TargetListener menu;
  Craft* player = nullptr;

 private:
  std::int32_t savedKilledScreen_ = -1;
};

TEST_F(CockpitDeathTest, TauntsByTheDraw) {
  struct Case {
    int draw;
    const char* taunt;
  };
  // The expected taunts fit draw * 5 / 32767 rounded down: 3276 gives 0, 6554 gives 1 and 32766
  // gives 4. The top draw, 32767, gives 5, one past the last taunt, and must fall back to the
  // first.
  for (const Case& c :
       {Case{0, "So... What now?"}, Case{3276, "So... What now?"},
        Case{6554, "Had enough already?"}, Case{13107, "Try again?"},
        Case{19661, "Better luck next time"}, Case{32766, "No winning ticket, no prize"},
        Case{32767, "So... What now?"}}) {
    EXPECT_STREQ(DeathTaunt(c.draw), c.taunt) << c.draw;
  }
}

TEST_F(CockpitDeathTest, WhileAliveTheLastDirectionsAreKept) {
  // Turned off its starting heading, so directions left at a default would not match.
  player->SetDirection(Rotation(Vector(0, 1, 0), 1.0f));
  UpdatePlayerState();
  EXPECT_EQ(Parts(LastPlayerForward), Parts(player->GetForwardAxis()));
  EXPECT_EQ(Parts(LastPlayerUp), Parts(player->GetUpAxis()));
  EXPECT_EQ(PlayerCraft, player);
  EXPECT_TRUE(CentreTexts().empty());
}

TEST_F(CockpitDeathTest, TheDeathIsAnnouncedOnceAndTheCameraTurns) {
  UpdatePlayerState();
  const Vector forward = LastPlayerForward;
  const Vector up = LastPlayerUp;
  engine->deathCause = "Raider One";
  engine->gameTime = 10.0f;
  Kill();
  UpdatePlayerState();
  ASSERT_EQ(CentreTexts().size(), 2u);
  EXPECT_EQ(CentreTexts()[0], "You were destroyed by Raider One");
  EXPECT_EQ(Parts(engine->screenMessages[0].color), (std::vector<float>{1, 0, 0}));
  EXPECT_EQ(Parts(engine->screenMessages[1].color), (std::vector<float>{1, 1, 0}));
  EXPECT_EQ(engine->GetCurrentScreen(), gStartup.killedScreen);
  EXPECT_EQ(engine->currentCursor, engine->cursors[0].get());
  EXPECT_TRUE(menu.IsDisabled());
  EXPECT_EQ(PlayerCraft, nullptr);
  EXPECT_EQ(engine->playerCraft, nullptr);
  EXPECT_TRUE(FreeCamera);
  Vector look = forward;
  // At game time 10 the angle is 0.5.
  look.Rotate(Rotation(up, 10.0f * 0.05f));
  EXPECT_EQ(Parts(world->GetViewDirection()), Parts(look));
  // Later frames: no new lines; the menu is usable once 5 s of game time have passed.
  engine->gameTime = 15.0f;
  // Exactly 5 s after the death at 10 the menu is still disabled; the limit must be passed, not
  // just reached.
  UpdatePlayerState();
  EXPECT_TRUE(menu.IsDisabled());
  engine->gameTime = 15.5f;
  UpdatePlayerState();
  EXPECT_FALSE(menu.IsDisabled());
  EXPECT_EQ(CentreTexts().size(), 2u);
  look = forward;
  // The turn starts from the kept forward direction, not from the last camera direction: 15.5 *
  // 0.05 gives 0.775 in all.
  look.Rotate(Rotation(up, 15.5f * 0.05f));
  EXPECT_EQ(Parts(world->GetViewDirection()), Parts(look));
}

TEST_F(CockpitDeathTest, WithoutKillerTheLineIsPlain) {
  engine->deathCause = "";
  Kill();
  UpdatePlayerState();
  ASSERT_FALSE(CentreTexts().empty());
  EXPECT_EQ(CentreTexts()[0], "You were destroyed");
}

TEST_F(CockpitDeathTest, TheFlightsQueuedTextsGiveWayToTheDeathLines) {
  engine->PrintMenuText("Objective complete: reach the gate", Color(0.0f, 1.0f, 0.0f));
  engine->PrintMenuText("Battlestations", Color(1.0f, 0.0f, 0.0f));
  engine->PrintText("Kestrel Two: on my way", nullptr, nullptr);
  engine->deathCause = "";
  Kill();
  UpdatePlayerState();
  // Two texts were already waiting, so appending the death lines would give four.
  ASSERT_EQ(CentreTexts().size(), 2u);
  EXPECT_EQ(CentreTexts()[0], "You were destroyed");
  EXPECT_EQ(Parts(engine->screenMessages[0].color), (std::vector<float>{1, 0, 0}));
  EXPECT_TRUE(engine->messageLines.empty());
}

TEST_F(CockpitDeathTest, DeathBeforeTheMenuExistsOrAnyPlayerLived) {
  // No death menu yet, no directions ever kept: the lines, and the camera left where it looks.
  Factories().deathMenu = [] { return static_cast<UIWidgetPort*>(nullptr); };
  // No living update comes before Kill, so any turn would show as a change from this known
  // direction.
  world->SetCameraLookAt(Vector(1, 0, 0), Vector(0, 1, 0));
  Kill();
  UpdatePlayerState();
  EXPECT_EQ(CentreTexts().size(), 2u);
  EXPECT_EQ(Parts(world->GetViewDirection()), (std::vector<float>{1, 0, 0}));
  // Now the factory itself is unset, and the time is well past the menu's 5 s delay.
  Factories().deathMenu = nullptr;
  engine->gameTime = 100.0f;
  UpdatePlayerState();
  EXPECT_TRUE(FreeCamera);
}

}  // namespace
