// The death menu of the bundled game, started headless: where it stands on the "killed" screen
// with its three choices, the console lines a choice runs, its showing five seconds after the
// player's death, and "Restart" flying the campaign's first mission again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cockpit/cockpit_state.h"
#include "cockpit/hud/death_menu.h"
#include "craft/craft.h"
#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "tests/cockpit/cockpit_fixture.h"
#include "tests/cockpit/game_flight_fixture.h"
#include "tests/cockpit/hud/recording_font.h"
#include "ui/link/engine_interface_host.h"
#include "ui/widgets/button.h"
#include "ui/widgets/list_window.h"

namespace {

// Starts the bundled game without a window and steps it to see how the death menu is built, shown
// and used. The fixture's helpers reach the menu's buttons through the global window and read back
// the console lines printed after a mark, so a choice can be checked by its text and by its
// effect. One fixture derived from it starts a campaign and goes through death, the delay and a
// restart. Another, which does not use the started game, builds the menu on a bare engine, where
// sizes and font are known exactly. Both ways rely on global startup and cockpit state, which the
// bare fixture has to put back.
class DeathMenuFlight : public CockpitFlight {
 protected:
  const std::vector<UIWidgetPort*>& ScreenWindows(std::int32_t screen) const {
    return gEngine->screens[static_cast<std::size_t>(screen)]->windows;
  }
  std::vector<Button*> Choices() const {
    std::vector<Button*> buttons;
    // Testing the window in the loop condition makes a missing menu give an empty list, so callers
    // fail on the count and not on a null pointer.
    for (std::int32_t i = 0; DeathMenuWindow && i < DeathMenuWindow->GetChildCount(); ++i) {
      if (UIWidget* child = AsUIWidget(DeathMenuWindow->GetChildren()[i])) {
        // A child that is no button has no button port and is skipped, so the cast below is
        // reached for buttons alone.
        if (ButtonPort* port = child->GetButtonPort())
          buttons.push_back(static_cast<Button*>(port));
      }
    }
    return buttons;
  }
  Button* Choice(const std::string& caption) const {
    // The caption is the key because the three buttons share one name. With no match the result is
    // null, which callers must test before they click.
    for (Button* button : Choices()) {
      if (caption == button->GetText()) return button;
    }
    return nullptr;
  }
  // The console lines printed since the mark.
  std::vector<std::string> LinesSince(std::int32_t mark) const {
    std::vector<std::string> lines;
    // The mark is a line count taken beforehand, so it is also the index of the first line printed
    // after it.
    for (std::int32_t i = mark; i < gEngine->console->GetLineCount(); ++i) {
      lines.emplace_back(gEngine->console->GetLine(i).text.GetText());
    }
    return lines;
  }
  static constexpr int kLeftAlt = 56, kSelfDestructKey = 37;
};

TEST_F(DeathMenuFlight, TheMenuWaitsCentredOnTheKilledScreenWithItsThreeChoices) {
  ASSERT_NE(DeathMenuWindow, nullptr);
  EXPECT_EQ(Factories().deathMenu(), DeathMenuWindow);
  const std::vector<UIWidgetPort*>& killed = ScreenWindows(gStartup.killedScreen);
  EXPECT_NE(std::find(killed.begin(), killed.end(), DeathMenuWindow), killed.end());
  const std::vector<UIWidgetPort*>& game = ScreenWindows(gStartup.gameScreen);
  // Being absent from the game screen matters as much as being on the killed one: the menu must
  // not turn up in flight.
  EXPECT_EQ(std::find(game.begin(), game.end(), DeathMenuWindow), game.end());

  // Centred on the screen; the window is 320 wide unless a button needs more, and as high as
  // its frame and its rows need.
  ASSERT_EQ(gEngine->screenWidth, 1024);
  ASSERT_EQ(gEngine->screenHeight, 768);
  // The width is read back and not assumed, since the menu font may make a button need more than
  // 320 pixels. The checks below then hold for whatever width results.
  const std::int32_t width = DeathMenuWindow->width;
  EXPECT_GE(width, 320);
  EXPECT_EQ(DeathMenuWindow->x, (1024 - width) / 2 - 6);
  EXPECT_EQ(DeathMenuWindow->y, (768 - DeathMenuWindow->height) / 2 - 6);
  // Visible yet disabled is the waiting state. The disabled flag alone is what the death delay
  // later clears.
  EXPECT_TRUE(DeathMenuWindow->IsDisabled());
  EXPECT_TRUE(DeathMenuWindow->IsVisible());
  EXPECT_FALSE(DeathMenuWindow->IsMovable());

  struct Expected {
    const char* caption;
    int y;
    const char* commands;
  };
  // Rows stand 30 pixels apart from 10 on. Each command text holds one console command a line, and
  // the order counts: the running game is ended before a campaign or menu is loaded.
  const Expected expected[] = {
      {"Restart", 10, "endgame\nloadcampaign(RESTART)\nunloadmenu"},
      {"Quit to main menu", 40, "endgame\nloadmenu(menu_mainmenu.ini)"},
      {"Quit to OS", 70, "exit"},
  };
  const std::vector<Button*> buttons = Choices();
  ASSERT_EQ(buttons.size(), 3u);
  FontPort* menuFont = gEngine->GetFont("menufont2");
  ASSERT_NE(menuFont, nullptr);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].caption);
    EXPECT_STREQ(buttons[i]->GetText(), expected[i].caption);
    EXPECT_STREQ(buttons[i]->GetName(), "close");
    EXPECT_EQ(buttons[i]->y, expected[i].y);
    EXPECT_EQ(buttons[i]->x, (width - buttons[i]->width) / 2) << "centred in the window";
    EXPECT_GE(buttons[i]->x, 0);
    EXPECT_STREQ(buttons[i]->GetValueText(), expected[i].commands);
    EXPECT_EQ(buttons[i]->font, menuFont);
    EXPECT_TRUE(buttons[i]->fixed);
  }
  // The frame ends as far below the last row as the first stands below the frame's top band.
  EXPECT_EQ(DeathMenuWindow->height,
            static_cast<int>(DeathMenuWindow->marginTop + DeathMenuWindow->marginBottom) +
                buttons[2]->y + buttons[2]->height + 10);
}

TEST_F(DeathMenuFlight, AChoiceRunsItsLinesInOrder) {
  Button button("close", "Echo", 0, 0, nullptr);
  const std::int32_t mark = gEngine->console->GetLineCount();
  // Three lines in one text must run top to bottom. Replacing the text and running again adds only
  // "alone", so four lines in all show that nothing of the first text is left over.
  button.SetValueText("echo first\necho second\necho third");
  RunButtonCommands(&button);
  button.SetValueText("echo alone");
  RunButtonCommands(&button);
  EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{"first", "second", "third", "alone"}));
}

// The menu built on its own with the "smallfont" it falls back on.
class DeathMenuLayout : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    // The killed screen's index lives in global startup data that outlasts the test, so it is kept
    // here before the bare engine's own index replaces it.
    savedKilledScreen_ = gStartup.killedScreen;
    gameScreen = engine->CreateScreen("game");
    gStartup.killedScreen = engine->CreateScreen("killed");
    SmallFont = new RecordingFont();
    EngineInterfaceHost(*engine).GetFontTable().Add(SmallFont, "smallfont");
  }
  void TearDown() override {
    // Put back before the base teardown, so later tests find the index they had.
    gStartup.killedScreen = savedKilledScreen_;
    CockpitTest::TearDown();
  }
  std::int32_t gameScreen = -1;

 private:
  std::int32_t savedKilledScreen_ = -1;
};

TEST_F(DeathMenuLayout, ButtonsThatFitStandInTheWindowOfThreeHundredTwentyPixels) {
  ASSERT_EQ(engine->screenWidth, 1024);
  ASSERT_EQ(engine->screenHeight, 768);
  // Selecting the other screen first gives the check after the build its meaning: the menu goes
  // onto the killed screen without leaving that one selected.
  engine->SelectScreen(gameScreen);
  BuildDeathMenu();
  EXPECT_EQ(engine->GetCurrentScreen(), gameScreen) << "building it keeps the current screen";
  ASSERT_NE(DeathMenuWindow, nullptr);
  const auto& killed = engine->screens[static_cast<std::size_t>(gStartup.killedScreen)]->windows;
  ASSERT_EQ(killed.size(), 1u);
  EXPECT_EQ(killed[0], DeathMenuWindow);
  // With the width at exactly 320 this is (1024 - 320) / 2 - 6 = 352 - 6 = 346.
  EXPECT_EQ(DeathMenuWindow->x, 346);
  EXPECT_EQ(DeathMenuWindow->y, (768 - DeathMenuWindow->height) / 2 - 6);
  EXPECT_EQ(DeathMenuWindow->width, 320);
  std::vector<int> ys;
  for (std::int32_t i = 0; i < DeathMenuWindow->GetChildCount(); ++i) {
    // A child that is no widget gives null, which the cast keeps, so the assertion below stops
    // before anything is read from it.
    auto* button = static_cast<Button*>(AsUIWidget(DeathMenuWindow->GetChildren()[i]));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->font, SmallFont) << "no \"menufont2\": the small font";
    EXPECT_EQ(button->x, (320 - button->width) / 2) << button->GetText();
    ys.push_back(button->y);
  }
  EXPECT_EQ(ys, (std::vector<int>{10, 40, 70}));
}

class DeathMenuCampaign : public DeathMenuFlight {
 protected:
  std::vector<std::string> ExecLines() const override { return {"exec(campaign.cfg)"}; }
};

TEST_F(DeathMenuCampaign, DeathShowsTheMenuAfterFiveSecondsAndRestartFliesTheMissionAgain) {
  Run(5);
  ASSERT_NE(PlayerCraft, nullptr);
  ASSERT_NE(DeathMenuWindow, nullptr);
  // Left Alt+K: the craft blows itself up and is deleted with the world's next removals.
  input.KeyDown(kLeftAlt);
  Tap(kSelfDestructKey);
  input.KeyUp(kLeftAlt);
  Run(1);
  EXPECT_EQ(gEngine->playerCraft, nullptr);
  EXPECT_EQ(gEngine->GetCurrentScreen(), gStartup.killedScreen);
  // Copied now, as the waits below measure game time from this death.
  const float death = DeathTime;
  while (gEngine->gameTime - death < 4.9f) Run(1);
  // Checking at about 4.9 and then just past 5.1 seconds brackets the five second mark, because a
  // step need not land on it exactly.
  EXPECT_TRUE(DeathMenuWindow->IsDisabled()) << gEngine->gameTime - death;
  while (gEngine->gameTime - death <= 5.1f) Run(1);
  EXPECT_FALSE(DeathMenuWindow->IsDisabled()) << gEngine->gameTime - death;

  Button* restart = Choice("Restart");
  ASSERT_NE(restart, nullptr);
  restart->Click();
  Run(5);
  EXPECT_EQ(gEngine->GetCurrentScreen(), gStartup.gameScreen);
  // The death lines went with the ended game; the campaign's own line shows.
  std::vector<std::string> centre;
  for (const ScreenMessage& message : gEngine->screenMessages) {
    centre.emplace_back(message.text.GetText());
  }
  // Comparing the whole list, and not searching it, makes a leftover death message fail the test.
  EXPECT_EQ(centre, std::vector<std::string>{"Vessen patrol: report to the carrier Vigilant"});
  ASSERT_NE(PlayerCraft, nullptr) << "the campaign's player craft flies again";
  EXPECT_STREQ(PlayerCraft->GetName(), "plyr1");
  EXPECT_EQ(gEngine->playerCraft, PlayerCraft);
  // The restarted mission must begin with the menu back in its waiting state, ready for another
  // death.
  EXPECT_TRUE(DeathMenuWindow->IsDisabled());
}

}  // namespace
