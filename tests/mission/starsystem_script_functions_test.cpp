// get_closest_navpoint, get_starsystem_fullname and load_objects in a loaded star system of the
// galaxy.
#include <functional>

#include "tests/mission/world_script_call_fixture.h"

namespace {

constexpr std::int32_t kClosestNavpoint = 75;
constexpr std::int32_t kFullName = 76;
constexpr std::int32_t kLoadObjects = 81;

class ScriptLibraryStarSystem : public WorldScriptCallTest {
 protected:
  void SetUp() override {
    WorldScriptCallTest::SetUp();
    if (IsSkipped()) return;
    WriteStar("home", 10, 10,
              "fullname=Home Star\nBLOCK\ntype=navpoint\nname=nav1\nBLOCK\ntype=navpoint\n"
              "name=jp1np\norbit=1\nangle-offset=1.5708\n");
    WriteStar("away", 20, 10);
    WriteScript("drops.ini", "type=navpoint\nname=drop1\nx=-7000\n");
    LoadGalaxy();
    LoadInto("home");
  }
  double IdOf(const char* name) { return Find(name)->GetId(); }
};

TEST_F(ScriptLibraryStarSystem, ClosestNavpointAnswersByContextAndReference) {
  struct Case {
    const char* what;
    std::function<CallResult()> call;
    CallResult want;
  };
  // nav1 stands at (1e6, 0, 0), jp1np at (0, 0, 2e6).
  Craft* craft = AddCraft("crafts.bare", 900000);
  Ball* far = AddBall(0, 0, 1900000);
  MakeManager();
  const double nav1 = IdOf("nav1");
  const double jp1np = IdOf("jp1np");
  const Case cases[] = {
      // An objective's or a conversation's globals are the campaign variables: no world.
      {"the globals are no world", [&] { return Call(kClosestNavpoint, {}, manager, manager); },
       kNothing},
      {"no globals", [&] { return Call(kClosestNavpoint, {}, craft, nullptr); }, kNothing},
      {"to the owner's craft", [&] { return Call(kClosestNavpoint, {Num(0)}, craft, world); },
       Defined(nav1)},
      {"to the owner's craft by its id",
       [&] { return Call(kClosestNavpoint, {Num(craft->GetId())}, craft, world); }, Defined(nav1)},
      {"to another object",
       [&] { return Call(kClosestNavpoint, {Num(far->GetId())}, craft, world); }, Defined(jp1np)},
      {"to an object from a world script",
       [&] {
         return WorldCall(kClosestNavpoint, {Num(far->GetId()), Num(1)});
       },
       Defined(jp1np)},
      // An id that names nothing measures from the origin.
      {"to nothing", [&] { return WorldCall(kClosestNavpoint, {Num(999999)}); }, Defined(nav1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.call(), c.want);
  }
}

TEST_F(ScriptLibraryStarSystem, ClosestNavpointOfAWorldWithoutNavPointsIsNothing) {
  world->Clear();
  world->RebuildObjectLists();
  EXPECT_EQ(WorldCall(kClosestNavpoint, {Num(0)}), kNothing);
}

TEST_F(ScriptLibraryStarSystem, FullNameNeedsAnOwnerAndIsAlwaysTextWithOne) {
  EXPECT_EQ(Call(kFullName, {Txt("home")}, nullptr, world), kNothing);
  EXPECT_EQ(WorldCall(kFullName, {Txt("home")}), (CallResult{2, 1.0, "Home Star", true}));
  EXPECT_EQ(WorldCall(kFullName, {Txt("nowhere")}), (CallResult{2, 0.0, "", false}));
}

// Without a star system the file loads into the current world at once; naming a star system,
// also the one the player is in, queues it for that system's next arrival.
TEST_F(ScriptLibraryStarSystem, LoadObjectsLoadsNowOrQueuesForTheNamedSystem) {
  StarSystem* home = FindStarSystem("home");
  StarSystem* away = FindStarSystem("away");
  ASSERT_EQ(AsStarSystem(world->GetStarSystem()), home);

  EXPECT_EQ(WorldCall(kLoadObjects, {Txt("drops"), Txt("home")}), kNothing);
  EXPECT_EQ(Find("drop1"), nullptr);
  ASSERT_EQ(home->GetPendingObjects().size(), 1u);
  EXPECT_EQ(home->GetPendingObjects()[0], "drops");
  home->FlushPendingObjects();
  EXPECT_NE(Find("drop1"), nullptr);

  WorldCall(kLoadObjects, {Txt("drops"), Txt("away")});
  EXPECT_EQ(away->GetPendingObjects().size(), 1u);
  WorldCall(kLoadObjects, {Txt("drops"), Txt("nowhere")});
  EXPECT_TRUE(home->GetPendingObjects().empty());

  world->Clear();
  EXPECT_EQ(WorldCall(kLoadObjects, {Txt("drops")}), kNothing);
  EXPECT_NE(Find("drop1"), nullptr);
}

TEST_F(ScriptLibraryStarSystem, LoadObjectsWithoutACurrentWorldDoesNothing) {
  DimensionPort* current = engine->currentDimension;
  engine->currentDimension = nullptr;
  EXPECT_EQ(WorldCall(kLoadObjects, {Txt("drops")}), kNothing);
  engine->currentDimension = current;
  EXPECT_EQ(Find("drop1"), nullptr);
}

}  // namespace
