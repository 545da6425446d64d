// Units of the player's star system stand in the world as crafts and turn back into data.
#include <gtest/gtest.h>

#include <string>

#include "craft/weapon.h"
#include "object/type_codes.h"
#include "platform/random/random.h"
#include "tests/ai/world_sim_fixture.h"

namespace {

// Takes units from data to crafts and back in a loaded "home" world. Group makes jets as data,
// MaterializeAll stands them in the world, and CraftOf follows a unit's craftId to its craft.
// DematerializeAll unties the crafts, but they leave the world in the next LateUpdate, so tests
// that bring a unit back run that first.
class MaterializeTest : public WorldSimTest {
 protected:
  void SetUp() override {
    WorldSimTest::SetUp();
    if (IsSkipped()) return;
    WriteStar("home", 10, 10,
              "BLOCK\ntype=navpoint\nname=nav1\nx=5000\nBLOCK\ntype=navpoint\nname=jp1np\n"
              "z=9000\n");
    LoadGalaxy();
    WriteSide("s");
    WriteScript("homearea.ini", "name=s\nx=10\ny=10\nradius=1\n");
    MakeManager();
    fleet = manager->GetAffiliations()[0]->homeFleet;
    LoadInto("home");
  }
  SimGroup* Group(int units) {
    // The fleet passed here takes the group into its tree, so the tests do not delete it.
    auto* group = new SimGroup(fleet);
    group->SetName("g");
    group->CreateUnits("crafts.jet", units);
    return group;
  }
  Craft* CraftOf(const SimUnit* unit) {
    // The id is looked up on each call, so after a second materialising this gives the new craft,
    // not the old one.
    return AsCraftObject(world->FindObjectById(unit->craftId, false));
  }
  Fleet* fleet = nullptr;
};

TEST_F(MaterializeTest, UnitsStandAtDistinctFreeSpotsFromOnePrototypeWithTheirSide) {
  SimGroup* group = Group(2);
  group->units[0]->SetFullName("First");
  group->MaterializeAll(world);
  Craft* first = CraftOf(group->units[0]);
  Craft* second = CraftOf(group->units[1]);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first->GetPosition(), second->GetPosition());
  EXPECT_EQ(first->GetFullName(), std::string("First"));
  EXPECT_EQ(first->simUnit, group->units[0]);
  EXPECT_EQ(first->GetAffiliation(), fleet->affiliation->battleAffiliation);
  EXPECT_EQ(world->FindObjectByNodeKey(reinterpret_cast<std::intptr_t>(group->units[1])), second);
  // The engine keeps the prototype under "craft-" followed by the config name.
  EXPECT_NE(engine->FindNamedEntry("craft-crafts.jet"), nullptr);
  // Materialising again changes nothing.
  const std::int32_t count = world->GetTableCount();
  group->units[0]->Materialize(world);
  EXPECT_EQ(world->GetTableCount(), count);
}

// A fighter whose shot sources (fire groups -1, 0 and 1) stand in the world's table with it.
Craft* ArmedFighter(Dimension* world) {
  // The three weapons hang on the fighter before it joins the world, and joining brings them into
  // the world's table as well.
  auto* fighter = new Craft("fighter", "", nullptr);
  for (const std::int32_t fireGroup : {-1, 0, 1}) {
    new Weapon("gun|shotspeed=100", fighter, 0, 0, 0, 0, 0, 1, fireGroup);
  }
  fighter->JoinDimension(world);
  return fighter;
}

TEST_F(MaterializeTest, AShotSourceIsFoundByItsObjectIdNeverByTheFireGroupItAnswers) {
  Craft* fighter = ArmedFighter(world);
  int weapons = 0;
  for (zObject* child : fighter->children) {
    auto* weapon = AsWorld(child);
    if (!weapon || weapon->GetTypeCode() != kTypeWeapon) continue;
    ++weapons;
    EXPECT_GE(world->IndexOfObject(weapon), 0);
    // Object ids above 1 cannot be mixed up with the fire groups -1, 0 and 1.
    EXPECT_GT(weapon->ObjectId(), 1);
    EXPECT_EQ(world->FindObjectById(weapon->ObjectId(), true), weapon);
  }
  EXPECT_EQ(weapons, 3);
  // The fire groups, the unset craft id of a unit and 0 name no object.
  for (const std::int32_t id : {-1, 0, 1})
    EXPECT_EQ(world->FindObjectById(id, true), nullptr) << id;
}

TEST_F(MaterializeTest, AUnitTakenOutComesBackAsOneCraftOfItsNameBesideShotSources) {
  // One weapon here has fire group -1, the same number as the craft id of a unit without a craft.
  // A lookup that matched fire groups would take that weapon for the unit's craft.
  ArmedFighter(world);
  SimGroup* group = Group(1);
  SimUnit* unit = group->units[0];
  unit->SetName("heron1");
  unit->SetFullName("Heron One");
  group->MaterializeAll(world);
  const std::int32_t first = unit->craftId;
  ASSERT_NE(CraftOf(unit), nullptr);
  group->DematerializeAll(world);
  world->LateUpdate(0.0f);  // the old craft goes
  ASSERT_EQ(unit->craftId, -1);
  // PlaceInDimension sets this flag; clearing it lets the group be placed afresh.
  group->placed = false;
  group->MaterializeAll(world);
  Craft* again = CraftOf(unit);
  ASSERT_NE(again, nullptr);
  EXPECT_GT(unit->craftId, 0);
  EXPECT_NE(unit->craftId, first);
  EXPECT_STREQ(again->GetFullName(), "Heron One");
  EXPECT_EQ(again->simUnit, unit);
  // Counting over the whole table shows both that the old craft is gone and that no second one was
  // made.
  int named = 0;
  for (std::int32_t i = 0; i < world->GetTableCount(); ++i) {
    WorldObject* object = world->GetObjectAt(i);
    if (object && std::string(object->GetName()) == "heron1") ++named;
  }
  EXPECT_EQ(named, 1);
}

TEST_F(MaterializeTest, TheLeaderCarriesTheGroupAndItsCraftKeepsItsIdAcrossVisits) {
  SimGroup* group = Group(2);
  SimUnit* leader = group->leader;
  ASSERT_EQ(leader, group->units[0]);
  leader->SetNameTag("nav1");
  group->MaterializeAll(world);
  Craft* craft = CraftOf(leader);
  ASSERT_NE(craft, nullptr);
  const std::int32_t id = leader->craftId;
  // Moves the leader's craft alone, so the group's position afterwards shows whose place was
  // carried over.
  craft->SetPosition(Position::FromDoubles(70000, 0, 0));
  group->DematerializeAll(world);
  EXPECT_EQ(leader->craftId, -1);
  EXPECT_EQ(craft->simUnit, nullptr);
  EXPECT_EQ(Coordinates(group->position), (std::vector<double>{70000, 0, 0}));
  world->LateUpdate(0.0f);  // the old crafts go
  leader->SetNameTag("");
  // Putting the former id back asks for a craft with that same id. The old craft had to go first,
  // or the lookup would still find it.
  leader->craftId = id;
  group->MaterializeAll(world);
  ASSERT_NE(CraftOf(leader), nullptr);
  // The 1000 leaves room for the search for a free spot, yet stays far from nav1 at x=5000.
  EXPECT_TRUE(Near(CraftOf(leader)->GetPosition(), {70000, 0, 0}, 1000.0));
  EXPECT_EQ(CraftOf(leader)->GetId(), id);
  EXPECT_GT(group->units[1]->craftId, 0);
}

TEST_F(MaterializeTest, ThePlayersUnitStaysAndAUnitWithoutCraftPassesSilently) {
  SimGroup* group = Group(1);
  group->MaterializeAll(world);
  Craft* craft = CraftOf(group->units[0]);
  // DematerializeAll passes over the craft the engine names as the player's, so the unit keeps its
  // id and its craft.
  engine->playerCraft = craft;
  group->DematerializeAll(world);
  EXPECT_EQ(CraftOf(group->units[0]), craft);
  engine->playerCraft = nullptr;
  // An id of -1 means there is no craft and passes without a message; 424242 claims a craft the
  // world does not hold and raises one box.
  group->units[0]->craftId = -1;
  group->units[0]->Dematerialize(world);
  EXPECT_TRUE(boxes.empty());
  group->units[0]->craftId = 424242;
  group->units[0]->Dematerialize(world);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].second, "craft not found");
}

TEST_F(MaterializeTest, AUnitWithoutAGroupStandsAroundItsOwnPositionWithItsFleetsSide) {
  SimGroup* group = Group(1);
  SimUnit* unit = group->units[0];
  unit->SetGroup(nullptr);
  // Keeps the unit at the position set below instead of having it placed.
  unit->needsPlacement = false;
  unit->position = Position::FromDoubles(0, 30000, 0);
  unit->Materialize(world);
  Craft* craft = CraftOf(unit);
  ASSERT_NE(craft, nullptr);
  EXPECT_TRUE(Near(craft->GetPosition(), {0, 30000, 0}, 1000.0));
  EXPECT_EQ(craft->GetAffiliation(), fleet->affiliation->battleAffiliation);
  delete unit;  // a unit without a group has no owner in the tree
  // The craft outlives its unit, so the unit's end must clear both the pointer and the key made
  // from its address.
  EXPECT_EQ(craft->simUnit, nullptr);
  EXPECT_EQ(craft->GetLookupKey(), 0);
}

TEST_F(MaterializeTest, AGroupIsPlacedAtTheObjectOfTheFirstOccupiedPick) {
  SimGroup* group = Group(1);
  // Seeding the same value twice lets the test work out the pick that PlaceInDimension will draw.
  plat::Srand(7);
  const std::int32_t n = world->GetTableCount();
  // With n = 4, a draw of 0 gives floor(1) = 1, 16384 gives floor(3.0001) = 3, and 32767 gives 5,
  // which the remainder brings back to 1. Without the remainder the index could run past the
  // table.
  const std::int32_t index =
      static_cast<std::int32_t>(std::floor(plat::Rand() / 32767.0 * n + 1.0)) % n;
  plat::Srand(7);
  group->PlaceInDimension(world);
  // An empty slot would make the group draw again, so the expected index holds only if this slot
  // is occupied.
  ASSERT_NE(world->GetObjectAt(index), nullptr);
  EXPECT_EQ(group->position, world->GetObjectAt(index)->GetPosition());
  EXPECT_TRUE(group->placed);
}

using MaterializeDeathTest = MaterializeTest;

TEST_F(MaterializeDeathTest, AnEmptyWorldEndsWithTheFatalCode) {
  SimGroup* group = Group(1);
  Dimension* empty = new Dimension("dimension-empty", "", 10);
  // The statement runs in a child process, whose memory the test cannot read. The hook therefore
  // prints the box to stderr, where the expected text is matched, and the parent's own hook stays
  // in place.
  EXPECT_EXIT(
      {
        plat::win::SetMessageBoxHook(
            [](const char*, const char* text) { std::fprintf(stderr, "box: %s\n", text); });
        group->PlaceInDimension(empty);
      },
      ::testing::ExitedWithCode(2), "box: Error: there are zero navigateable objects");
  // The fatal exit ended the child alone, so the parent still owns this world.
  delete empty;
}

}  // namespace
