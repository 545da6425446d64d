#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/ai_mind.h"
#include "craft/cargo_bay.h"
#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "script/script_thread.h"
#include "tests/craft/cargo_fixture.h"

namespace {

class LoadoutTest : public CargoTest {
 protected:
  Craft* AddHauler(double x = 0) {
    Craft* hauler = AddCraft("crafts.hauler", x);
    hauler->cargoInputPoints[hauler->cargoInputPointCount++] = Vector(0, -10, 0);
    return hauler;
  }
};

TEST_F(LoadoutTest, EveryMatchingBlockLoadsItsCraftsDockedAndNamed) {
  Craft* hauler = AddHauler();
  ASSERT_EQ(hauler->cargoBays.size(), 1u);
  CargoBay* bay = hauler->cargoBays[0];
  EXPECT_STREQ(bay->GetName(), "bay1");
  EXPECT_STREQ(bay->GetFullName(), "Main bay");
  EXPECT_FLOAT_EQ(bay->GetCapacity(), 50.0f);
  hauler->LoadLoadout("wing");
  // Three from the first block and one from the second; the blocks without "craft", with a
  // count below 1 or without a count, and the one named "Wing", load nothing.
  ASSERT_EQ(bay->GetDockedCount(), 4);
  const char* names[] = {"drone1", "drone2", "drone3", "extra1"};
  const char* fullNames[] = {"Drone 1", "Drone 2", "Drone 3", "Extra 1"};
  for (int i = 0; i < 4; ++i) {
    Craft* craft = AsCraftObject(bay->GetEntry(i)->object);
    ASSERT_NE(craft, nullptr) << i;
    EXPECT_STREQ(craft->GetName(), names[i]);
    EXPECT_STREQ(craft->GetFullName(), fullNames[i]);
    EXPECT_DOUBLE_EQ(craft->GetNumber("is_slave"), 1.0);
    EXPECT_DOUBLE_EQ(craft->GetNumber("master_id"), hauler->GetId());
    EXPECT_EQ(craft->GetWorld(), nullptr);
    EXPECT_STREQ(craft->GetTypeName().GetText(), "Test pod");
  }
  hauler->LoadLoadout("none");
  EXPECT_EQ(bay->GetDockedCount(), 4);
}

// Each craft gets a mind of its own whose thread runs the block's "craft_ai" script, or no
// script without one.
TEST_F(LoadoutTest, EveryLoadedCraftHasItsOwnMindAndBehaviourThread) {
  Craft* hauler = AddHauler();
  hauler->LoadLoadout("wing");
  CargoBay* bay = hauler->cargoBays[0];
  ASSERT_EQ(bay->GetDockedCount(), 4);
  ScriptProgram* behaviour = engine->LoadScriptObject("ai.minds.quick", "");
  ASSERT_NE(behaviour, nullptr);
  for (int i = 0; i < 4; ++i) {
    Craft* craft = AsCraftObject(bay->GetEntry(i)->object);
    AIMind* mind = AsAIMind(craft->aiMind);
    ASSERT_NE(mind, nullptr) << i;
    EXPECT_EQ(mind->GetCraft(), craft);
    ScriptThread* thread = mind->GetScriptThread();
    ASSERT_NE(thread, nullptr) << i;
    EXPECT_EQ(thread->GetOwner(), craft);
    EXPECT_EQ(thread->GetProgram(), i == 3 ? behaviour : nullptr) << i;
  }
}

TEST_F(LoadoutTest, OnePrototypeServesEveryCarrierAndIsNamedAfterTheFirstLoadout) {
  Craft* first = AddHauler();
  first->LoadLoadout("wing");
  zObject* prototype = engine->FindNamedEntry("craft-crafts.pod");
  ASSERT_NE(prototype, nullptr);
  EXPECT_STREQ(prototype->GetName(), "wing");
  Craft* second = AddHauler(500);
  second->LoadLoadout("wing");
  EXPECT_EQ(engine->FindNamedEntry("craft-crafts.pod"), prototype);
  EXPECT_EQ(second->cargoBays[0]->GetDockedCount(), 4);
}

TEST_F(LoadoutTest, CraftsNoBayTakesAreNotKept) {
  Craft* hauler = AddHauler();
  CargoBay* bay = hauler->cargoBays[0];
  bay->SetCapacity(15.0f);
  const std::int32_t before = world->GetTableCount();
  hauler->LoadLoadout("wing");
  EXPECT_EQ(bay->GetDockedCount(), 1);
  EXPECT_EQ(world->GetTableCount(), before);
}

// A bay far too small for the count fills and loading stops; a count past 1000 (two thousand
// million would exhaust the memory in a bay that took them all) skips its block with one red
// line naming the file, the block and the line, as a fleet's craft line does.
TEST_F(LoadoutTest, AHugeCountFillsTheBayAndStopsAndOnePastTheBoundIsSkipped) {
  const struct {
    const char* loadout;
    float capacity;
    std::int32_t docked;
    const char* line;  // the red line, or none
  } cases[] = {
      {"swarm", 50.0f, 5, nullptr},
      {"horde", 1e11f, 0,
       "Craft file crafts.hauler, loadout horde: \"count=1001\" skipped: at most 1000 crafts per "
       "line"},
      {"multitude", 1e11f, 0,
       "Craft file crafts.hauler, loadout multitude: \"count=2000000000\" skipped: at most 1000 "
       "crafts per line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loadout);
    Craft* hauler = AddHauler();
    hauler->cargoBays[0]->SetCapacity(c.capacity);
    const std::int32_t before = world->GetTableCount();
    const std::int32_t mark = engine->console->GetLineCount();
    hauler->LoadLoadout(c.loadout);
    EXPECT_EQ(hauler->cargoBays[0]->GetDockedCount(), c.docked);
    EXPECT_EQ(world->GetTableCount(), before);
    std::vector<std::string> lines;
    for (std::int32_t i = mark; i < engine->console->GetLineCount(); ++i) {
      lines.emplace_back(engine->console->GetLine(i).text.GetText());
    }
    EXPECT_EQ(lines, c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
  }
}

}  // namespace
