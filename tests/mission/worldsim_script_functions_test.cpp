// unit_set_destination, ship_set_destination, ship_join_unit and the autopilot gate of the
// player's fleet, on the world simulation of a small galaxy.
#include <functional>

#include "tests/mission/world_script_call_fixture.h"

namespace {

constexpr std::int32_t kUnitSetDestination = 82;
constexpr std::int32_t kShipSetDestination = 83;
constexpr std::int32_t kShipJoinUnit = 84;
constexpr std::int32_t kAllowAutopilot = 86;
constexpr std::int32_t kDenyAutopilot = 87;

class ScriptLibraryWorldSim : public WorldScriptCallTest {
 protected:
  void SetUp() override {
    WorldScriptCallTest::SetUp();
    if (IsSkipped()) return;
    WriteStar("home", 10, 10,
              "BLOCK\ntype=navpoint\nname=nav1\nBLOCK\ntype=navpoint\nname=jp1np\norbit=1\n"
              "angle-offset=1.5708\n");
    WriteStar("away", 20, 10);
    LoadGalaxy();
    WriteSide("s");
    WriteScript("homearea.ini", "name=s\nx=10\ny=10\nradius=1\n");
    MakeManager();
    side = manager->GetAffiliations()[0];
    LoadInto("home");
    traders = Group(side->homeFleet, "traders", 2);
    wing = Group(side->GetOrCreateFleet(FindStarSystem("away")), "wing", 1);
  }
  void TearDown() override {
    engine->playerCraft = nullptr;
    WorldScriptCallTest::TearDown();
  }

  // A group of the fleet with units named after it: name1, name2, ...
  SimGroup* Group(Fleet* fleet, const char* name, int units) {
    auto* group = new SimGroup(fleet);
    group->SetName(name);
    group->CreateUnits("crafts.jet", units);
    for (int i = 0; i < units; ++i) {
      group->units[static_cast<std::size_t>(i)]->SetName(
          (std::string(name) + std::to_string(i + 1)).c_str());
    }
    return group;
  }
  // Where a unit's order goes, as "star system/nav point"; "-" without one.
  static std::string OrderOf(const SimUnit* unit) {
    if (!unit->order) return "-";
    return std::string(unit->order->target.GetText()) + "/" + unit->order->navPoint.GetText();
  }
  std::string Orders() const {
    std::string all;
    for (const SimGroup* group : {traders, wing}) {
      for (const SimUnit* unit : group->units) all += OrderOf(unit) + " ";
    }
    return all;
  }
  CallResult Run(std::int32_t id, std::initializer_list<ScriptValue> args) {
    return Call(id, args, manager, manager);
  }

  SimAffiliation* side = nullptr;
  SimGroup* traders = nullptr;
  SimGroup* wing = nullptr;
};

// Each row: a call from an objective-like script (its globals the campaign variables), the
// orders of traders1, traders2 and wing1 after it, and the objective events raised. Every
// call answers nothing.
TEST_F(ScriptLibraryWorldSim, DestinationsReachUnitsAndGroupsByNameOrId) {
  struct Case {
    const char* what;
    std::function<CallResult()> call;
    std::string orders;
    std::vector<std::string> events;
  };
  const double unitId = traders->units[1]->GetId();
  const double groupId = traders->GetId();
  const Case cases[] = {
      {"group by name, to a star system",
       [&] {
         return Run(kUnitSetDestination, {Txt("traders"), Txt("away"), Txt("nav1")});
       },
       "away/nav1 away/nav1 - ",
       {}},
      {"a unit by id means its whole group",
       [&] {
         return Run(kUnitSetDestination, {Num(unitId), Txt("away"), Txt("jp1np")});
       },
       "away/jp1np away/jp1np - ",
       {}},
      {"group by id, one nav point: its own star system (data units arrive at once)",
       [&] {
         return Run(kUnitSetDestination, {Num(groupId), Txt("nav1")});
       },
       "- - - ",
       {"arrive(home,nav1,traders1)", "arrive(home,nav1,traders2)"}},
      {"unknown name",
       [&] {
         return Run(kUnitSetDestination, {Txt("nobody"), Txt("nav1")});
       },
       "- - - ",
       {}},
      {"one unit",
       [&] {
         return Run(kShipSetDestination, {Txt("traders2"), Txt("away"), Txt("x")});
       },
       "- away/x - ",
       {}},
      {"one unit, one nav point",
       [&] {
         return Run(kShipSetDestination, {Txt("wing1"), Txt("nav1")});
       },
       "- - - ",
       {"arrive(away,nav1,wing1)"}},
      {"a group is no ship",
       [&] {
         return Run(kShipSetDestination, {Txt("traders"), Txt("away"), Txt("x")});
       },
       "- - - ",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (SimGroup* group : {traders, wing}) {
      for (SimUnit* unit : group->units) {
        unit->order.reset();
        unit->leg.reset();
      }
    }
    events.clear();
    EXPECT_EQ(c.call(), kNothing);
    EXPECT_EQ(Orders(), c.orders);
    EXPECT_EQ(events, c.events);
  }
}

// The target stands nowhere in the world: the ship makes for "jp1np" of the target's star
// system and joins its group.
TEST_F(ScriptLibraryWorldSim, JoiningAnUnmaterialisedUnitGoesToItsGateApproach) {
  SimUnit* ship = traders->units[0];
  EXPECT_EQ(Run(kShipJoinUnit, {Txt("traders1"), Txt("wing1")}), kNothing);
  EXPECT_EQ(OrderOf(ship), "away/jp1np");
  EXPECT_EQ(ship->group, wing);
  EXPECT_EQ(wing->units.size(), 2u);
  // A group stands for its leader.
  SimUnit* other = traders->units[0];
  Run(kShipJoinUnit, {Num(other->GetId()), Num(traders->GetId())});
  EXPECT_EQ(other->group, traders);
}

// The target's craft stands in the world: the ship makes for the nav point nearest to it.
TEST_F(ScriptLibraryWorldSim, JoiningAMaterialisedUnitGoesToTheNavPointNearItsCraft) {
  SimUnit* leader = wing->units[0];
  SimGroup* escorts = Group(side->homeFleet, "escorts", 1);
  escorts->leader->SetNameTag("nav1");
  escorts->MaterializeAll(world);
  ASSERT_GT(escorts->leader->craftId, 0);
  world->RebuildObjectLists();
  events.clear();
  Run(kShipJoinUnit, {Num(leader->GetId()), Txt("escorts")});
  // The ship is data elsewhere: it leaves for home, nav1.
  EXPECT_EQ(OrderOf(leader), "home/nav1");
  EXPECT_EQ(leader->group, escorts);
}

TEST_F(ScriptLibraryWorldSim, JoiningNeedsAShipUnitAndACurrentWorld) {
  SimUnit* ship = traders->units[0];
  Run(kShipJoinUnit, {Txt("traders"), Txt("wing1")});
  Run(kShipJoinUnit, {Txt("traders1"), Txt("nobody")});
  DimensionPort* current = engine->currentDimension;
  engine->currentDimension = nullptr;
  Run(kShipJoinUnit, {Txt("traders1"), Txt("wing1")});
  engine->currentDimension = current;
  EXPECT_EQ(OrderOf(ship), "-");
  EXPECT_EQ(ship->group, traders);
}

// The gate of the player's fleet: "*" denies through a destination no one carries, and
// allowing "*" empties the list again; each change asks the cockpit to refresh (-3).
TEST_F(ScriptLibraryWorldSim, AutopilotGateOfThePlayersFleet) {
  Fleet* fleet = side->homeFleet;
  EXPECT_EQ(Run(kDenyAutopilot, {Txt("*")}), kNothing);
  EXPECT_TRUE(fleet->allowedDestinations.empty());  // no player craft
  Craft* player = AddCraft("crafts.bare", 0);
  engine->playerCraft = player;
  Run(kDenyAutopilot, {Txt("*")});
  EXPECT_TRUE(fleet->allowedDestinations.empty());  // no side
  player->SetAffiliation(side->battleAffiliation);
  ASSERT_EQ(player->FindFleetRecord(), fleet);

  struct Step {
    std::int32_t id;
    const char* destination;
    std::vector<std::string> list;
  };
  const Step steps[] = {
      {kDenyAutopilot, "*", {"jyas_dtgko_ybpy!"}},
      {kAllowAutopilot, "nav1", {"jyas_dtgko_ybpy!", "nav1"}},
      {kDenyAutopilot, "nav1", {"jyas_dtgko_ybpy!"}},
      {kAllowAutopilot, "*", {}},
  };
  actions.clear();
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.destination) + " " + std::to_string(step.id));
    EXPECT_EQ(Run(step.id, {Txt(step.destination)}), kNothing);
    std::vector<std::string> list;
    for (const String& entry : fleet->allowedDestinations) list.emplace_back(entry.GetText());
    EXPECT_EQ(list, step.list);
  }
  EXPECT_EQ(actions, (std::vector<std::int32_t>{-3, -3, -3, -3}));
  Run(kDenyAutopilot, {Txt("*")});
  EXPECT_FALSE(fleet->IsAutopilotAllowed("nav1"));
}

}  // namespace
