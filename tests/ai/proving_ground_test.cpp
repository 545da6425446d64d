// The bundled proving ground in a real world with its AI: two minutes of game time in which
// the raider leader hunts down the target drone while its wingmen keep formation, the trader
// shuttle boards the carrier, and the carrier's docked drones wait with minds of their own.
#include <set>
#include <string>

#include "ai/affiliation_factories.h"
#include "ai/ai_action_follow.h"
#include "ai/ai_mind.h"
#include "ai/ai_mind_factories.h"
#include "craft/cargo_bay.h"
#include "craft/craft_factories.h"
#include "mission/ai_script_functions.h"
#include "tests/craft/demo_fixture.h"
#include "world/galaxy.h"
#include "world/world_factories.h"

namespace {

class ProvingGroundTest : public CraftDemoTest {
 protected:
  void SetUp() override {
    CraftDemoTest::SetUp();
    RegisterCraftFactories(Factories());
    RegisterAffiliationFactories(Factories());
    RegisterAIMindFactories(Factories());
    RegisterAIScriptFunctions();
    ResetAffiliations(*engine);
    engine->galaxy = CreateGalaxy();
    ground = StarSystemDimension("provingground");
    ASSERT_NE(ground, nullptr);
    ground->Activate();
  }
  void TearDown() override {
    engine->galaxy = nullptr;
    DeleteWorlds();
    CraftDemoTest::TearDown();
  }
  Craft* Named(const char* name) { return AsCraftObject(ground->FindObjectByName(name)); }
  // One frame of the world as the game frame runs it.
  void Frame(float dt) {
    ground->Update(dt);
    ground->UpdateVisuals(dt);
    ground->CollideObjects(dt);
    ground->LateUpdate(dt);
  }

  Dimension* ground = nullptr;
};

TEST_F(ProvingGroundTest, TheRaidersHuntTheDroneInFormationAndTheShuttleBoardsTheCarrier) {
  Craft* carrier = Named("carrier1");
  Craft* shuttle = Named("shuttle1");
  ASSERT_NE(carrier, nullptr);
  ASSERT_NE(shuttle, nullptr);
  ASSERT_NE(Named("drone1"), nullptr);
  const std::int32_t shuttleId = shuttle->GetId();
  std::set<std::string> heldSlots;
  constexpr float kDt = 0.02f;
  for (int frame = 0; frame < static_cast<int>(120.0f / kDt); ++frame) {
    Frame(kDt);
    for (const char* wingman : {"raider2", "raider3"}) {
      Craft* craft = Named(wingman);
      AIMind* mind = craft ? AsAIMind(craft->aiMind) : nullptr;
      auto* follow = mind ? dynamic_cast<AIActionFollow*>(mind->GetCurrentAction()) : nullptr;
      if (follow && follow->GetState() == AIActionFollow::kHold) heldSlots.insert(wingman);
    }
  }
  EXPECT_EQ(Named("drone1"), nullptr);  // destroyed and gone from the world
  EXPECT_EQ(heldSlots, (std::set<std::string>{"raider2", "raider3"}));
  EXPECT_TRUE(carrier->CargoBaysContain(shuttleId));
  // The drones of the carrier's loadout each wait with a mind of their own.
  std::int32_t drones = 0;
  for (CargoBay* bay : carrier->cargoBays) {
    for (std::int32_t i = 0; i < bay->GetDockedCount(); ++i) {
      Craft* docked = AsCraftObject(bay->GetEntry(i)->object);
      if (!docked || docked->GetId() == shuttleId) continue;
      ++drones;
      EXPECT_NE(AsAIMind(docked->aiMind), nullptr);
    }
  }
  EXPECT_EQ(drones, 3);
}

}  // namespace
