// The HUD's speed dial in the whole game flown by keys: its lit arc shows the throttle the player
// sets, the number under it the craft's speed.
#include <gtest/gtest.h>

#include "cockpit/cockpit_state.h"
#include "cockpit/hud/gauge_panel.h"
#include "craft/craft.h"
#include "tests/cockpit/game_flight_fixture.h"

namespace {

TEST_F(CockpitFlight, TheSpeedDialShowsTheThrottleAndTheSpeed) {
  Run(10);
  ASSERT_NE(PlayerCraft, nullptr);
  ASSERT_NE(FunctionPanel, nullptr);
  EXPECT_FLOAT_EQ(FunctionPanel->GetValue(), 0.0f);

  input.KeyDown(kKeyA);
  Run(100);
  input.KeyUp(kKeyA);
  Run(100);
  ASSERT_GT(ThrottleSetting, 0.2f);
  EXPECT_FLOAT_EQ(FunctionPanel->GetValue(), ThrottleSetting);
  EXPECT_GT(FunctionPanel->LitFirstVertex(), 1);
  EXPECT_GT(PlayerCraft->GetVelocityRef().GetLength(), 0.0f);
  EXPECT_FLOAT_EQ(FunctionPanel->GetShownNumber(), PlayerCraft->GetVelocityRef().GetLength());

  const float opened = ThrottleSetting;
  input.KeyDown(kKeyZ);
  Run(30);
  input.KeyUp(kKeyZ);
  Run(5);
  EXPECT_LT(ThrottleSetting, opened);
  EXPECT_FLOAT_EQ(FunctionPanel->GetValue(), ThrottleSetting);
}

}  // namespace
