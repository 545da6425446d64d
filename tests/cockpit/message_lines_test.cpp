// How long radio lines and centre texts stay, and the centre text of battle stations.
#include <gtest/gtest.h>

#include <string>

#include "tests/cockpit/cockpit_fixture.h"

namespace {

using CockpitMessageLinesTest = CockpitTest;

TEST_F(CockpitMessageLinesTest, DisplayTimesGrowWithTheText) {
  const std::string thirty(30, 'x');
  engine->PrintText("", nullptr, nullptr);
  engine->PrintText(thirty.c_str(), nullptr, nullptr);
  ASSERT_EQ(engine->messageLines.size(), 2u);
  EXPECT_FLOAT_EQ(engine->messageLines[0]->displayTime, 1.5f);
  EXPECT_FLOAT_EQ(engine->messageLines[1]->displayTime, 3.0f);
  engine->PrintMenuText("", Color(1, 1, 1));
  engine->PrintMenuText(thirty.c_str(), Color(1, 1, 1));
  ASSERT_EQ(engine->screenMessages.size(), 2u);
  EXPECT_FLOAT_EQ(engine->screenMessages[0].displayTime, 4.5f);
  EXPECT_FLOAT_EQ(engine->screenMessages[0].typingTime, 1.125f);
  EXPECT_FLOAT_EQ(engine->screenMessages[1].displayTime, 9.0f);
  EXPECT_FLOAT_EQ(engine->screenMessages[1].typingTime, 2.25f);
}

// A repeated call while already at battle stations adds no text; only leaving them lets the next
// call announce again.
TEST_F(CockpitMessageLinesTest, BattlestationsOncePerEntry) {
  Player(blue);
  engine->SetBattleStations();
  engine->SetBattleStations();
  EXPECT_EQ(CentreTexts(), (std::vector<std::string>{"Battlestations"}));
  engine->LeaveBattleStations();
  engine->SetBattleStations();
  EXPECT_EQ(CentreTexts(), (std::vector<std::string>{"Battlestations", "Battlestations"}));
}

}  // namespace
