// The conversation a worldship of a star-system file gives its world-simulation unit: a listed
// conversation by name, or an empty one of the unit's own that goes with the unit.
#include <gtest/gtest.h>

#include "mission/conversation.h"
#include "tests/ai/world_sim_fixture.h"

namespace {

// Loads star-system files with worldships and checks which conversation their units end up with.
// SetUp prepares the two systems and the manager and lists a single conversation, "wingman"; a
// test then writes its ships into "home" and loads it.
class WorldshipConversationTest : public WorldSimTest {
 protected:
  void SetUp() override {
    WorldSimTest::SetUp();
    // The rest needs the engine and the files of the base class, which a skipped SetUp does not
    // promise.
    if (IsSkipped()) return;
    WriteStar("away", 40, 10);
    WriteStar("home", 10, 10);
    LoadGalaxy();
    WriteSide("s");
    WriteScript("homearea.ini", "name=s\nx=10\ny=10\nradius=1\n");
    MakeManager();
    wingman = new Conversation();
    wingman->SetName("wingman");
    engine->AddConversation(wingman);
  }

  // Goes from the name to the craft in the loaded world and on to its unit. Null when no such
  // craft is there, so callers assert before they use the result.
  SimUnit* UnitOf(const char* craftName) {
    Craft* craft = AsCraftObject(Find(craftName));
    return craft ? craft->simUnit : nullptr;
  }

  Conversation* wingman = nullptr;
};

TEST_F(WorldshipConversationTest, AWorldshipsUnitGetsTheNamedOrAnEmptyConversation) {
  // Replaces the empty "home" written in SetUp and must come before LoadInto. The four ships stand
  // for a known conversation name, no name, an unknown name, and a ship whose own system is
  // "away".
  WriteStar("home", 10, 10,
            "BLOCK\ntype=worldship\nname=vance\nfullname=Lt. Vance\nconfig=crafts.bare\n"
            "affiliation=s\nunit=wing\nconversation=wingman\n"
            "BLOCK\ntype=worldship\nname=hauler\nfullname=Ore Hauler\nconfig=crafts.bare\n"
            "affiliation=s\nunit=convoy\n"
            "BLOCK\ntype=worldship\nname=stranger\nconfig=crafts.bare\naffiliation=s\n"
            "unit=lone\nconversation=nobody\n"
            "BLOCK\ntype=worldship\nname=traveller\nconfig=crafts.bare\naffiliation=s\n"
            "unit=far\nstarsystem=away\n");
  LoadInto("home");

  SimUnit* vance = UnitOf("vance");
  ASSERT_NE(vance, nullptr);
  EXPECT_EQ(vance->GetConversation(), wingman);
  EXPECT_EQ(wingman->GetOwner(), vance);
  EXPECT_STREQ(wingman->GetName(), "wingman") << "a named conversation keeps its name";

  SimUnit* hauler = UnitOf("hauler");
  ASSERT_NE(hauler, nullptr);
  auto* own = static_cast<Conversation*>(hauler->GetConversation());
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetOwner(), hauler);
  EXPECT_STREQ(own->GetName(), "hauler");
  EXPECT_EQ(own->description, "Ore Hauler");
  EXPECT_TRUE(own->GetBranches().empty());
  // The one entry is "wingman" from SetUp; the empty conversation made for the hauler is reached
  // through its unit alone.
  EXPECT_EQ(engine->conversations.size(), 1u) << "a unit's own conversation is not listed";

  SimUnit* stranger = UnitOf("stranger");
  ASSERT_NE(stranger, nullptr);
  // An unknown name leaves the unit without a conversation, unlike a missing one, which gives it
  // an empty conversation of its own.
  EXPECT_EQ(stranger->GetConversation(), nullptr) << "a name no conversation has";

  // The traveller belongs to the system "away", so it is looked up through that system's fleet and
  // not through a craft in the loaded world.
  Fleet* away = manager->GetAffiliations()[0]->FindFleetByName("away");
  ASSERT_NE(away, nullptr);
  ASSERT_EQ(away->groups.size(), 1u);
  EXPECT_NE(away->groups[0]->units[0]->GetConversation(), nullptr)
      << "a unit that travels as data has its conversation too";
  // The unknown conversation name of "stranger" must not raise a message either.
  EXPECT_TRUE(boxes.empty());
}

TEST_F(WorldshipConversationTest, AUnitKeepsItsConversationAndLetsItGoWithItself) {
  WriteStar("home", 10, 10,
            "BLOCK\ntype=worldship\nname=a\nconfig=crafts.bare\naffiliation=s\nunit=pair\n"
            "BLOCK\ntype=worldship\nname=b\nconfig=crafts.bare\naffiliation=s\nunit=other\n");
  LoadInto("home");
  SimUnit* unit = UnitOf("a");
  ASSERT_NE(unit, nullptr);
  ConversationPort* own = unit->GetConversation();
  unit->TakeConversation(nullptr);
  EXPECT_EQ(unit->GetConversation(), own) << "a unit with a conversation keeps it";
  // Replaces the unit's own conversation and frees it, so the pointer kept in "own" must not be
  // used from here on.
  unit->TakeConversation("wingman");
  EXPECT_EQ(unit->GetConversation(), wingman) << "its own empty one is freed (LSan)";
  SimUnit* other = UnitOf("b");
  ASSERT_NE(other, nullptr);
  other->TakeConversation("wingman");
  // A conversation has one owner: the last unit to take it replaces the one before, with no need
  // for the first to give it up.
  EXPECT_EQ(wingman->GetOwner(), other);
  // The units and their own conversations go with the world simulation.
}

}  // namespace
