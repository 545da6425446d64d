// The main loop driven pass by pass with the manual clock and scripted keys on the null
// renderer: state keys, state application, pacing, movies, quitting, and the whole program.
#include "engine/input/key_codes.h"
#include "game_fixture.h"
#include "platform/win/exit.h"
#include "platform/win/messages.h"
#include "tests/platform/video/movie_fixture.h"
#include "tests/support/test_paths.h"

namespace {

using key_code::kEnter;
using key_code::kEscape;
using key_code::kF10;
using key_code::kF11;
using key_code::kSpace;

class MainLoopTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_EQ(Keyb3Init(engine->renderer->GetWindowHandle(), KEYB3_KEYBOARD | KEYB3_MOUSE), 1);
    engine->inputStarted = true;
    loop = std::make_unique<MainLoop>();
    mapView = std::make_unique<TestMapView>(engine->renderer->CreateScene(), gStartup.gameScreen);
    Pass();  // applies the console state
  }

  // One pass after the given milliseconds.
  bool Pass(std::uint32_t milliseconds = 10) {
    clock.Advance(milliseconds);
    return loop->RunPass();
  }
  // Makes the state current and applied.
  void Enter(std::int32_t state) {
    GameState = state;
    GameStateChanged = true;
    Pass();
    ASSERT_EQ(GameState, state);
    ASSERT_FALSE(GameStateChanged);
  }

  plat::input::ScriptedInput input;
  std::unique_ptr<MainLoop> loop;
  std::unique_ptr<TestMapView> mapView;
};

// The main loop with playable movies (one second each; the null renderer plays them by the
// clock).
class MovieStateTest : public MainLoopTest {
 protected:
  void SetUp() override {
    MainLoopTest::SetUp();
    first = video_test::WriteColourMovie(movies.Path("first.avi"));
    second = video_test::WriteColourMovie(movies.Path("second.avi"));
    engine->currentMenu = &menu;
    Enter(kStateMenu);
    FadeInRequest = false;
    clock.sleeps.clear();
  }
  void TearDown() override {
    engine->currentMenu = nullptr;
    MainLoopTest::TearDown();
  }
  void Press(int code) {
    input.KeyDown(code);
    Keyb3Poll();
    Pass();
    input.KeyUp(code);
    Keyb3Poll();
  }
  bool Playing() { return gStartup.worldScene->IsVideoPlaying(); }

  video_test::TempFolder movies;
  std::string first, second;
  TestMenu menu{engine, ""};
};

TEST_F(MainLoopTest, FirstPassAppliesTheConsole) {
  EXPECT_EQ(GameState, kStateConsole);
  EXPECT_FALSE(GameStateChanged);
  EXPECT_EQ(PreviousGameState, kStateConsole);
  EXPECT_EQ(engine->GetCurrentScreen(), gStartup.consoleScreen);
  EXPECT_FALSE(engine->console->liveRedraw);
}

TEST_F(MainLoopTest, StateKeysByStateAndLoadedWorld) {
  engine->currentMenu = nullptr;
  struct Case {
    std::int32_t from;
    bool worldLoaded;
    std::vector<int> keys;
    std::int32_t expected;
  };
  const std::vector<Case> cases = {
      {kStateGame, true, {kF10}, kStateConsole},
      {kStateMenu, false, {kF10}, kStateConsole},
      {kStateConsole, false, {kF10}, kStateMenu},
      {kStateConsole, true, {kF10}, kStateGame},
      {kStateMapView, true, {kF10}, kStateMapView},  // stays, applied again
      {kStateGame, true, {kF11}, kStateMenu},
      {kStateConsole, false, {kF11}, kStateMenu},
      {kStateMapView, false, {kF11}, kStateMenu},
      {kStateMenu, false, {kF11}, kStateMenu},  // no game to go back to
      {kStateMenu, true, {kF11}, kStateGame},
      {kStateConsole, true, {kF10, kF11}, kStateMenu},  // F10 first, F11 on its result
  };
  for (const Case& c : cases) {
    StateView = mapView.get();
    Enter(c.from);
    engine->worldLoaded = c.worldLoaded;
    engine->keyPressFlags[30] = 1;
    std::vector<int> keys = c.keys;
    for (int code : keys) input.KeyDown(code);
    Keyb3Poll();
    Pass();
    for (int code : keys) input.KeyUp(code);
    Keyb3Poll();
    EXPECT_EQ(GameState, c.expected) << "from " << c.from << " key " << c.keys[0];
    EXPECT_FALSE(GameStateChanged) << "from " << c.from;  // applied in the same pass
    EXPECT_EQ(PreviousGameState, c.expected);
    EXPECT_EQ(engine->keyPressFlags[30], 0) << "press flags cleared";
    EXPECT_EQ(engine->console->liveRedraw, c.expected == kStateConsole);
  }
}

TEST_F(MainLoopTest, StateApplication) {
  TestWidget deathMenu("death");
  Factories().deathMenu = [&] { return static_cast<UIWidgetPort*>(&deathMenu); };
  engine->cursors.push_back(std::make_unique<MouseCursor>());

  Enter(kStateGame);
  EXPECT_EQ(engine->activeScene, gStartup.worldScene);
  EXPECT_EQ(engine->GetCurrentScreen(), gStartup.gameScreen);
  EXPECT_STREQ(engine->musicManager->GetWantedContext().GetText(), "game");
  EXPECT_TRUE(deathMenu.disabled);

  Enter(kStateConsole);
  EXPECT_EQ(engine->GetCurrentScreen(), gStartup.consoleScreen);

  // The menu without a current menu loads the in-game menu file.
  EXPECT_EQ(engine->currentMenu, nullptr);
  Enter(kStateMenu);
  EXPECT_EQ(engine->activeScene, gStartup.menuScene);
  EXPECT_EQ(engine->currentCursor, engine->cursors[0].get());
  EXPECT_EQ(calls.back().rfind("menu ingame", 0), 0u) << calls.back();
  EXPECT_TRUE(FadeInRequest);  // entered from another state

  // With a current menu only its music is set; re-applying the menu starts no fade.
  TestMenu menu(engine, "", "menumusic");
  engine->currentMenu = &menu;
  FadeInRequest = false;
  Enter(kStateMenu);
  EXPECT_FALSE(FadeInRequest);
  EXPECT_STREQ(engine->musicManager->GetWantedContext().GetText(), "menumusic");
  engine->currentMenu = nullptr;

  StateView = mapView.get();
  Enter(kStateMapView);
  EXPECT_EQ(engine->activeScene, mapView->GetScene());
  EXPECT_EQ(engine->GetCurrentScreen(), mapView->GetScreenIndex());
  EXPECT_EQ(mapView->log, (std::vector<std::string>{"draw", "end"}));

  // The map view without a view goes back to the state before it.
  Enter(kStateConsole);
  StateView = nullptr;
  GameState = kStateMapView;
  GameStateChanged = true;
  Pass();
  EXPECT_EQ(GameState, kStateConsole);
  EXPECT_TRUE(GameStateChanged);
  Pass();
  EXPECT_FALSE(GameStateChanged);
  EXPECT_EQ(engine->GetCurrentScreen(), gStartup.consoleScreen);
}

TEST_F(MainLoopTest, GameStateRunsTheGameFrameUnpaced) {
  std::vector<std::uint32_t> frames;
  Factories().runGameFrame = [&](std::uint32_t ms) {
    frames.push_back(ms);
    return 0.0f;
  };
  Enter(kStateGame);
  clock.sleeps.clear();
  frames.clear();
  Pass(7);
  Pass(3);
  EXPECT_EQ(frames, (std::vector<std::uint32_t>{7, 3}));
  EXPECT_TRUE(clock.sleeps.empty());
}

TEST_F(MainLoopTest, PacingSleepsByState) {
  struct Case {
    std::int32_t state;
    std::vector<std::uint32_t> milliseconds;
    std::vector<std::uint32_t> sleeps;
  };
  // The console sleeps to 40 ms per pass; the menu too, once the mouse has rested more than
  // 40 ms; the map view to 20 ms once it has rested more than 100 ms. A pass's time includes
  // the previous pass's sleep.
  const std::vector<Case> cases = {
      {kStateConsole, {15, 40, 50, 39}, {25, 1}},
      {kStateMenu, {15, 15, 15, 15, 40, 15}, {25, 25}},
      {kStateMapView, {5, 50, 50, 5, 20, 19}, {15, 1}},
  };
  TestMenu menu(engine, "");
  engine->currentMenu = &menu;
  StateView = mapView.get();
  for (const Case& c : cases) {
    Enter(c.state);
    loop = std::make_unique<MainLoop>();  // frame time and idle time start afresh
    engine->mouseMoved = true;
    clock.sleeps.clear();
    for (std::uint32_t ms : c.milliseconds) Pass(ms);
    EXPECT_EQ(clock.sleeps, c.sleeps) << "state " << c.state;
  }
  engine->currentMenu = nullptr;
}

TEST_F(MainLoopTest, MouseMovementKeepsTheMenuAwake) {
  TestMenu menu(engine, "");
  engine->currentMenu = &menu;
  Enter(kStateMenu);
  clock.sleeps.clear();
  for (int i = 0; i < 6; ++i) {
    engine->mouseMoved = true;  // as every poll that sees the mouse move
    Pass(15);
  }
  EXPECT_TRUE(clock.sleeps.empty());
  EXPECT_FALSE(engine->mouseMoved);  // the menu clears it each pass
  engine->currentMenu = nullptr;
}

TEST_F(MainLoopTest, MoviesPlayOneAfterAnotherThenTheStateReturns) {
  TestMenu menu(engine, "");
  engine->currentMenu = &menu;
  Enter(kStateMenu);
  FadeInRequest = false;
  engine->QueueMovie("intro.avi");
  engine->QueueMovie("second.avi");
  clock.sleeps.clear();
  Pass();
  EXPECT_EQ(GameState, kStateMovie);
  EXPECT_EQ(PreviousGameState, kStateMenu);
  EXPECT_EQ(clock.sleeps, std::vector<std::uint32_t>{1000});
  // A movie that cannot play ends at once: the next one starts, and with the queue empty the
  // state before the movies returns.
  Pass();
  EXPECT_EQ(clock.sleeps, (std::vector<std::uint32_t>{1000, 1000}));
  EXPECT_TRUE(engine->movieQueue.empty());
  EXPECT_EQ(GameState, kStateMenu);
  EXPECT_EQ(PreviousGameState, kStateMovie);
  EXPECT_TRUE(GameStateChanged);
  EXPECT_FALSE(engine->console->loading);
  Pass();
  EXPECT_FALSE(GameStateChanged);
  EXPECT_TRUE(FadeInRequest);  // back from the movie state
  engine->currentMenu = nullptr;
}

TEST_F(MovieStateTest, KeysSkipEachMovieThenTheMenuFadesBackIn) {
  engine->QueueMovie(first.c_str());
  engine->QueueMovie(second.c_str());
  Pass();
  EXPECT_EQ(GameState, kStateMovie);
  EXPECT_EQ(PreviousGameState, kStateMenu);
  ASSERT_TRUE(Playing());
  EXPECT_EQ(clock.sleeps, (std::vector<std::uint32_t>{1000, 5}));
  // The state keys do nothing while a movie plays.
  Press(kF10);
  Press(kF11);
  EXPECT_EQ(GameState, kStateMovie);
  EXPECT_TRUE(Playing());

  Press(kEnter);
  EXPECT_FALSE(Playing());
  EXPECT_EQ(GameState, kStateMovie);
  clock.sleeps.clear();
  Pass();
  EXPECT_EQ(clock.sleeps.front(), 1000u);  // the pause before the next movie
  ASSERT_TRUE(Playing());
  EXPECT_TRUE(engine->movieQueue.empty());

  Press(kSpace);
  EXPECT_FALSE(Playing());
  Pass();
  EXPECT_EQ(GameState, kStateMenu);
  EXPECT_TRUE(GameStateChanged);
  Pass();
  EXPECT_FALSE(GameStateChanged);
  EXPECT_TRUE(FadeInRequest);
}

TEST_F(MovieStateTest, AMovieEndsByItselfAndAnUnplayableOneRunsStraightThrough) {
  engine->QueueMovie(movies.Path("missing.avi").c_str());
  engine->QueueMovie(first.c_str());
  Pass();  // the missing one ends at once; the next starts
  Pass();
  ASSERT_TRUE(Playing());
  int passes = 0;
  while (GameState == kStateMovie && passes < 200) {
    Pass(20);
    ++passes;
  }
  EXPECT_EQ(GameState, kStateMenu);
  EXPECT_GT(passes, 30);  // it played its second
  EXPECT_LT(passes, 100);
}

TEST_F(MovieStateTest, EscapeQuitsDuringAMovie) {
  engine->QueueMovie(first.c_str());
  Pass();
  ASSERT_TRUE(Playing());
  input.KeyDown(kEscape);
  Keyb3Poll();
  EXPECT_FALSE(Pass());
  input.KeyUp(kEscape);
  Keyb3Poll();
}

TEST_F(MainLoopTest, QuitMessageOrEscapeEndsTheLoopInEveryState) {
  TestMenu menu(engine, "");
  engine->currentMenu = &menu;
  StateView = mapView.get();
  for (std::int32_t state : {kStateGame, kStateConsole, kStateMenu, kStateMapView}) {
    Enter(state);
    input.KeyDown(kEscape);
    Keyb3Poll();
    EXPECT_FALSE(Pass()) << state;
    input.KeyUp(kEscape);
    Keyb3Poll();
    EXPECT_TRUE(Pass()) << state;
  }
  input.KeyDown(kEnter);
  Keyb3Poll();
  EXPECT_TRUE(Pass());  // other keys do not quit
  input.KeyUp(kEnter);
  PostQuitMessage(0);
  EXPECT_FALSE(Pass());
  engine->currentMenu = nullptr;
}

// The console and the star-system loader take window messages while they load: a quit one of
// them took ends the loop at its next pass, also when other messages came after it.
TEST_F(MainLoopTest, AQuitTheLoadingTookEndsTheLoopAfterLaterMessages) {
  PostQuitMessage(0);
  ASSERT_TRUE(engine->PeekAndDispatchMessage());
  plat::win::PostWindowMessage(WM_ACTIVATEAPP, 1, 0);
  EXPECT_FALSE(Pass());
}

class ProgramTest : public GameTest {
 protected:
  void SetUp() override {}  // GameMain starts the game itself
  void TearDown() override {
    if (gEngine) GameTest::TearDown();
  }
};

TEST_F(ProgramTest, ExitInAutoexecLeavesThroughTheNormalShutdownWithCodeZero) {
  EXPECT_EXIT(
      {
        StartIn("quit");
        std::fprintf(stderr, "not reached\n");
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(ProgramTest, GameMainReturnsZeroAfterTheQuitMessage) {
  ASSERT_TRUE(plat::fs::SetCurrentDirectory(testpaths::TestData() + "/engine/empty"));
  plat::CurrentOptions() = plat::Options();
  plat::CurrentOptions().headless = true;
  plat::SetClock(&clock);
  PostQuitMessage(0);
  EXPECT_EQ(GameMain(), 0);
  EXPECT_EQ(gEngine, nullptr);
  plat::SetClock(nullptr);
  SetBaseDataDirectory("");
}

}  // namespace
