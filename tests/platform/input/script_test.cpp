// Scripted input and input scripts: parsing, timing by the layer clock, quitting.
#include <string>
#include <vector>

#include "input_fixture.h"
#include "platform/input/input_script.h"
#include "platform/win/event_hub.h"
#include "tests/support/test_paths.h"

namespace {

using plat::input::Devices;

bool NextMessageIs(UINT message) {
  MSG msg{};
  return PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == message;
}

TEST_F(InputTest, ScriptedQuitEndsTheMessageLoop) {
  input_.Quit();
  EXPECT_TRUE(NextMessageIs(WM_QUIT));
}

TEST_F(InputTest, ScriptFilePlaysByTheClock) {
  plat::ManualClock clock(5000);
  plat::SetClock(&clock);
  ASSERT_TRUE(plat::input::PlayInputScript(testpaths::TestData() + "/input/keys_then_quit.txt"));

  struct Step {
    std::uint32_t at;  // ms since the script started
    bool aDown;
    std::int64_t mouseX;
    bool quit;
  };
  const Step steps[] = {
      {0, true, 0, false},   {39, true, 0, false},   {40, true, 12, false},
      {79, true, 12, false}, {80, false, 12, false}, {120, false, 12, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.at);
    clock.Set(5000 + s.at);
    plat::win::PumpEvents();
    EXPECT_EQ(Devices().IsKeyDown(30), s.aDown);
    EXPECT_EQ(Devices().GetMouseTotals().x, s.mouseX);
    EXPECT_EQ(NextMessageIs(WM_QUIT), s.quit);
  }
}

TEST_F(InputTest, MissingScriptFileIsReported) {
  testing::internal::CaptureStderr();
  EXPECT_FALSE(plat::input::PlayInputScript(testpaths::TestData() + "/input/no_such_script.txt"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no_such_script.txt"), std::string::npos);
}

TEST(InputScript, BadLinesAreReportedWithTheirNumberAndSkipped) {
  const std::string text =
      "# comment\n"
      "\n"
      "10 key 30 down\n"
      "x key 30 down\n"
      "20 key 300 down\n"
      "30 key 30 sideways\n"
      "40 jump\n"
      "50 mouse 1\n"
      "60 button 9 down\n"
      "70 focus 2\n"
      "80 quit now\n"
      "90\n"
      "5 wheel 1\r\n";
  plat::input::InputScript script;
  testing::internal::CaptureStderr();
  EXPECT_EQ(script.Parse(text, "demo.txt"), 9);
  const std::string err = testing::internal::GetCapturedStderr();
  for (int line : {4, 5, 6, 7, 8, 9, 10, 11, 12}) {
    EXPECT_NE(err.find("input script: demo.txt:" + std::to_string(line) + ":"), std::string::npos)
        << line;
  }
  EXPECT_EQ(err.find("demo.txt:3:"), std::string::npos);
  EXPECT_EQ(err.find("demo.txt:13:"), std::string::npos);
}

TEST(InputScript, JoystickLinesReadOrAreReportedWithTheirNumber) {
  struct Case {
    const char* line;
    bool good;
  };
  const Case cases[] = {
      {"0 joy axis 0 -32768", true},
      {"0 joy 1 axis 5 32767", true},
      {"0 joy button 31 down", true},
      {"0 joy 15 button 0 up", true},
      {"0 joy", false},
      {"0 joy axis", false},
      {"0 joy axis 0", false},
      {"0 joy axis 6 0", false},
      {"0 joy axis -1 0", false},
      {"0 joy axis 0 32768", false},
      {"0 joy axis 0 -40000", false},
      {"0 joy axis x 0", false},
      {"0 joy axis 0 1 2", false},
      {"0 joy 16 axis 0 0", false},
      {"0 joy -1 axis 0 0", false},
      {"0 joy button 32 down", false},
      {"0 joy button 1 pressed", false},
      {"0 joy button 1", false},
      {"0 joy trigger 1 down", false},
      {"0 joy 1 2 axis 0 0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    plat::input::InputScript script;
    testing::internal::CaptureStderr();
    EXPECT_EQ(script.Parse(std::string("# joystick\n") + c.line + "\n", "joy.txt"), c.good ? 0 : 1);
    const std::string err = testing::internal::GetCapturedStderr();
    if (c.good) {
      EXPECT_EQ(err, "");
      EXPECT_FALSE(script.Finished());
    } else {
      EXPECT_NE(err.find("input script: joy.txt:2: expected \"MS joy [J] axis"), std::string::npos)
          << err;
      EXPECT_TRUE(script.Finished());
      EXPECT_EQ(script.JoysticksNamed(), 0);
    }
  }
}

// The joysticks a script names are attached when it is read, before the game looks for them;
// its lines then move their axes and buttons by the clock.
TEST_F(InputTest, ScriptedJoysticksAreThereFromTheStartAndMoveByTheClock) {
  plat::ManualClock clock(0);
  plat::SetClock(&clock);
  plat::input::PlayInputScriptText(
      "100 joy axis 0 -20000\n"
      "100 joy 1 button 3 down\n"
      "200 joy axis 0 0\n"
      "200 joy 1 button 3 up\n",
      "joy.txt");
  std::vector<DIDEVICEINSTANCEA> found;
  EXPECT_EQ(di_->EnumDevices(
                DI8DEVCLASS_GAMECTRL,
                [](const DIDEVICEINSTANCEA* instance, void* ref) -> BOOL {
                  static_cast<std::vector<DIDEVICEINSTANCEA>*>(ref)->push_back(*instance);
                  return DIENUM_CONTINUE;
                },
                &found, DIEDFL_ATTACHEDONLY),
            DI_OK);
  EXPECT_EQ(found.size(), 2u);
  ASSERT_EQ(Devices().GetJoysticks().size(), 2u);

  struct Step {
    std::uint32_t at;
    std::int32_t x;
    bool button;
    std::uint32_t presses;
  };
  const Step steps[] = {{0, 0, false, 0}, {100, -20000, true, 1}, {200, 0, false, 1}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.at);
    clock.Set(s.at);
    plat::win::PumpEvents();
    const auto& joysticks = Devices().GetJoysticks();
    EXPECT_EQ(joysticks[0].axes[0], s.x);
    EXPECT_EQ(joysticks[1].buttons[3].down, s.button);
    EXPECT_EQ(joysticks[1].buttons[3].presses, s.presses);
  }
}

TEST_F(InputTest, ScriptEventsOfEveryKindInTimeOrder) {
  plat::ManualClock clock(0);
  plat::SetClock(&clock);
  plat::input::PlayInputScriptText(
      "30 focus 1\n"
      "20 focus 0\n"
      "10 button 1 down\n"
      "10 wheel -2\n"
      "10 key 200 down\n",
      "inline");
  clock.Set(10);
  plat::win::PumpEvents();
  EXPECT_TRUE(Devices().IsKeyDown(200));
  EXPECT_TRUE(Devices().IsMouseButtonDown(1));
  EXPECT_EQ(Devices().GetMouseTotals().z, -240);
  EXPECT_TRUE(plat::win::GetWindow().HasFocus());
  clock.Set(25);
  plat::win::PumpEvents();
  EXPECT_FALSE(plat::win::GetWindow().HasFocus());
  clock.Set(30);
  plat::win::PumpEvents();
  EXPECT_TRUE(plat::win::GetWindow().HasFocus());
}

}  // namespace
