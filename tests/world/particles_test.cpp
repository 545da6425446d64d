// The particle pool: spawning, life, wrapping, a full pool, the sort and what the renderer gets.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/halcyx3d.h"
#include "tests/world/world_fixture.h"

namespace {

// Exercises a world whose particle pool holds eight particles. Most tests spawn through Spawn or
// SpawnParticle, keep the returned slot index, step the world with Update and read the slot back.
// Tests of the drawn result call DrawFrame first and then DrawnParticles, which gathers the
// records from the newest frame the renderer presented. The last test bypasses the pool and hands
// a record of its own to the sort.
class ParticlesTest : public WorldTest {
 protected:
  std::int32_t ParticleCount() const override { return 8; }

  std::int32_t Spawn(double z, float lifetime, float size = 1.0f) {
    ParticleSpawn s;
    s.position = Position::FromDoubles(0, 0, z);
    s.lifetime = lifetime;
    s.size = s.maxSize = size;
    return world->SpawnParticle(s);
  }

  // The particles of the newest presented frame.
  std::vector<ParticleRecord> DrawnParticles() {
    const plat::render::Frame* frame = plat::render::LastFrame(engine->renderer);
    std::vector<ParticleRecord> records;
    // Without a frame the list stays empty, so a caller's size check fails instead of a null frame
    // being read.
    if (!frame) return records;
    for (const auto& pass : frame->passes) {
      for (const auto& batch : pass.particles) {
        records.insert(records.end(), batch.records.begin(), batch.records.end());
      }
    }
    return records;
  }

  void DrawFrame() {
    RenderScene* scene = world->GetWorldScene();
    scene->BeginFrame();
    // The pass has to run between BeginFrame and Render, so that its particles are in the scene
    // when it is rendered.
    world->ParticlePass(0.02f);
    scene->Render();
    scene->EndFrame();
  }
};

TEST_F(ParticlesTest, AParticlePastItsLifeIsFreedAndNotDrawn) {
  const std::int32_t slot = Spawn(100, 0.05f);
  Spawn(200, 10.0f);
  // The step of 0.1 s outlasts the first particle's 0.05 s but not the second's 10 s.
  world->Update(0.1f);
  EXPECT_EQ(world->GetParticleRecord(slot).live, 0);
  DrawFrame();
  const auto drawn = DrawnParticles();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_FLOAT_EQ(drawn[0].position.z, 200.0f);
}

TEST_F(ParticlesTest, ZeroLifetimeStoresNoReciprocal) {
  const std::int32_t slot = Spawn(10, 0.0f);
  EXPECT_EQ(world->GetSimParticle(slot).inverseLifetime, 0.0f);
}

TEST_F(ParticlesTest, AWrappedParticleReentersOnTheOppositeSide) {
  ParticleSpawn s;
  s.position = Position::FromDoubles(0, 0, 990);
  s.velocity = Vector(0, 0, 2100);  // 210 units in a step of 0.1 s: 1200 from the camera
  s.lifetime = 10.0f;
  s.wrap = true;
  s.wrapRadius = 1000.0f;
  const std::int32_t slot = world->SpawnParticle(s);
  world->Update(0.1f);
  const Vector c = world->ToCameraSpace(world->GetSimParticle(slot).position);
  // The particle moves back by the whole diameter, not to the edge: 990 + 210 = 1200, and 1200 - 2
  // * 1000 = -800.
  EXPECT_NEAR(c.z, -800.0f, 0.01f);
  EXPECT_NEAR(c.x, 0.0f, 0.01f);
}

TEST_F(ParticlesTest, AFullPoolReplacesAParticleAtOrBeforeTheCursor) {
  // Eight spawns fill the pool. No Update follows, so nothing expires and the later spawns can
  // only get a slot by replacing a live particle.
  for (int i = 0; i < 8; ++i) Spawn(10 + i, 10.0f);
  for (int i = 0; i < 20; ++i) {
    const std::int32_t slot = Spawn(500, 10.0f);
    EXPECT_GE(slot, 0);
    EXPECT_LE(slot, 7);
  }
}

TEST_F(ParticlesTest, TheRendererGetsTheParticlesFarToNear) {
  for (double z : {300.0, 50.0, 900.0, 50.0, -40.0}) Spawn(z, 10.0f, 2.0f);
  DrawFrame();
  const auto drawn = DrawnParticles();
  // The one behind the camera is left out; equal depths keep their order.
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_FLOAT_EQ(drawn[0].position.z, 900.0f);
  EXPECT_FLOAT_EQ(drawn[1].position.z, 300.0f);
  EXPECT_FLOAT_EQ(drawn[2].position.z, 50.0f);
  EXPECT_FLOAT_EQ(drawn[3].position.z, 50.0f);
}

TEST_F(ParticlesTest, SortFadesNearParticles) {
  ParticleRecord near;
  near.live = 1;
  near.size = 30000.0f;
  near.alpha = 1.0f;
  near.position = Vector(0, 0, 10000.0f);
  ParticleRecord* records[] = {&near};
  std::int32_t visible = 0;
  world->SortParticles(records, 1, visible, Vector(), Vector(0, 0, 1));
  EXPECT_EQ(visible, 1);
  // The sort writes the faded alpha into the record it was given: at depth 10000 with size 30000
  // it falls from 1 to 0.5, and the particle still counts as visible.
  EXPECT_NEAR(near.alpha, 0.5f, 0.001f);
}

}  // namespace
