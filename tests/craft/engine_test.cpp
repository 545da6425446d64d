#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "craft/autopilot_drive.h"
#include "craft/craft_engine.h"
#include "craft/hyperdrive.h"
#include "craft/targeting_computer.h"
#include "engine/console/console.h"
#include "objects/clone_object.h"
#include "objects/light.h"
#include "platform/render/halcyx3d.h"
#include "platform/render/renderer_state.h"
#include "tests/craft/craft_fixture.h"

namespace {

class CraftEngineTest : public CraftTest {
 protected:
  // A craft at rest facing +z with one engine of the block text (agility 1, top speed 500).
  CraftEngine* AddEngine(Craft* craft, const std::string& text) {
    auto* engine = new CraftEngine("engine", text.c_str(), "engine");
    engine->SetParent(craft);
    craft->engines.push_back(engine);
    return engine;
  }
  static float Forward(Craft* craft) { return craft->GetVelocityRef().z; }
  // The first engine of a jet after the jet's first update (the engine's flame is made then).
  CraftEngine* JetEngine() {
    Craft* craft = AddCraft("crafts.jet");
    craft->Update(0.02f);
    return AsEngine(craft->engines[0]);
  }
};

TEST_F(CraftEngineTest, TheLawMovesTheCraftTowardsTheAskedSpeed) {
  // thrust 50 on mass 10 at agility 1: a = 5, step 50; consumption 1; dt 0.02.
  struct Case {
    const char* what;
    float s, target, level, afterburn;
    bool accelerate;
    float fuel;
    float v, fuelAfter, accumulator;
  };
  const Case cases[] = {
      {"stop dead without fuel", 3, 0, 0, 0, true, 5, 0, 5, 0},
      {"snap at rest", 0, 2, 0, 0, true, 5, 2, 5, 0},
      {"half the demand", 10, 40, 0, 0, true, 5, 11.5f, 4.98f, 15},
      {"a full step", 0.5f, 500, 0, 0, true, 5, 5.5f, 4.98f, 50},
      {"an empty tank", 10, 40, 0, 0, true, 0, 10, 0, 0},
      {"close to the target", 10, 12, 0, 0, true, 5, 12, 4.98f, 2},
      {"close, may not accelerate", 10, 12, 0, 0, false, 5, 10, 4.98f, 0},
      {"braking past the whole speed", 100, 0, 0, 0, true, 5, 0, 4.98f, 0},
      {"braking", 400, 0, 0, 0, true, 5, 395, 4.98f, 50},
      {"a demand below 0.1", 10, 10.05f, 0, 0, true, 5, 10, 5, 0},
      {"afterburn 0 ignores requests while lit", 10, 500, 1, 0, true, 5, 10, 5, 0},
      // A 3: the step is 150 and the aim 3 x 500; 4 x consumption burns.
      {"afterburn 3 aims at 3 x max", 10, 500, 1, 3, true, 5, 25, 4.92f, 150},
      {"three times the fuel at half the afterburner", 10, 500, 0.5f, 3, true, 5, 17.5f, 4.94f, 75},
  };
  for (const Case& c : cases) {
    world->Clear();
    Craft* craft = AddCraft();
    craft->hydrogen = c.fuel;
    craft->UpdateMass();
    craft->afterburnerLevel = c.level;
    CraftEngine* engine = AddEngine(
        craft, "|thrust=50|mass=10|consumption=1|afterburn=" + std::to_string(c.afterburn) +
                   "|acceleration=" + (c.accelerate ? "1" : "0"));
    craft->SetVelocity(Vector(0, 0, c.s));
    engine->SetThrust(c.target, 0.02f);
    engine->ApplyThrust(0.02f);
    EXPECT_NEAR(Forward(craft), c.v, 1e-3f) << c.what;
    EXPECT_NEAR(craft->hydrogen, c.fuelAfter, 1e-4f) << c.what;
    EXPECT_NEAR(engine->GetThrustAccumulator(), c.accumulator, 1e-3f) << c.what;
    EXPECT_EQ(engine->GetSpeedDemand(), 0.0f) << c.what;
  }
}

TEST_F(CraftEngineTest, TwoEnginesActTwiceAndBurnTwice) {
  Craft* craft = AddCraft();
  craft->hydrogen = 5;
  AddEngine(craft, "|thrust=50|mass=10|consumption=1");
  AddEngine(craft, "|thrust=50|mass=10|consumption=1");
  craft->SetThrottle(0.5f);  // 250 asked of each
  craft->ApplyThrottle(0.02f);
  craft->LateUpdate(0.02f);
  EXPECT_NEAR(Forward(craft), 10.0f, 1e-3f);
  EXPECT_NEAR(craft->hydrogen, 4.96f, 1e-4f);
}

TEST_F(CraftEngineTest, ADemandSetOnTheEngineItselfIsAppliedByTheCraftsLateUpdate) {
  // The craft's late update passes its engines by unless one holds a demand: the engine's own
  // SetThrust must say so, whoever calls it.
  Craft* craft = AddCraft();
  craft->hydrogen = 5;
  CraftEngine* idle = AddEngine(craft, "|thrust=50|mass=10|consumption=1");
  CraftEngine* engine = AddEngine(craft, "|thrust=50|mass=10|consumption=1");
  craft->LateUpdate(0.02f);
  engine->SetThrust(250.0f, 0.02f);
  craft->LateUpdate(0.02f);
  EXPECT_NEAR(Forward(craft), 5.0f, 1e-3f);
  EXPECT_EQ(engine->GetSpeedDemand(), 0.0f);
  EXPECT_EQ(idle->GetSpeedDemand(), 0.0f);
  // Applied once: the next late update has nothing to apply.
  craft->LateUpdate(0.02f);
  EXPECT_NEAR(Forward(craft), 5.0f, 1e-3f);
}

TEST_F(CraftEngineTest, NoSpeedAskedStopsACraftDriftingAcrossItsNoseAndLeavesOneAtRest) {
  // Below one step of speed along the nose the craft stops dead (its velocity is stored only
  // when it changes): a sideways drift and a negative zero both end as +0.
  for (const Vector& drift : {Vector(3, 0, 0), Vector(-0.0f, 0, 0), Vector(0, 0, 0)}) {
    Craft* craft = AddCraft();
    CraftEngine* engine = AddEngine(craft, "|thrust=50|mass=10");
    craft->SetVelocity(drift);
    engine->SetThrust(0.0f, 0.02f);
    const Vector& v = craft->GetVelocityRef();
    EXPECT_FALSE(std::signbit(v.x) || v.x != 0.0f || v.y != 0.0f || v.z != 0.0f) << drift.x;
    EXPECT_EQ(engine->GetSpeedDemand(), 0.0f);
  }
}

TEST_F(CraftEngineTest, EnginesHoldingTheCraftStillAreAskedAgainOnceAnythingTheyReadChanges) {
  // Engines that held their craft still with no speed asked would answer the same while it stands
  // still: the throttle passes them by. After each change the craft must end as one that asks
  // them at every throttle (woken each time), and hold a demand or not as the law says.
  struct Case {
    const char* what;
    // Makes the change; returns the craft whose velocity the engines' answer may store.
    std::function<Craft*(Craft&, CraftEngine&)> change;
    bool pending;
  };
  const Case cases[] = {
      {"nothing", [](Craft& craft, CraftEngine&) { return &craft; }, false},
      {"no agility (a step of 0)",
       [](Craft& craft, CraftEngine&) {
         craft.SetAgility(0.0f);
         return &craft;
       },
       true},
      {"a speed asked",
       [](Craft& craft, CraftEngine&) {
         craft.SetThrottle(0.5f);
         return &craft;
       },
       true},
      {"the afterburner lit",
       [](Craft& craft, CraftEngine&) {
         craft.afterburnerLevel = 1.0f;
         return &craft;
       },
       true},
      {"a push along the nose",
       [](Craft& craft, CraftEngine&) {
         craft.SetVelocity(Vector(0, 0, 9));
         return &craft;
       },
       true},
      {"a drift across the nose (stopped dead)",
       [](Craft& craft, CraftEngine&) {
         craft.SetVelocity(Vector(1, 0, 0));
         return &craft;
       },
       false},
      {"an engine without thrust added",
       [this](Craft& craft, CraftEngine&) {
         AddEngine(&craft, "|thrust=0|mass=10");
         return &craft;
       },
       true},
      {"the engine copied from one without thrust",
       [](Craft& craft, CraftEngine& engine) {
         CraftEngine source("source", "|thrust=0|mass=10", "engine");
         engine.Clone(&source);
         return &craft;
       },
       true},
      {"the engine taken by a drifting craft (whose drift it stops)",
       [this](Craft&, CraftEngine& engine) {
         Craft* other = AddCraft(nullptr, 100, 0, 0);
         other->SetVelocity(Vector(2, 0, 0));
         engine.SetParent(other);
         return other;
       },
       false},
  };
  struct Outcome {
    bool pending;
    Vector velocity;
    float demand;
  };
  const auto run = [this](const Case& c, bool askEveryTime) {
    world->Clear();
    Craft* craft = AddCraft();
    CraftEngine* engine = AddEngine(craft, "|thrust=50|mass=10|afterburn=2");
    const auto throttle = [&] {
      if (askEveryTime) craft->WakeDevices();
      craft->ApplyThrottle(0.02f);
    };
    throttle();
    throttle();
    // Held still: the next throttle may pass the engine by (unless woken first).
    EXPECT_EQ(craft->stillEngines, 1);
    Craft* observed = c.change(*craft, *engine);
    throttle();
    return Outcome{craft->thrustPending, observed->GetVelocityRef(), engine->GetSpeedDemand()};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome passedBy = run(c, false);
    const Outcome asked = run(c, true);
    EXPECT_EQ(passedBy.pending, c.pending);
    EXPECT_EQ(passedBy.pending, asked.pending);
    EXPECT_EQ(std::memcmp(&passedBy.velocity, &asked.velocity, sizeof(Vector)), 0);
    EXPECT_EQ(passedBy.demand, asked.demand);
  }
}

TEST_F(CraftEngineTest, RestingEnginesAreUpdatedAgainWhenTheListOrAnEngineChanges) {
  // Once its engines are loaded and keep no flame light, the craft's update passes them by.
  // A change that gives one of them something to do again must reach it at the next update.
  struct Case {
    const char* what;
    std::function<void(Craft&, CraftEngine&)> change;
    float thrustAfter;  // the craft's acceleration thrust: each load of an engine adds its own
  };
  const Case cases[] = {
      {"an engine added", [this](Craft& craft, CraftEngine&) { AddEngine(&craft, "|thrust=20"); },
       70.0f},
      {"an engine copied into one of the list (it loads again)",
       [](Craft&, CraftEngine& engine) {
         CraftEngine source("source", "|thrust=30", "engine");
         engine.Clone(&source);
       },
       80.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Craft* craft = AddCraft();
    CraftEngine* engine = AddEngine(craft, "|thrust=50");
    craft->Update(0.02f);
    craft->Update(0.02f);
    ASSERT_FLOAT_EQ(craft->accelerationThrust, 50.0f);
    c.change(*craft, *engine);
    craft->Update(0.02f);
    EXPECT_FLOAT_EQ(craft->accelerationThrust, c.thrustAfter);
  }
  // A device of another kind in the list is updated at every frame (it never rests), even one
  // put there without an owner to wake.
  Craft* craft = AddCraft();
  AddEngine(craft, "|thrust=50");
  craft->Update(0.02f);
  auto* unit = new CraftComponent("unit", "");
  unit->SetComponentCountdown(1.0f);
  craft->engines.push_back(unit);
  craft->Update(0.25f);
  craft->Update(0.25f);
  EXPECT_FLOAT_EQ(unit->GetComponentCountdown(), 0.5f);
}

TEST_F(CraftEngineTest, AMasslessEngineWeighsOne) {
  for (const char* mass : {"0", "-5"}) {
    Craft* craft = AddCraft();
    CraftEngine* engine = AddEngine(craft, std::string("|thrust=50|mass=") + mass);
    EXPECT_FLOAT_EQ(engine->GetMass(), 1.0f) << mass;
    craft->SetThrottle(1.0f);
    craft->ApplyThrottle(0.02f);
    craft->LateUpdate(0.02f);
    EXPECT_NEAR(Forward(craft), 50.0f, 1e-3f) << mass;
  }
}

TEST_F(CraftEngineTest, TheAutopilotsHopSwitchesTheEnginesOffAndOn) {
  Craft* craft = AddCraft();
  CraftEngine* engine = AddEngine(craft, "|thrust=50|mass=10");
  craft->SetThrottle(1.0f);
  craft->SendMessage(nullptr, CraftEngine::kEnginesOff, 4, 0, 0, 0, 0);
  craft->ApplyThrottle(0.02f);
  craft->LateUpdate(0.02f);
  EXPECT_FALSE(engine->IsDeviceActive());
  EXPECT_EQ(Forward(craft), 0.0f);
  craft->SendMessage(nullptr, CraftEngine::kEnginesOn, 4, 0, 0, 0, 0);
  craft->ApplyThrottle(0.02f);
  craft->LateUpdate(0.02f);
  EXPECT_TRUE(engine->IsDeviceActive());
  EXPECT_GT(Forward(craft), 0.0f);
}

TEST_F(CraftEngineTest, TheFlameRisesFastFallsSlowAndFlickersWithTheAfterburner) {
  CraftEngine* engine = JetEngine();
  ASSERT_NE(engine, nullptr);
  ASSERT_NE(engine->GetFlameEffect(), nullptr);
  Craft* craft = engine->GetOwner();
  for (int frame = 1; frame <= 12; ++frame) {
    engine->AccumulateThrust(4.0f);
    engine->UpdateFlame();
    EXPECT_NEAR(engine->GetFlameLevel(), std::min(0.1f * frame, 1.0f), 1e-5f) << frame;
  }
  EXPECT_NEAR(engine->GetFlameEffect()->GetValue(1), 0.95f, 0.051f);
  engine->UpdateFlame();
  EXPECT_NEAR(engine->GetFlameLevel(), 0.99f, 1e-5f);
  // Work below 0.01 counts as none.
  engine->AccumulateThrust(0.005f);
  engine->UpdateFlame();
  EXPECT_NEAR(engine->GetFlameLevel(), 0.98f, 1e-5f);

  craft->afterburnerLevel = 0.5f;
  for (int frame = 0; frame < 20; ++frame) {
    engine->SetFlameLevel(0.0f);
    engine->UpdateFlame();
    EXPECT_GE(engine->GetFlameLevel(), 1.0f);
    EXPECT_LE(engine->GetFlameLevel(), 1.35f + 1e-5f);
  }
  EXPECT_TRUE(engine->IsAfterburnerShown());
  const Color lit = engine->GetFlameEffect()->GetColor(0);
  EXPECT_NEAR(lit.g, 76.0f / 255.0f, 1e-5f);
  craft->afterburnerLevel = 0.0f;
  engine->UpdateFlame();
  EXPECT_FALSE(engine->IsAfterburnerShown());
  EXPECT_NEAR(engine->GetFlameEffect()->GetColor(0).g, 0.5f, 1e-5f);
  EXPECT_NEAR(engine->GetFlameLight()->GetColor().g, 204.0f / 255.0f, 1e-5f);

  craft->SendMessage(nullptr, CraftEngine::kEnginesOff, 4, 0, 0, 0, 0);
  engine->UpdateFlame();
  EXPECT_EQ(engine->GetFlameEffect()->GetValue(0), 1.0f);
  EXPECT_EQ(engine->GetFlameEffect()->GetValue(1), 0.0f);
}

// A device of another kind that counts its model syncs.
class SyncCounter : public CraftComponent {
 public:
  SyncCounter() : CraftComponent("counter", "") {}
  void CallSyncModels(float) override { ++syncs; }
  int syncs = 0;
};

TEST_F(CraftEngineTest, TheCraftsModelSyncShowsEachEnginesFlameAndSyncsOtherDevicesInTheList) {
  CraftEngine* engine = JetEngine();
  ASSERT_NE(engine, nullptr);
  ASSERT_NE(engine->GetFlameEffect(), nullptr);
  Craft* craft = engine->GetOwner();
  auto* counter = new SyncCounter();
  craft->engines.push_back(counter);
  engine->AccumulateThrust(4.0f);
  craft->CallSyncModels(0.02f);
  EXPECT_NEAR(engine->GetFlameLevel(), 0.1f, 1e-5f);
  EXPECT_EQ(engine->GetThrustAccumulator(), 0.0f);
  EXPECT_EQ(counter->syncs, 1);
  craft->engines.pop_back();
  delete counter;
}

TEST_F(CraftEngineTest, OnlyEnginesThatMayBrakeTakeTheTurningContribution) {
  Craft* craft = AddCraft();
  CraftEngine* brake = AddEngine(craft, "|thrust=50");
  CraftEngine* push = AddEngine(craft, "|thrust=50|deceleration=0");
  craft->lastVelocity = Vector(0, 0, 100);
  craft->SetVelocity(Vector(100, 0, 0));
  craft->Thrust(0.0f, 0.02f);  // damping of zero strength: only the turn is measured
  EXPECT_NEAR(brake->GetThrustAccumulator(), 157.0796f, 1e-2f);
  EXPECT_EQ(push->GetThrustAccumulator(), 0.0f);
}

TEST_F(CraftEngineTest, ACraftWithoutEnginesStillNotesTheVelocityOfItsTurnsForOnesAddedLater) {
  Craft* craft = AddCraft();
  ASSERT_TRUE(craft->engines.empty());
  craft->SetVelocity(Vector(100, 0, 0));
  craft->Thrust(0.0f, 0.02f);
  // The engine added now measures the next turn from the velocity of that one.
  CraftEngine* brake = AddEngine(craft, "|thrust=50");
  craft->SetVelocity(Vector(0, 0, 100));
  craft->Thrust(0.0f, 0.02f);
  EXPECT_NEAR(brake->GetThrustAccumulator(), 157.0796f, 1e-2f);
}

TEST_F(CraftEngineTest, TheFlameLightTakesItsRendererLightOnlyFromBothKeys) {
  Craft* craft = AddCraft();
  CraftEngine* lintOnly = AddEngine(craft, "|intensity=2|lint=300");
  ASSERT_NE(lintOnly->GetFlameLight(), nullptr);
  EXPECT_EQ(lintOnly->GetFlameLight()->GetRenderLight(), nullptr);
  CraftEngine* none = AddEngine(craft, "|lint=300|ldec=1");
  EXPECT_EQ(none->GetFlameLight(), nullptr);
  // Without a mount node the light stays unplaced, out of the world, and the engine's.
  craft->Update(0.02f);
  EXPECT_EQ(lintOnly->GetFlameLight()->GetWorld(), nullptr);
  EXPECT_EQ(lintOnly->GetFlameLight()->GetParent(), nullptr);
}

TEST_F(CraftEngineTest, TheJetReadsItsEnginesAndDrivesAndItsCloneSumsTheSame) {
  Craft* jet = AddCraft("crafts.jet");
  ASSERT_EQ(jet->engines.size(), 2u);
  ASSERT_NE(jet->autopilotDrive, nullptr);
  ASSERT_NE(jet->hyperdriveUnit, nullptr);
  EXPECT_STREQ(jet->hyperdriveUnit->GetName(), "hyperdrv");
  EXPECT_TRUE(jet->CanLaunch());
  EXPECT_FALSE(AddCraft()->CanLaunch());
  jet->Update(0.02f);
  EXPECT_FLOAT_EQ(jet->accelerationThrust, 50.0f);
  EXPECT_FLOAT_EQ(jet->decelerationThrust, 80.0f);
  EXPECT_TRUE(jet->afterburnerAvailable);
  // The main engine's light sits on its mount and reads the flame.
  Light* light = AsEngine(jet->engines[0])->GetFlameLight();
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->GetParent(), jet);

  Craft* copy = AsCraftObject(CloneObject(jet, nullptr));
  ASSERT_NE(copy, nullptr);
  copy->JoinDimension(world);
  ASSERT_EQ(copy->engines.size(), 2u);
  ASSERT_NE(copy->autopilotDrive, nullptr);
  ASSERT_NE(copy->hyperdriveUnit, nullptr);
  EXPECT_EQ(copy->hyperdriveUnit->GetOwner(), copy);
  EXPECT_EQ(copy->accelerationThrust, 0.0f);
  copy->Update(0.02f);
  EXPECT_FLOAT_EQ(copy->accelerationThrust, jet->accelerationThrust);
  EXPECT_FLOAT_EQ(copy->decelerationThrust, jet->decelerationThrust);
  EXPECT_EQ(copy->afterburnerAvailable, jet->afterburnerAvailable);
  EXPECT_NE(AsEngine(copy->engines[0])->GetFlameLight(), light);
  EXPECT_STREQ(AsEngine(copy->engines[0])->GetMountName().GetText(), "engine1");
}

// A copy's engines start from the defaults and take the originals' fields, without building
// from configuration: the renderer's resource folder stays as it was set (a build from
// configuration would set the objects' folder, asking the file system for the current one).
TEST_F(CraftEngineTest, ACopysEnginesTakeTheOriginalsFieldsWithoutReadingConfiguration) {
  Craft* jet = AddCraft("crafts.jet");
  ASSERT_EQ(jet->engines.size(), 2u);
  IHalcyx3D* renderer = engine->renderer;
  ASSERT_NE(renderer, nullptr);
  renderer->SetResourceDirectory("/elsewhere/skins", 0);
  Craft* copy = AsCraftObject(CloneObject(jet, nullptr));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(renderer->State().resourceDirGiven, "/elsewhere/skins");
  EXPECT_FALSE(renderer->State().searchStartupGfx);
  TargetingComputer* computer = copy->GetTargetingComputer();
  ASSERT_NE(computer, nullptr);
  EXPECT_STREQ(computer->GetFullName(), "tgt");
  EXPECT_TRUE(computer->HasNoCollision());
  EXPECT_EQ(computer->GetParent(), copy);
  ASSERT_EQ(copy->engines.size(), jet->engines.size());
  for (std::size_t i = 0; i < jet->engines.size(); ++i) {
    SCOPED_TRACE(i);
    CraftEngine* original = AsEngine(jet->engines[i]);
    CraftEngine* made = AsEngine(copy->engines[i]);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetName(), original->GetName());
    EXPECT_STREQ(made->GetFullName(), original->GetFullName());
    EXPECT_STREQ(made->GetMountName().GetText(), original->GetMountName().GetText());
    EXPECT_EQ(made->GetParent(), copy);
    EXPECT_FLOAT_EQ(made->GetThrust(), original->GetThrust());
    EXPECT_FLOAT_EQ(made->GetAfterburn(), original->GetAfterburn());
    EXPECT_FLOAT_EQ(made->GetConsumption(), original->GetConsumption());
    EXPECT_FLOAT_EQ(made->GetMass(), original->GetMass());
    EXPECT_FLOAT_EQ(made->GetHitpoints(), original->GetHitpoints());
    EXPECT_EQ(made->MayAccelerate(), original->MayAccelerate());
    EXPECT_EQ(made->MayDecelerate(), original->MayDecelerate());
    EXPECT_EQ(made->HasNoCollision(), original->HasNoCollision());
    EXPECT_EQ(made->GetConfig()->GetCount(), original->GetConfig()->GetCount());
    EXPECT_EQ(made->GetFlameLight() != nullptr, original->GetFlameLight() != nullptr);
  }
}

// A mount node holds one flame: the second engine on it shows none instead of freeing the
// first one's, which that engine writes every frame (the sanitizer build checks the frames).
TEST_F(CraftEngineTest, TwoEnginesOnOneMountKeepOneFlameForTheFirst) {
  const std::int32_t mark = engine->console->GetLineCount();
  Craft* craft = AddCraft("crafts.twinmount");
  ASSERT_EQ(craft->engines.size(), 2u);
  craft->SetThrottle(1.0f);
  for (int frame = 0; frame < 5; ++frame) {
    world->Update(0.02f);
    world->LateUpdate(0.02f);
    world->UpdateVisuals(0.02f);
  }
  CraftEngine* first = AsEngine(craft->engines[0]);
  CraftEngine* second = AsEngine(craft->engines[1]);
  ASSERT_NE(first->GetFlameEffect(), nullptr);
  EXPECT_EQ(second->GetFlameEffect(), nullptr);
  EXPECT_GT(first->GetFlameEffect()->GetValue(1), 0.0f);
  // Both push, and both lights sit on the mount.
  EXPECT_FLOAT_EQ(craft->accelerationThrust, 80.0f);
  EXPECT_EQ(first->GetFlameLight()->GetParent(), craft);
  EXPECT_EQ(second->GetFlameLight()->GetParent(), craft);
  std::int32_t warnings = 0;
  for (std::int32_t i = mark; i < engine->console->GetLineCount(); ++i) {
    warnings += engine->console->GetLine(i).text ==
                "Warning: Engine \"engine1\" of Twin-mount jet shares its mount with another "
                "engine: it shows no flame";
  }
  EXPECT_EQ(warnings, 1);
}

TEST_F(CraftEngineTest, TheEngineSoundPlaysOnlyWithFuelOutsideHyperspace) {
  Craft* jet = AddCraft("crafts.jet");
  jet->engineSound = 77;
  jet->afterburnerSound = 78;
  jet->Update(0.02f);
  jet->afterburnerLevel = 1.0f;
  jet->Update(0.02f);
  jet->inHyperspace = true;
  jet->Update(0.02f);
  jet->inHyperspace = false;
  jet->hydrogen = 0.0f;
  jet->Update(0.02f);
  EXPECT_EQ(sound.samples, (std::vector<std::int32_t>{77, 78}));
}

TEST_F(CraftEngineTest, AnEngineWithoutACraftEndsTheGameAsAFailure) {
  CraftEngine loose("engine", "|thrust=1", "engine");
  EXPECT_EXIT(loose.SetThrust(1.0f, 0.0f), ::testing::ExitedWithCode(2), "");
  // Switched off, it takes no request and so needs no craft.
  loose.Deactivate();
  loose.SetThrust(1.0f, 0.0f);
  EXPECT_EQ(loose.GetSpeedDemand(), 0.0f);
}

}  // namespace
