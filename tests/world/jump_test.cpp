// Jumps through jump points between two small star systems.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "craft/craft.h"
#include "engine/console/console.h"
#include "engine/ports/factions.h"
#include "object/message.h"
#include "tests/world/star_system_fixture.h"
#include "world/nav_point.h"

namespace {

// Keeps the campaign variables a jump sets.
class FakeWorldSimulation : public WorldSimObjectPort {
 public:
  // The tests read just the text variables a jump sets, which the base keeps, so the simulation
  // itself does nothing.
  void Update(float) override {}
  void PassDown(std::int32_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override {
  }
};

// Two systems, alpha and beta, with the test's world holding alpha. Beta is left unloaded, so the
// first jump has to load it.
class JumpTest : public StarSystemTest {
 protected:
  void SetUp() override {
    StarSystemTest::SetUp();
    // A skip in the base's SetUp returns from that function alone. Without this check the code
    // below would run on a world that may not have been set up.
    if (IsSkipped()) return;
    // Gate jp1 asks for a gate "missing" that beta does not have, jp2 for one that it has, and
    // "nowhere" has no destination at all.
    WriteSystem("alpha",
                "type=head\nclass=system\nname=alpha\nBLOCK\n"
                "type=jumppoint\nname=jp1\nstarsystem=beta\njumppoint=missing\nz=100\nBLOCK\n"
                "type=jumppoint\nname=jp2\nstarsystem=beta\njumppoint=jp2\nBLOCK\n"
                "type=jumppoint\nname=nowhere\n");
    WriteSystem("beta",
                "type=head\nclass=system\nname=beta\nBLOCK\n"
                "type=jumppoint\nname=jp1\nx=5000\nBLOCK\n"
                "type=jumppoint\nname=jp2\nx=-5000\nBLOCK\n"
                "type=obj\nname=notagate\nconfig=objects.plain\n");
    // The galaxy comes first: the gates look up their star systems in it when the world's file is
    // loaded.
    LoadGalaxy();
    world->LoadObjectFile("starsystems.alpha", nullptr);
    // The engine gets the simulation through its port; the fixture keeps the same object under its
    // own type to read the variables back.
    engine->worldSimulation = simulation = new FakeWorldSimulation();
    Factories().sendObjectiveEvent = [this](Engine&, const char* name) {
      events.emplace_back(name);
    };
  }

  // The world is passed in because both systems have a jp1 and a jp2, and the same name means a
  // different gate in each.
  JumpPoint* Gate(Dimension* in, const char* name) const {
    return AsJumpPoint(in->FindObjectByName(name));
  }
  // A player's ball of that radius in the world, flying along +z.
  Ball* Player(float radius) {
    Ball* ball = AddBall(0, 0, 0, radius, "player");
    // This assignment is what makes the ball the player's craft; its name plays no part in that.
    engine->playerCraft = ball;
    return ball;
  }

  FakeWorldSimulation* simulation = nullptr;
  std::vector<std::string> events;
};

TEST_F(JumpTest, ThePlayersFirstJumpLoadsCachesAndRegistersTheDestination) {
  Ball* player = Player(50.0f);
  JumpPoint* gate = Gate(world, "jp1");
  ASSERT_NE(gate, nullptr);
  // A null world and an empty gate name leave the destination to the gate itself.
  gate->Jump(player, nullptr, "");
  Dimension* beta = gate->destinationDimension;
  ASSERT_NE(beta, nullptr);
  EXPECT_EQ(engine->FindNamedEntry("dimension-beta"), beta);
  EXPECT_STREQ(beta->GetName(), "beta");
  // The jump moves the craft but not the view: beta has no scenes yet and is merely marked as
  // pending until the engine switches to it.
  EXPECT_FALSE(beta->ScenesAdopted());
  // No "missing" gate in beta: its "jp1" takes the craft.
  JumpPoint* arrival = Gate(beta, "jp1");
  EXPECT_EQ(gate->GetDestinationJumpPoint(), arrival);
  EXPECT_EQ(player->GetWorld(), beta);
  EXPECT_TRUE(beta->IsInTable(player));
  EXPECT_FALSE(world->IsInTable(player));
  // Radius 50: 100 ahead of the gate along the craft's forward axis, at 25 along it.
  EXPECT_EQ(Coordinates(player->GetPosition()), (std::vector<double>{5000, 0, 100}));
  EXPECT_EQ(Parts(player->GetVelocityRef()), (std::vector<float>{0.0f, 0.0f, 25.0f}));
  EXPECT_EQ(engine->pendingDimension, beta);
  EXPECT_STREQ(simulation->GetText("player_jump_to").GetText(), "beta");
  EXPECT_THAT(events, ::testing::ElementsAre("player_jump"));
  // Leaving alpha must not leave the craft queued for deletion in the world that now holds it.
  EXPECT_FALSE(beta->IsQueuedForDeletion(player));
}

TEST_F(JumpTest, LaterJumpsThroughTheGateReuseTheCachedWorld) {
  Ball* player = Player(50.0f);
  JumpPoint* gate = Gate(world, "jp2");
  gate->Jump(player, nullptr, "");
  Dimension* beta = gate->destinationDimension;
  ASSERT_NE(beta, nullptr);
  EXPECT_EQ(gate->GetDestinationJumpPoint(), Gate(beta, "jp2"));
  // Back into alpha by hand, then through the same gate again: the same world, not loaded
  // again, and the player's craft is not lost on the way.
  player->SetPosition(Position());
  player->JoinDimension(world);
  const std::int32_t mark = Mark();
  gate->Jump(player, nullptr, "");
  EXPECT_EQ(gate->destinationDimension, beta);
  EXPECT_TRUE(beta->IsInTable(player));
  EXPECT_FALSE(beta->IsQueuedForDeletion(player));
  EXPECT_FALSE(player->IsDetached());
  // Beta's jp2 stands at x -5000, and radius 50 puts the craft 2 * 50 = 100 ahead of it along z.
  EXPECT_EQ(Coordinates(player->GetPosition()), (std::vector<double>{-5000, 0, 100}));
  // Reading a file prints a "Processing" line, so the lack of one shows the cached world was used.
  for (const std::string& line : LinesSince(mark))
    EXPECT_EQ(line.find("Processing"), std::string::npos);
}

TEST_F(JumpTest, TheFreePlaceSearchPushesTheArrivalOn) {
  Ball* player = Player(50.0f);
  JumpPoint* gate = Gate(world, "jp1");
  // Beta is loaded by the first jump; a rock then sits where the next arrival would stand.
  gate->Jump(player, nullptr, "");
  Dimension* beta = gate->destinationDimension;
  auto* rock = new Ball("rock", 30.0f);
  // Exactly where the first arrival stood: gate jp1 at x 5000, with the craft 100 ahead of it.
  rock->SetPosition(Position::FromDoubles(5000, 0, 100));
  rock->JoinDimension(beta);
  player->SetPosition(Position());
  player->JoinDimension(world);
  gate->Jump(player, nullptr, "");
  const std::vector<double> at = Coordinates(player->GetPosition());
  // The rock's centre at 100, its radius of 30 and another 100 make 230 the least z for the new
  // place. The 0.01 allows for rounding.
  EXPECT_GE(at[2], 100.0 + 30.0 + 100.0 - 0.01);
  EXPECT_TRUE(beta->IsInTable(player));
}

TEST_F(JumpTest, AGivenWorldAndGateNameTakeANonPlayerCraftThereWithoutRemovingIt) {
  Ball* player = Player(1.0f);
  // The player's jump is here to have beta loaded; the test is about the other craft.
  Gate(world, "jp1")->Jump(player, nullptr, "");
  Dimension* beta = Gate(world, "jp1")->destinationDimension;
  Ball* other = AddBall(0, 0, 0, 10.0f, "other");
  // The gate "nowhere" has no destination, so the world and gate name given in the call decide
  // alone.
  Gate(world, "nowhere")->Jump(other, beta, "jp2");
  EXPECT_TRUE(beta->IsInTable(other));
  EXPECT_FALSE(beta->IsQueuedForDeletion(other));
  EXPECT_FALSE(other->IsDetached());
  // The distance follows the craft's radius: 2 * 10 = 20 ahead of jp2, against 100 for a radius of
  // 50.
  EXPECT_EQ(Coordinates(other->GetPosition()), (std::vector<double>{-5000, 0, 20}));
  // A name that is no gate there: the box, and the craft joins the world where it is.
  Ball* third = AddBall(7, 0, 0, 10.0f, "third");
  Gate(world, "nowhere")->Jump(third, beta, "notagate");
  // Exactly one box also shows that the jump to jp2 before it raised none.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].second, "Warning: no jumppoint 'notagate' in dimension 'beta'");
  EXPECT_TRUE(beta->IsInTable(third));
  EXPECT_EQ(Coordinates(third->GetPosition()), (std::vector<double>{7, 0, 0}));
}

TEST_F(JumpTest, ACraftWithNowhereToGoLeavesTheGameButThePlayersCraftStays) {
  Ball* player = Player(1.0f);
  Ball* other = AddBall(0, 0, 0, 1.0f, "other");
  JumpPoint* nowhere = Gate(world, "nowhere");
  // With no destination and no world given, a craft that is not the player's is taken out of the
  // table and queued for deletion.
  nowhere->Jump(other, nullptr, "");
  EXPECT_FALSE(world->IsInTable(other));
  // Its world deletes it.
  EXPECT_TRUE(world->IsQueuedForDeletion(other));
  nowhere->Jump(player, nullptr, "");
  // The player's craft is the exception: removing it would leave the game without its player. The
  // failed jump also loads no world, marks none as pending and sends no event.
  EXPECT_TRUE(world->IsInTable(player));
  EXPECT_EQ(engine->FindNamedEntry("dimension-beta"), nullptr);
  EXPECT_EQ(engine->pendingDimension, nullptr);
  EXPECT_TRUE(events.empty());
  // A null craft must be accepted; the check is that the call returns.
  nowhere->Jump(nullptr, nullptr, "");
}

TEST_F(JumpTest, WingmenWithoutAParentLearnWhereTheirCommanderWent) {
  auto* lead = new Craft("lead", "config=crafts.bare", nullptr);
  lead->JoinDimension(world);
  engine->playerCraft = lead;
  auto* free = new Craft("free", "config=crafts.bare", nullptr);
  free->JoinDimension(world);
  free->InitWingCommander(lead);
  auto* docked = new Craft("docked", "config=crafts.bare", nullptr);
  docked->JoinDimension(world);
  docked->InitWingCommander(lead);
  // Docked has the same commander as free but also a parent, and that alone must keep it from
  // being told.
  docked->SetParent(free);
  auto* stranger = new Craft("stranger", "config=crafts.bare", nullptr);
  stranger->JoinDimension(world);
  Gate(world, "jp1")->Jump(lead, nullptr, "");
  EXPECT_STREQ(free->GetText("wingcommander_dest_dim").GetText(), "beta");
  // An index of -1 means the variable was never made, which is stricter than finding it empty.
  EXPECT_EQ(docked->FindIndex("wingcommander_dest_dim"), -1);
  EXPECT_EQ(stranger->FindIndex("wingcommander_dest_dim"), -1);
}

// A gate to a star system that does not exist: the player's craft stays where it is, told why
// on the console, and no empty world is made for the name.
TEST_F(JumpTest, AGateToAStarSystemThatDoesNotExistKeepsThePlayer) {
  // Replaces the alpha file that SetUp wrote, with a single gate to a system the galaxy has no
  // record of.
  WriteSystem("alpha",
              "type=head\nclass=system\nname=alpha\nBLOCK\n"
              "type=jumppoint\nname=lost\nfullname=Lost gate\nstarsystem=ghost\n");
  // The gates of the first alpha file go, so the world holds just what the new file gives.
  world->Clear();
  world->LoadObjectFile("starsystems.alpha", nullptr);
  Ball* player = Player(1.0f);
  // A place off the origin, so that a craft moved by the refused jump would show.
  player->SetPosition(Position::FromDoubles(3, 0, 0));
  const std::int32_t mark = Mark();
  Gate(world, "lost")->Jump(player, nullptr, "");
  EXPECT_EQ(player->GetWorld(), world);
  EXPECT_TRUE(world->IsInTable(player));
  EXPECT_EQ(Coordinates(player->GetPosition()), (std::vector<double>{3, 0, 0}));
  EXPECT_EQ(engine->FindNamedEntry("dimension-ghost"), nullptr);
  EXPECT_EQ(engine->pendingDimension, nullptr);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(boxes.empty());
  // The single line uses the gate's full name, "Lost gate", and not its name, "lost".
  EXPECT_EQ(LinesSince(mark),
            (std::vector<std::string>{
                "Jump refused: Lost gate leads to the star system 'ghost', which does not exist"}));
}

TEST_F(JumpTest, TheSwitchToTheDestinationHandsItTheScenesAndLoadsItsPendingFiles) {
  WriteScript("cargo.ini", "type=obj\nname=crate\nconfig=objects.plain\nx=40\n");
  // The file is queued on beta's record in the galaxy, since beta's world does not exist yet.
  static_cast<Galaxy*>(engine->galaxy)->FindStarSystem("beta")->AddPendingObject("cargo");
  // The current world must hold the scenes first, or there would be nothing for the switch to hand
  // over.
  world->AdoptScenes(world->GetWorldScene(), world->GetScene2D());
  RenderScene* scene = world->GetWorldScene();
  Ball* player = Player(1.0f);
  Gate(world, "jp1")->Jump(player, nullptr, "");
  Dimension* beta = AsDimension(engine->pendingDimension);
  ASSERT_NE(beta, nullptr);
  ASSERT_NE(beta->GetStarSystem(), nullptr);
  // The jump left beta pending; the test makes the switch itself. It passes the scenes on and
  // loads the queued files.
  engine->SwitchToDimension(beta);
  EXPECT_EQ(engine->currentDimension, beta);
  EXPECT_TRUE(beta->ScenesAdopted());
  EXPECT_FALSE(world->ScenesAdopted());
  // It is the same scene object that alpha had, handed over and not copied.
  EXPECT_EQ(beta->GetWorldScene(), scene);
  EXPECT_EQ(player->GetWorld(), beta);
  ASSERT_NE(beta->FindObjectByName("crate"), nullptr);
  // The list is emptied by the load, so a later switch would not make a second crate.
  EXPECT_TRUE(AsStarSystem(beta->GetStarSystem())->GetPendingObjects().empty());
}

// Command event 100401 from a jump point takes a craft through it; from any other sender it
// does nothing. Neither warns.
TEST_F(JumpTest, AJumpPointsCommandEventTakesACraftThroughIt) {
  JumpPoint* gate = Gate(world, "jp2");
  gate->Jump(Player(1.0f), nullptr, "");  // the player's jump finds the destination
  Dimension* beta = gate->destinationDimension;
  ASSERT_NE(beta, nullptr);
  auto* craft = new Craft("", "", nullptr);
  craft->JoinDimension(world);
  Console* console = engine->console;
  ASSERT_NE(console, nullptr);
  // Counted before the events are sent, so any warning from the three of them would show at the
  // end.
  const std::int32_t lines = console->GetLineCount();
  Ball* ball = AddBall(10, 0, 0);
  // The casts give both entries one type, which the list in the loop needs. The ball is a sender
  // that is no jump point, and null is no sender at all.
  for (zObject* sender : {static_cast<zObject*>(ball), static_cast<zObject*>(nullptr)}) {
    CommandEvent event(100401, sender, 1, craft, "", "", "", "");
    craft->HandleEvent(&event);
    EXPECT_EQ(craft->GetWorld(), world);
  }
  // The same event with the gate as its sender: the sender alone makes the difference, and it
  // decides which gate the craft goes through.
  CommandEvent fromGate(100401, gate, 1, craft, "", "", "", "");
  craft->HandleEvent(&fromGate);
  EXPECT_EQ(craft->GetWorld(), beta);
  EXPECT_TRUE(beta->IsInTable(craft));
  EXPECT_EQ(console->GetLineCount(), lines);
}

}  // namespace
