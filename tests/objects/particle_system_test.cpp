// Particle systems: their keys, material choice, what Emit hands the pool, and the cadence of
// their own emission.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/objects/effects_fixture.h"

namespace {

class ParticleSystemTest : public EffectsTest {
 protected:
  ParticleSystem* Make(const char* text) {
    auto* system = new ParticleSystem("ps", text);
    system->JoinDimension(world);
    return system;
  }
};

TEST_F(ParticleSystemTest, KeysAreReadInTheirFixedOrder) {
  // "creationrater" before "creationrate" in the text still scales the rate's interval.
  ParticleSystem* p = Make("creationrater=0.5|creationrate=10");
  const float interval = static_cast<float>(1.0 / 10.000001);
  EXPECT_FLOAT_EQ(p->GetCreationInterval(), interval);
  EXPECT_FLOAT_EQ(p->GetCreationIntervalSpread(), 0.5f * interval);
  ParticleSystem* plain = Make("");
  EXPECT_FLOAT_EQ(plain->GetCreationInterval(), 999999.0f);
  EXPECT_FLOAT_EQ(plain->GetLifetime(), 0.0f);
  EXPECT_TRUE(plain->HasNoCollision());
  EXPECT_EQ(plain->GetTypeCode(), 1003);
}

TEST_F(ParticleSystemTest, MaterialsAreChosenByTheirRunningSums) {
  struct Case {
    const char* text;
    std::int32_t count;
    std::vector<float> sums;
  };
  for (const Case& c :
       {Case{"materials=glow,spark|probabilities=0.25,0.75", 2, {0.25f, 1.0f}},
        // Without weights the first material is never chosen.
        Case{"materials=glow,spark", 2, {0.0f, 1.0f}},
        // Weights beyond the table are dropped.
        Case{"materials=glow,spark|probabilities=0.1,0.2,0.3,0.4,0.5", 2, {0.1f, 0.3f}},
        // A missing material still takes its place.
        Case{"materials=glow,,spark|probabilities=0.2,0.3,0.5", 3, {0.2f, 0.5f, 1.0f}},
        Case{"", 0, {}}}) {
    SCOPED_TRACE(c.text);
    ParticleSystem* p = Make(c.text);
    ASSERT_EQ(p->GetMaterialCount(), c.count);
    for (std::int32_t i = 0; i < c.count; ++i) EXPECT_FLOAT_EQ(p->GetProbability(i), c.sums[i]);
    EXPECT_EQ(p->GetMaterial(c.count), nullptr);
  }
  ParticleSystem* p = Make("materials=glow,spark");
  EXPECT_EQ(p->GetMaterial(0), engine->FindMaterial("glow"));
  EXPECT_EQ(p->GetMaterial(1), engine->FindMaterial("spark"));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(p->ChooseMaterial(), 1);
  ParticleSystem* weighted = Make("materials=glow,spark|probabilities=0.25,0.75");
  int first = 0;
  for (int i = 0; i < 400; ++i) first += weighted->ChooseMaterial() == 0 ? 1 : 0;
  EXPECT_GT(first, 60);
  EXPECT_LT(first, 140);
  // No material: index 0 and no texture.
  ParticleSystem* none = Make("");
  EXPECT_EQ(none->ChooseMaterial(), 0);
}

TEST_F(ParticleSystemTest, EmitHandsThePoolItsParticle) {
  ParticleSystem* p = Make(
      "materials=spark|probabilities=1|velocity=20|particlelifetime=2|particlesize=3|"
      "particlemaxsize=9|linesize=4|transparency=0.25");
  p->Emit(world, Position::FromDoubles(1, 2, 3), Vector(5, 0, 0), Vector(0, 0, 1),
          Rotation(0.0f, 0.0f, 0.0f, 1.0f), 1, 2.0f);
  ASSERT_EQ(LiveParticles(), 1);
  std::int32_t slot = 0;
  while (!world->GetParticleRecord(slot).live) ++slot;
  const ParticleRecord& record = world->GetParticleRecord(slot);
  const SimParticle& sim = world->GetSimParticle(slot);
  EXPECT_EQ(sim.position, Position::FromDoubles(1, 2, 3));
  EXPECT_FLOAT_EQ(sim.velocity.x, 5.0f);
  EXPECT_NEAR(sim.drift.z, 20.0f, 1e-4f);
  EXPECT_FLOAT_EQ(sim.lifetime, 2.0f);
  EXPECT_FLOAT_EQ(record.size, 6.0f);
  EXPECT_FLOAT_EQ(sim.maxSize, 18.0f);
  EXPECT_FLOAT_EQ(record.streakFactor, 4.0f);
  EXPECT_FLOAT_EQ(record.alpha, 0.75f);
  EXPECT_EQ(record.material, engine->FindMaterial("spark"));
  // No world: nothing.
  p->Emit(nullptr, Position(), Vector(), Vector(), Rotation(), 1, 1.0f);
  EXPECT_EQ(LiveParticles(), 1);
}

TEST_F(ParticleSystemTest, OwnEmissionFollowsTheCreationRate) {
  struct Case {
    const char* text;
    std::vector<std::int32_t> perFrame;  // live particles after each frame of 0.5 s
  };
  for (const Case& c : {
           // One per started interval of the first frame; later frames count from the timer
           // the previous one left.
           Case{"lifetime=100|creationrate=10|particlelifetime=100", {5, 8, 12}},
           // A negative lifetime: one burst in the first frame.
           Case{"lifetime=-1|creationrate=10|particlelifetime=100", {5, 5, 5}},
           // No lifetime, or no usable interval: nothing by itself.
           Case{"creationrate=10|particlelifetime=100", {0, 0}},
           Case{"lifetime=100|creationrate=-0.000001|particlelifetime=100", {0, 0}},
       }) {
    SCOPED_TRACE(c.text);
    Make(c.text);
    for (std::int32_t expected : c.perFrame) {
      world->Update(0.5f);
      EXPECT_NEAR(LiveParticles(), expected, 1);
    }
    world->Clear();
    for (std::int32_t i = 0; i < world->GetParticleCount(); ++i)
      world->GetParticleRecord(i).live = 0;
  }
}

TEST_F(ParticleSystemTest, OneFrameEmitsNoMoreThanThePoolHolds) {
  Make("lifetime=100|creationrate=1000000|particlelifetime=100");
  world->Update(1.0f);
  EXPECT_EQ(LiveParticles(), world->GetParticleCount());
}

TEST_F(ParticleSystemTest, ResetPutsTheEmissionBackToItsDefaultsWithNewTables) {
  ParticleSystem* p = Make(
      "materials=glow,spark|probabilities=0.25,0.75|lifetime=100|creationrate=10|velocity=20|"
      "fieldx=1|particlelifetime=100|particlesize=3|particlemaxsize=9|linesize=4|"
      "angularvelocity=2|transparency=0.5");
  p->SetColor(1.0f, 0.0f, 0.0f);
  world->Update(0.5f);
  const std::int32_t live = LiveParticles();
  ASSERT_GT(live, 0);
  p->Reset(3);
  EXPECT_EQ(p->GetMaterialCount(), 0);
  EXPECT_EQ(p->GetTableCapacity(), 4);
  for (std::int32_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(p->GetProbability(i), 0.0f);
  EXPECT_EQ(p->GetMaterial(0), nullptr);
  EXPECT_FLOAT_EQ(p->GetLifetime(), 0.0f);
  EXPECT_FLOAT_EQ(p->GetCreationInterval(), 999999.0f);
  EXPECT_FLOAT_EQ(p->GetCreationIntervalSpread(), 0.0f);
  EXPECT_FLOAT_EQ(p->GetFieldX(), 0.0f);
  EXPECT_FLOAT_EQ(p->GetLineSize(), 0.0f);
  EXPECT_FLOAT_EQ(p->GetColor().g, 1.0f);
  EXPECT_FALSE(p->IsShared());
  // Particles already in the pool live on; the system no longer emits by itself.
  world->Update(0.5f);
  EXPECT_EQ(LiveParticles(), live);
  // The size cap stays: an emitted particle is still capped at 9.
  p->Emit(world, Position(), Vector(), Vector(0, 0, 1), Rotation(0.0f, 0.0f, 0.0f, 1.0f), 1, 1.0f);
  EXPECT_EQ(LiveParticles(), live + 1);
}

TEST_F(ParticleSystemTest, ACopySharesTheTablesAndLeavesTheWorldWhenFinished) {
  ParticleSystem* source = Make(
      "materials=glow,spark|probabilities=0.25,0.75|lifetime=100|creationrate=10|velocity=20|"
      "velocityr=2|fieldy=0.5|particlelifetime=100|particlemaxsize=9|transparency=0.5|"
      "linesize=4");
  world->Update(0.5f);
  const std::int32_t live = LiveParticles();
  ParticleSystem* copy = Make("lifetime=0.75|creationrate=2");
  const Position at = Position::FromDoubles(10, 20, 30);
  source->CopyInto(at, Vector(1, 2, 3), copy);
  EXPECT_TRUE(copy->IsShared());
  EXPECT_FALSE(source->IsShared());
  EXPECT_STREQ(copy->GetName(), "shit");
  EXPECT_EQ(copy->GetPositionRef(), at);
  EXPECT_FLOAT_EQ(copy->GetVelocityRef().z, 3.0f);
  EXPECT_TRUE(copy->HasNoCollision());
  EXPECT_EQ(copy->GetMaterialCount(), 2);
  EXPECT_EQ(copy->GetTableCapacity(), 3);
  EXPECT_FLOAT_EQ(copy->GetProbability(0), 0.25f);
  EXPECT_FLOAT_EQ(copy->GetFieldY(), 0.5f);
  EXPECT_FLOAT_EQ(copy->GetLineSize(), 4.0f);
  // Its own lifetime and creation interval stay.
  EXPECT_FLOAT_EQ(copy->GetLifetime(), 0.75f);
  EXPECT_NEAR(copy->GetCreationInterval(), 0.5f, 1e-5f);
  // One table: a material set on the source is the copy's too.
  source->SetMaterial(1, engine->FindMaterial("glow"));
  EXPECT_EQ(copy->GetMaterial(1), engine->FindMaterial("glow"));
  // The tables outlive the source.
  source->RemoveFromWorld(true);
  world->LateUpdate(0.0f);
  EXPECT_EQ(copy->GetMaterial(0), engine->FindMaterial("glow"));
  EXPECT_EQ(LiveParticles(), live);

  // Its emission runs out in the second frame: it leaves the world, which deletes it.
  world->Update(0.5f);
  ASSERT_EQ(world->FindObjectByName("shit"), copy);
  world->Update(0.5f);
  world->LateUpdate(0.5f);
  EXPECT_EQ(world->FindObjectByName("shit"), nullptr);
  EXPECT_GT(LiveParticles(), live);
}

}  // namespace
