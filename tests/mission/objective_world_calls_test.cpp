// The calls of an objective's event scripts that act on the world (launches from a carrier, AI
// orders): they act in the Engine's current world, the star system the player is in.
#include <gtest/gtest.h>

#include "ai/ai_action_fly_to.h"
#include "ai/ai_mind.h"
#include "ai/ai_mind_factories.h"
#include "craft/cargo_bay.h"
#include "mission/ai_script_functions.h"
#include "mission/craft_script_functions.h"
#include "mission/object_script_functions.h"
#include "script/script_hooks.h"
#include "tests/mission/mission_fixture.h"

namespace {

class ObjectiveWorldCallsTest : public MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    if (IsSkipped()) return;
    RegisterAffiliationFactories(Factories());
    RegisterAIMindFactories(Factories());
    RegisterAIScriptFunctions();
    RegisterCraftScriptFunctions();
    RegisterObjectScriptFunctions();
    engine->currentDimension = world;
  }
  void TearDown() override {
    GetScriptHooks() = ScriptHooks();
    MissionTest::TearDown();
  }

  // A craft named so that scripts find it, placed at x.
  Craft* Named(const char* name, double x) {
    Craft* craft = AddCraft(nullptr, x);
    craft->SetName(name);
    return craft;
  }
};

// The player, docked in the carrier, is launched by the mission's first objective as it opens,
// and the wingman is given an order to fly to the carrier.
TEST_F(ObjectiveWorldCallsTest, AnOpeningObjectiveLaunchesThePlayerAndOrdersTheWingman) {
  Craft* carrier = Named("carrier", 0);
  auto* bay = new CargoBay(carrier);
  bay->SetCapacity(1000.0f);
  carrier->cargoBays.push_back(bay);
  carrier->cargoInputPoints[carrier->cargoInputPointCount++] = Vector(0, -10, 0);
  Craft* fighter = Named("fighter", 100);
  bay->Dock(fighter);
  ASSERT_EQ(bay->GetDockedCount(), 1);
  engine->playerCraft = carrier;
  Craft* wingman = Named("wingman", 3000);
  auto* mind = new AIMind(wingman);
  wingman->aiMind = mind;

  // The docking left the fighter's id in the campaign variable "dock_who".
  Start(
      "type=objective\nname=launch\ndescription=Launch\nopen=1\n"
      "SCRIPT=on_open\n"
      "$launched = call launch_craft(PLAYER_OBJECT, $dock_who);\n"
      "call set_global(\"launched\", $launched);\n"
      "$order = call ai_new_action_flyto(call get_object(\"carrier\"), 200);\n"
      "call ai_submit_action(call get_object(\"wingman\"), $order);\n"
      "END SCRIPT\n");
  Tick();

  EXPECT_EQ(bay->GetDockedCount(), 0);
  EXPECT_EQ(fighter->GetWorld(), world);
  EXPECT_EQ(static_cast<std::int32_t>(manager->GetNumber("launched")), fighter->GetId());
  ASSERT_EQ(mind->GetQueueCount(), 1) << "the wingman was given no order";
  EXPECT_NE(dynamic_cast<AIActionFlyTo*>(mind->GetQueuedAction(0)), nullptr);
}

}  // namespace
