// Damage, explosions, kill events, removal with debris, and blast fragments.
#include <gtest/gtest.h>

#include <algorithm>

#include "objects/debris_object.h"
#include "objects/light.h"
#include "tests/objects/effects_fixture.h"

namespace {

// A source that reports itself as a beam. As the source of a heavy hit it must select sample 5006,
// where a hit without a source plays 5007.
class BeamShot : public WorldObject {
 public:
  bool IsBeam() const override { return true; }
};

// A source that is not the killer itself but names one by handle. The kill event test passes it to
// ApplyDamage and expects the owner's id as the killer.
class OwnedShot : public WorldObject {
 public:
  explicit OwnedShot(ObjectHandle owner) : owner_(owner) {}
  ObjectHandle GetOwnerHandle() const override { return owner_; }

 private:
  ObjectHandle owner_;
};

using DamageTest = EffectsTest;

// ApplyDamage answers with a code: 0 for a hit that is ignored, 1000 for one that is taken, 9000
// for the one that destroys.
TEST_F(DamageTest, ResultsTellIgnoredTakenAndDestroyedHits) {
  Ball outside;
  // This ball never joined a world, so the hit is ignored.
  EXPECT_EQ(outside.ApplyDamage(Vector(), 10.0f, Vector(0, 0, 1), nullptr, 1), 0);

  WorldObject* bomb = AddObject("objects.bomb");
  EXPECT_EQ(bomb->ApplyDamage(Vector(), 10.0f, Vector(0, 0, 1), nullptr, 1), 1000);
  EXPECT_FLOAT_EQ(bomb->GetHitpoints(), 90.0f);
  EXPECT_EQ(bomb->ApplyDamage(Vector(), 200.0f, Vector(0, 0, 1), nullptr, 1), 9000);
  // 90 - 200 would be -110, but a killed object's hitpoints read exactly -1, however large the
  // last hit was.
  EXPECT_FLOAT_EQ(bomb->GetHitpoints(), -1.0f);
  EXPECT_TRUE(bomb->IsDying());
  EXPECT_TRUE(bomb->IsKilled());

  // A second hit after the kill changes nothing.
  const std::int32_t particles = LiveParticles();
  const std::size_t fragments = ObjectsOf<DebrisObject>().size();
  const std::size_t sounds = sound.samples.size();
  // The answer is 1000 and not 9000 again, so a caller that counts 9000 as a kill counts it once.
  EXPECT_EQ(bomb->ApplyDamage(Vector(), 500.0f, Vector(0, 0, 1), nullptr, 1), 1000);
  EXPECT_FLOAT_EQ(bomb->GetHitpoints(), -1.0f);
  EXPECT_EQ(LiveParticles(), particles);
  EXPECT_EQ(ObjectsOf<DebrisObject>().size(), fragments);
  EXPECT_EQ(sound.samples.size(), sounds);

  // A detached object ignores hits.
  Ball* ball = AddBall(0, 0, 100);
  ball->RemoveFromWorld(true);
  EXPECT_EQ(ball->ApplyDamage(Vector(), 10.0f, Vector(0, 0, 1), nullptr, 1), 0);
}

TEST_F(DamageTest, PushAndSpinStartAboveTheirThresholds) {
  struct Case {
    float mass;
    float damage;
    bool pushed;
    bool spun;
  };
  // Push above mass x 0.01, spin above 10; a mass of 0 counts as 1.
  for (const Case& c : {Case{100.0f, 1.0f, false, false}, Case{100.0f, 1.5f, true, false},
                        Case{1000.0f, 10.0f, false, false}, Case{1000.0f, 10.5f, true, true},
                        Case{0.0f, 5.0f, true, false}}) {
    SCOPED_TRACE(testing::Message() << "mass " << c.mass << " damage " << c.damage);
    Ball* ball = AddBall(0, 0, 0);
    // A ball aligned to its parent takes neither push nor spin, as the end of this test shows, so
    // alignment has to be off here.
    ball->SetAlignToParent(false);
    ball->SetMass(c.mass);
    ball->SetRotationDelta(Rotation(0.0f, 0.0f, 0.0f, 1.0f));
    const Rotation before = ball->GetRotationDelta();
    ball->ApplyDamage(Vector(1, 0, 0), c.damage, Vector(0, 0, 2), nullptr, 1);
    // The push vector has length 2, yet no factor of 2 appears: only its direction counts. A
    // damage of 1.5 on a mass of 100 gives 1.5 x 0.01 / 100 = 0.00015; a damage of 5 on a mass of
    // 0 gives 5 x 0.01 / 1 = 0.05.
    const float expected = c.pushed ? c.damage * 0.01f / std::max(c.mass, 1.0f) : 0.0f;
    EXPECT_NEAR(ball->GetVelocityRef().z, expected, 1e-6f);
    // The hit lies on the x axis and pushes along z, so the turn is about y and shows in that
    // component.
    EXPECT_EQ(ball->GetRotationDelta().y != before.y, c.spun);
    world->Clear();
  }
  // Aligned to its parent: neither; a push of no length: no push and no spin.
  Ball* aligned = AddBall(0, 0, 0);
  aligned->ApplyDamage(Vector(1, 0, 0), 50.0f, Vector(0, 0, 1), nullptr, 1);
  EXPECT_FLOAT_EQ(aligned->GetVelocityRef().z, 0.0f);
  Ball* still = AddBall(0, 0, 50);
  still->SetAlignToParent(false);
  still->SetRotationDelta(Rotation(0.0f, 0.0f, 0.0f, 1.0f));
  const Rotation before = still->GetRotationDelta();
  still->ApplyDamage(Vector(1, 0, 0), 50.0f, Vector(), nullptr, 1);
  // These comparisons also fail on NaN, so they catch a division by the zero length of the push.
  EXPECT_FLOAT_EQ(still->GetVelocityRef().GetLength(), 0.0f);
  EXPECT_EQ(still->GetRotationDelta().y, before.y);
}

TEST_F(DamageTest, HeavyHitsShowSparksAndPlayTheHitSound) {
  ParticleSystem* sparks = FindOrBuildExplosion("test");
  ASSERT_NE(sparks, nullptr);
  BeamShot beam;
  Ball shooter;
  struct Case {
    WorldObject* source;
    std::int32_t kind;
    // The range of sample ids that may play; a lowest of 0 marks the case that must stay silent.
    std::int32_t lowest, highest;
  };
  for (const Case& c : {Case{nullptr, 1, 5007, 5007}, Case{&beam, 1, 5006, 5006},
                        Case{&shooter, 1, 5001, 5003}, Case{nullptr, 3, 0, 0}}) {
    SCOPED_TRACE(c.lowest);
    WorldObject* target = AddObject("objects.bomb", 0, 0, 50);
    target->SetExplosion(sparks);
    // A bomb starts with 100 hitpoints, which a hit of 150 would use up. With 200 it survives, so
    // the effects seen are those of a hit and not of an explosion.
    target->SetHitpoints(200.0f);
    sound.samples.clear();
    const std::int32_t before = LiveParticles();
    // 150 of 200: 50 left, 50 / 50 < 150: two sparks make one emission.
    EXPECT_EQ(target->ApplyDamage(Vector(0, 0, 50), 150.0f, Vector(0, 0, 1), c.source, c.kind),
              1000);
    EXPECT_EQ(LiveParticles() - before, 1);
    if (c.lowest == 0) {
      // A blast on anything but the player's craft is silent.
      EXPECT_TRUE(sound.samples.empty());
    } else {
      ASSERT_EQ(sound.samples.size(), 1u);
      EXPECT_GE(sound.samples[0], c.lowest);
      EXPECT_LE(sound.samples[0], c.highest);
      EXPECT_FLOAT_EQ(sound.frequencies[0], 1.0f);
    }
    world->Clear();
  }
  // A light hit on a healthy object shows nothing; a non-destructible object still sparks.
  WorldObject* healthy = AddObject("objects.bomb", 0, 0, 50);
  sound.samples.clear();
  // 99 hitpoints are left, and 99 / 50 = 1.98 is not below the damage of 1, so there is no spark
  // and no sound.
  healthy->ApplyDamage(Vector(0, 0, 50), 1.0f, Vector(0, 0, 1), nullptr, 1);
  EXPECT_TRUE(sound.samples.empty());
  healthy->SetDestructible(false);
  // 150 is more than the 99 hitpoints left, but the object is not destructible: the answer is 1000
  // and the hitpoints stay at 99.
  EXPECT_EQ(healthy->ApplyDamage(Vector(0, 0, 50), 150.0f, Vector(0, 0, 1), nullptr, 1), 1000);
  EXPECT_EQ(sound.samples, std::vector<std::int32_t>{5007});
  EXPECT_FLOAT_EQ(healthy->GetHitpoints(), 99.0f);
}

TEST_F(DamageTest, AnExplosionBurstsLeavesABlastFragmentAndPlaysItsSound) {
  WorldObject* bomb = AddObject("objects.bomb", 0, 0, 50);
  // The effects scale with the radius, so the expected values below are worked out from it instead
  // of being fixed numbers.
  const float radius = bomb->GetRadius();
  const std::int32_t before = LiveParticles();
  const std::int32_t fading = FadingLightCount();
  EXPECT_EQ(bomb->ApplyDamage(Vector(0, 0, 50), 1000.0f, Vector(0, 0, 1), nullptr, 1), 9000);
  // The flash: a fading light of the explosion's colour and a tenth of its radius.
  const std::vector<Light*> lights = ObjectsOf<Light>();
  ASSERT_EQ(lights.size(), 1u);
  EXPECT_FLOAT_EQ(lights[0]->GetColor().g, 0.8f);
  EXPECT_FLOAT_EQ(lights[0]->GetIntensity(), radius / 10.0f);
  EXPECT_EQ(FadingLightCount(), fading + 1);
  // A radius of 10 would give 10 x 0.2 + 40 = 42 particles. The fixture's pool of 1000 is above
  // the cap of 500, so the pool does not limit the burst.
  EXPECT_EQ(LiveParticles() - before,
            std::min(static_cast<std::int32_t>(radius * 0.2f + 40.0f), 500));
  const std::vector<DebrisObject*> fragments = ObjectsOf<DebrisObject>();
  ASSERT_EQ(fragments.size(), 1u);
  const DebrisObject& f = *fragments[0];
  const float lifetime = std::clamp(radius * 0.001f, 1.0f, 3.0f);
  EXPECT_FLOAT_EQ(f.GetLifetime(), lifetime);
  // The cap of 120 is reached from a radius of 16 on: 16 x 100 x 0.05 + 40 = 120.
  EXPECT_FLOAT_EQ(f.GetShake(), std::min(radius * 100.0f * 0.05f + 40.0f, 120.0f));
  // A longer life spreads the fixed 40 thinner. At a radius of 10 the lifetime is held at 1, which
  // gives 40 / 1 + 1 = 41.
  EXPECT_FLOAT_EQ(f.GetBlastDamage(), 40.0f / lifetime + radius * 100.0f * 0.001f);
  EXPECT_FLOAT_EQ(f.GetBlastRange(), radius * 20.0f + 4.0f);
  ASSERT_EQ(sound.samples.size(), 1u);
  EXPECT_GE(sound.samples[0], 1001);
  EXPECT_LE(sound.samples[0], 1007);
}

TEST_F(DamageTest, AnExplosionFarFromTheViewerOnlyKills) {
  WorldObject* bomb = AddObject("objects.bomb", 0, 0, 50);
  const float far = bomb->GetRadius() * 50000.0f;
  // The bomb itself stays at 50 and only the hit point is far away, so it is the hit point that
  // decides whether effects are shown. The kill still counts in full.
  EXPECT_EQ(bomb->ApplyDamage(Vector(0, 0, far), 1000.0f, Vector(0, 0, 1), nullptr, 1), 9000);
  EXPECT_TRUE(bomb->IsDying());
  EXPECT_TRUE(bomb->IsKilled());
  EXPECT_EQ(LiveParticles(), 0);
  EXPECT_TRUE(ObjectsOf<DebrisObject>().empty());
  EXPECT_TRUE(ObjectsOf<Light>().empty());
  EXPECT_TRUE(sound.samples.empty());
}

TEST_F(DamageTest, TheKillEventComesOnceWithItsVariablesSetFirst) {
  Ball* killer = AddBall(0, 0, 500, 1.0f, "hunter");
  ObjectHandle handle;
  killer->GetHandleInto(handle);
  OwnedShot shot(handle);
  WorldObject* bomb = AddObject("objects.bomb", 0, 0, 50);
  bomb->SetName("target");
  bomb->ApplyDamage(Vector(0, 0, 50), 1000.0f, Vector(0, 0, 1), &shot, 1);
  // The hit has already raised the event; this second call must not add another.
  bomb->OnKilled();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "destroyed");
  // Each recorded event holds the variables as they stood when it was sent, so these checks fail
  // if they are set only afterwards.
  EXPECT_EQ(events[0].destroyed, bomb->GetId());
  EXPECT_EQ(events[0].destroyedName, "target");
  EXPECT_EQ(events[0].killer, killer->GetId());

  // A plain part of another object without debris raises nothing.
  Ball* part = AddBall(0, 0, 80);
  part->SetParent(killer);
  part->OnKilled();
  EXPECT_EQ(events.size(), 1u);
  part->SetParent(nullptr);
}

TEST_F(DamageTest, RemovalThrowsOutTheDebrisPiecesOnce) {
  WorldObject* bomb = AddObject("objects.bomb", 0, 0, 50);
  Ball* child = new Ball("child");
  child->SetParent(bomb);
  child->JoinDimension(world);
  bomb->RemoveFromWorld(true);
  // The second removal must throw out nothing more, or the count below would exceed 2.
  bomb->RemoveFromWorld(true);
  std::int32_t pieces = 0;
  for (std::int32_t i = 0; i < world->GetTableCount(); ++i) {
    WorldObject* o = world->GetObjectAt(i);
    // Table slots can be empty, hence the null check. The pieces are told from the other objects
    // by their name.
    if (o && std::string(o->GetName()) == "dbris") {
      ++pieces;
      EXPECT_GT(o->GetVelocityRef().GetLength(), 0.0f);
    }
  }
  EXPECT_EQ(pieces, 2);
  EXPECT_TRUE(bomb->IsDetached());
  EXPECT_EQ(child->GetParent(), nullptr);
  EXPECT_TRUE(world->IsQueuedForDeletion(bomb));
  EXPECT_TRUE(world->IsQueuedForDeletion(child));
  // The late update deletes what is queued, so neither bomb nor child may be used after it.
  world->LateUpdate(0.02f);
}

TEST_F(DamageTest, ABlastDamagesByDistanceUpToItsCap) {
  WorldObject* near = AddObject("objects.box", 0, 0, 100.5);
  WorldObject* far = AddObject("objects.box", 0, 0, 110);
  // Enough hitpoints for both boxes to survive, so that the loss of each can be read.
  for (WorldObject* o : {near, far}) o->SetHitpoints(1000.0f);
  auto* fragment =
      new DebrisObject(Position::FromDoubles(0, 0, 100), Vector(), 40.0f, 0.0f, 100.0f, 2.0f);
  fragment->JoinDimension(world);
  fragment->Update(0.01f);
  // Half a unit from the centre the box loses the full 40, even in a step of 0.01; the one 10
  // units away loses only 2.
  EXPECT_FLOAT_EQ(near->GetHitpoints(), 960.0f);
  EXPECT_FLOAT_EQ(far->GetHitpoints(), 998.0f);
}

TEST_F(DamageTest, TheShakeIsNeverNegativeAndNeedsARange) {
  struct Case {
    double z;
    float range;
    float expected;
  };
  // Camera at the origin: at distance 50 of range 100, half the shake; beyond it none.
  for (const Case& c : {Case{50, 100.0f, 0.5f}, Case{500, 100.0f, 0.0f}, Case{50, 0.0f, 0.0f}}) {
    auto* fragment =
        new DebrisObject(Position::FromDoubles(0, 0, c.z), Vector(), 0.0f, 10.0f, c.range, 2.0f);
    fragment->JoinDimension(world);
    // A shake of 10 over 0.1 seconds is 1, and at half the range half of it is left: 0.5. At 500
    // the share 1 - 500 / 100 would be -4 and must come out as 0, as must a range of 0, which
    // cannot be divided by.
    EXPECT_NEAR(fragment->GetShakeAt(0.1f), c.expected, 1e-4f);
    world->Clear();
  }
}

TEST_F(DamageTest, ACollisionDamagesBothObjectsByItsImpulse) {
  WorldObject* a = AddObject("objects.box", 0, 0, 0);
  WorldObject* b = AddObject("objects.box", 0, 0, 30);
  a->SetMass(10.0f);
  b->SetMass(10.0f);
  a->SetVelocity(Vector(0, 0, 100));
  b->SetVelocity(Vector(0, 0, -100));
  // The boxes close in by 200 x 0.02 = 4 units a step, so 20 steps are ample for the 30 between
  // them. The loop stops at the first contact, before another could add damage.
  for (int i = 0; i < 20 && !a->HasCollided(); ++i) {
    world->Update(0.02f);
    world->UpdateVisuals(0.02f);
    world->CollideObjects(0.02f);
  }
  ASSERT_TRUE(a->HasCollided());
  // Head on at 200 with masses of 10: an impulse of 2000.
  EXPECT_NEAR(a->GetHitpoints(), 100.0f - 2000.0f * WorldObject::kCollisionDamagePerImpulse, 0.5f);
  EXPECT_NEAR(b->GetHitpoints(), a->GetHitpoints(), 0.01f);
}

}  // namespace

namespace {

TEST_F(DamageTest, CampaignVariablesNeedTheWorldSimulation) {
  engine->SetWorldSimNumber("share", 0.1f);
  engine->SetWorldSimSymbol("who", "Rock");
  // The number is kept as a double, and 0.1f widened is not the double 0.1, so the expected value
  // is widened the same way.
  EXPECT_EQ(variables.GetNumber("share"), static_cast<double>(0.1f));
  EXPECT_STREQ(variables.GetText("who").GetText(), "Rock");
  // Outside a campaign the values are lost without a word.
  engine->worldSimulation = nullptr;
  engine->SetWorldSimNumber("lost", 1.0f);
  engine->SetWorldSimSymbol("lost", "x");
  EXPECT_EQ(variables.FindIndex("lost"), -1);
}

}  // namespace

namespace {

TEST_F(DamageTest, AFragmentMovesOnceAFrameAndLeavesAfterItsLifetime) {
  // Shaking and blasting in the same frame: its centre still moves by one step.
  auto* fragment = new DebrisObject(Position::FromDoubles(0, 0, 100), Vector(0, 0, 100), 5.0f,
                                    10.0f, 500.0f, 0.25f);
  fragment->JoinDimension(world);
  fragment->Update(0.1f);
  // 100 + 100 x 0.1 = 110; moving once for the shake and once for the blast would give 120.
  EXPECT_NEAR(fragment->GetPosition().z.ToDouble(), 110.0, 1e-3);
  EXPECT_GT(world->shakeSum, 0.0f);
  fragment->Update(0.1f);
  // The third step brings the age to 0.3, past the lifetime of 0.25.
  fragment->Update(0.1f);
  // The fragment is detached and queued but not yet deleted, as no late update has run, so the
  // pointer can still be read.
  EXPECT_TRUE(fragment->IsDetached());
  EXPECT_TRUE(world->IsQueuedForDeletion(fragment));
}

}  // namespace
