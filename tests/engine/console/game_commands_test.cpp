#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_fixture.h"
#include "fake_presentation.h"
#include "fake_world.h"

namespace {

class GameCommandsTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    world = Keep(new FakeDimension());
    engine->currentDimension = world;
    engine->actionCallback = [this](std::int32_t a, std::int32_t b, std::int32_t c) {
      requests.push_back({a, b, c});
    };
    EngineFactories& f = Factories();
    f.loadCampaign = [this](Engine&, const char* campaign, const char* save) {
      campaigns.push_back(std::string(campaign) + "|" + save);
    };
    f.resetAffiliations = [this](Engine&) { ++affiliationResets; };
  }

  FakeDimension* world = nullptr;
  std::vector<std::vector<std::int32_t>> requests;
  std::vector<std::string> campaigns;
  int affiliationResets = 0;
};

TEST_F(GameCommandsTest, EndGameEmptiesTheWorldAndDropsThePlayer) {
  engine->worldLoaded = true;
  // The ended game's texts do not show over the next: the death line, a queued radio line.
  engine->PrintMenuText("You were destroyed", Color(1.0f, 0.0f, 0.0f));
  engine->PrintText("Vigilant Control: Come home.", nullptr, nullptr);
  EXPECT_TRUE(Run("endgame").empty());
  EXPECT_TRUE(engine->screenMessages.empty());
  EXPECT_TRUE(engine->messageLines.empty());
  EXPECT_FALSE(engine->worldLoaded);
  EXPECT_EQ(world->emptied, 1);
  EXPECT_EQ(engine->playerCraft, nullptr);
  EXPECT_EQ(requests.back(), (std::vector<std::int32_t>{-10, 0, 0}));
}

TEST_F(GameCommandsTest, CampaignRestartReloadsTheLastCampaign) {
  // Before any campaign: the game ends and the campaign loader gets two empty names.
  engine->worldLoaded = true;
  Run("loadcampaign(RESTART)");
  EXPECT_FALSE(engine->worldLoaded);
  EXPECT_EQ(campaigns, std::vector<std::string>{"|"});
  EXPECT_EQ(engine->FindIndex("lastcampaign") >= 0, true);

  Run("loadcampaign(first,save1)");
  Run("loadcampaign(restart)");  // an ordinary campaign name
  EXPECT_EQ(world->emptied, 1);
  Run("loadcampaign(first,save1)");
  Run("loadcampaign(RESTART)");
  EXPECT_EQ(campaigns, (std::vector<std::string>{"|", "first|save1", "restart|", "first|save1",
                                                 "first|save1"}));
  EXPECT_STREQ(engine->GetText("lastcampaign").GetText(), "first");
  EXPECT_STREQ(engine->GetText("lastsavefile").GetText(), "save1");
  EXPECT_EQ(affiliationResets, 5);
}

// A campaign loaded over a running game ends that game first, as a restart does, and hands the
// player the craft the last setplayer gave when the new world has one of that name; with no game
// running nothing is ended.
TEST_F(GameCommandsTest, ACampaignLoadedOverARunningGameReplacesIt) {
  auto* old = Keep(new FakeObject("wing", "", kTypeCraft));
  old->JoinDimension(world);
  Run("setplayer(wing)");
  engine->worldLoaded = true;
  Factories().loadCampaign = [this](Engine& loading, const char* campaign, const char*) {
    campaigns.push_back(campaign);
    auto* craft = Keep(new FakeObject("wing", "", kTypeCraft));
    craft->JoinDimension(world);
    loading.worldLoaded = true;
  };
  requests.clear();
  Run("loadcampaign(second)");
  EXPECT_EQ(world->emptied, 1);
  ASSERT_EQ(world->objects.size(), 1u) << "only the new campaign's craft";
  EXPECT_NE(world->objects[0], old);
  EXPECT_EQ(requests, (std::vector<std::vector<std::int32_t>>{
                          {-10, 0, 0}, {-2, world->objects[0]->GetId(), 0}}));

  // From the main menu (no game running): nothing to end.
  engine->worldLoaded = false;
  Run("loadcampaign(third)");
  EXPECT_EQ(world->emptied, 1);
  EXPECT_EQ(campaigns, (std::vector<std::string>{"second", "third"}));
}

TEST_F(GameCommandsTest, SetPlayerTakesOnlyCrafts) {
  auto* craft = Keep(new FakeObject("wing", "", kTypeCraft));
  auto* planet = Keep(new FakeObject("moon", "", kTypePlainWorldObject));
  craft->JoinDimension(world);
  planet->JoinDimension(world);
  Run("setplayer(moon,1)");
  Run("setplayer(nobody,1)");
  EXPECT_TRUE(requests.empty());

  EXPECT_TRUE(Run("setplayer(wing)").empty());
  EXPECT_EQ(requests.back(), (std::vector<std::int32_t>{-2, craft->GetId(), 0}));
  EXPECT_TRUE(craft->playerControlled);
  EXPECT_FALSE(craft->playerDockable);
  Run("setplayer(wing,0)");
  EXPECT_FALSE(craft->playerDockable);
  Run("setplayer(wing,1)");
  EXPECT_TRUE(craft->playerDockable);
}

// Every star system rebuilds the battle-level affiliations; the world simulation is made by the
// first one and kept by the next.
TEST_F(GameCommandsTest, StarSystemsAndScenesLoadIntoTheCurrentWorld) {
  struct QuietSimulation : WorldSimObjectPort {
    void Update(float) override {}
    void PassDown(std::int32_t, std::intptr_t, std::intptr_t, std::intptr_t,
                  std::intptr_t) override {}
  };
  int managers = 0;
  Factories().createAffiliationManager = [&managers]() -> WorldSimObjectPort* {
    ++managers;
    return new QuietSimulation();  // the Engine's from now on
  };
  Run("loadstarsystem(sol)");
  WorldSimObjectPort* simulation = engine->worldSimulation;
  ASSERT_NE(simulation, nullptr);
  Run("loadscene(extra.ini)");
  Run("loadstarsystem(vega)");
  EXPECT_EQ(world->loadedFiles, (std::vector<std::string>{"sol", "extra.ini", "vega"}));
  EXPECT_EQ(affiliationResets, 2);
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(engine->worldSimulation, simulation);
}

TEST_F(GameCommandsTest, SetContextAsksForTheCrosshairAndFonts) {
  Run("setcontext(game)");
  EXPECT_EQ(requests.back(), (std::vector<std::int32_t>{-12, 0, 0}));
}

TEST_F(GameCommandsTest, LoadGalaxyReplacesTheGalaxy) {
  EXPECT_EQ(
      Texts(Run("loadgalaxy")),
      std::vector<std::string>{"Warning: loadgalaxy: the galaxy cannot be built in this version"});
  int built = 0;
  Factories().createGalaxy = [&built]() -> GalaxyPort* {
    ++built;
    return new GalaxyPort();
  };
  Run("loadgalaxy");
  GalaxyPort* first = engine->galaxy;
  ASSERT_NE(first, nullptr);
  Run("loadgalaxy");
  EXPECT_EQ(built, 2);
  EXPECT_NE(engine->galaxy, nullptr);
}

class VideoCommandsTest : public ConsoleFixture {};

// vid_mode stores the wanted mode and restarts; every window of the current screen is told to
// re-align and the console lays its lines out again.
TEST_F(VideoCommandsTest, VideoModeChangesTheScreenAndRealignsWindows) {
  struct RecordingWindow : FakeWidget {
    using FakeWidget::FakeWidget;
    void SendMessage(zObject* sender, std::int32_t code, std::int32_t hops, std::int32_t,
                     std::int32_t, std::int32_t, std::int32_t) override {
      received.push_back({sender == gEngine ? 1 : 0, code, hops});
    }
    std::vector<std::vector<std::int32_t>> received;
  };
  engine->CreateScreen("console");
  auto* window = Keep(new RecordingWindow("list", "w", "", 0, 0, 10, 10, nullptr));
  engine->AddWindow(window);

  EXPECT_EQ(Texts(Run("vid_mode(800,600,0)")),
            std::vector<std::string>{"Video restart successful"});
  EXPECT_EQ(engine->screenWidth, 800);
  EXPECT_EQ(engine->screenHeight, 600);
  EXPECT_FLOAT_EQ(engine->screenWidthF, 800.0f);
  EXPECT_EQ(Texts(Run("vid_xres")), std::vector<std::string>{"800"});
  EXPECT_EQ(window->received, (std::vector<std::vector<std::int32_t>>{{1, 100306, 4}}));
  EXPECT_EQ(console->GetVisibleLineCount(), 58);

  Run("vid_mode(640)");
  EXPECT_EQ(engine->screenWidth, 640);
  EXPECT_EQ(engine->screenHeight, 600);

  // Only vid_mode changes what vid_restart applies.
  Run("set(vid_xres,1280)");
  Run("vid_restart");
  EXPECT_EQ(Texts(Run("vid_xres")), std::vector<std::string>{"640"});
}

TEST_F(VideoCommandsTest, MoviesAreQueuedFromTheMoviePath) {
  EXPECT_EQ(Texts(Run("playmovie(intro.avi)")),
            std::vector<std::string>{"Warning: Movie path not set"});
  Run("set(movie_path,movies\\)");
  EXPECT_TRUE(Run("playmovie(intro.avi)").empty());
  Run("set(movie_path,movies)");
  EXPECT_TRUE(Run("playmovie(intro.avi)").empty());
  ASSERT_EQ(engine->movieQueue.size(), 2u);
  const std::string base = DataPath().GetText();
  EXPECT_EQ(std::string(engine->movieQueue[0].GetText()), base + "movies\\intro.avi");
  EXPECT_EQ(std::string(engine->movieQueue[1].GetText()), base + "movies\\intro.avi");

  Run("set(movie_path,c:\\movies)");
  EXPECT_EQ(Texts(Run("playmovie(intro.avi)")),
            std::vector<std::string>{"Warning: Movie file c:\\movies\\intro.avi not found"});
  Run("set(movie_path,movies)");
  EXPECT_EQ(
      Texts(Run("playmovie(outro.avi)")),
      std::vector<std::string>{"Warning: Movie file " + base + "movies\\outro.avi not found"});
  EXPECT_EQ(engine->movieQueue.size(), 2u);

  // A path from the root stands alone too.
  ASSERT_EQ(base.front(), '/');
  Run(("set(movie_path," + base + "movies)").c_str());
  EXPECT_TRUE(Run("playmovie(intro.avi)").empty());
  ASSERT_EQ(engine->movieQueue.size(), 3u);
  EXPECT_EQ(std::string(engine->movieQueue[2].GetText()), base + "movies\\intro.avi");
}

TEST_F(VideoCommandsTest, AddCursorRegistersACursorRecord) {
  EXPECT_TRUE(Run("addcursor(arrow,3,4.5)").empty());
  ASSERT_EQ(engine->cursors.size(), 1u);
  EXPECT_FLOAT_EQ(engine->cursors[0]->hotSpot.x, 3.0f);
  EXPECT_FLOAT_EQ(engine->cursors[0]->hotSpot.y, 4.5f);
  EXPECT_FLOAT_EQ(engine->cursors[0]->size.x, 32.0f);
  EXPECT_EQ(engine->cursors[0]->image, nullptr);
}

}  // namespace
