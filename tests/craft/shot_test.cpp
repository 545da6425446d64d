#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <string>

#include "craft/shot.h"
#include "craft/shot_type.h"
#include "craft/weapon.h"
#include "objects/light.h"
#include "objects/model_object.h"
#include "objects/position_units.h"
#include "platform/render/halcyx3d.h"
#include "tests/craft/craft_fixture.h"

namespace {

// A hull of the armed test ship whose damage operation gives a set answer and counts the hits.
class Answering : public WorldObject {
 public:
  explicit Answering(std::int32_t answer)
      : WorldObject("", "config=crafts.armed"), answer(answer) {}
  std::int32_t ApplyDamage(const Vector&, float damage, const Vector&, WorldObject*,
                           std::int32_t) override {
    ++hits;
    dealt += damage;
    return answer;
  }
  std::int32_t ScorchMarks() {
    return static_cast<std::int32_t>(FindMesh("body")->GetScorchMarks().size());
  }
  std::int32_t answer;
  std::int32_t hits = 0;
  float dealt = 0.0f;
};

// A craft (a box 20 units wide) that counts the shots that strike it and takes no harm.
class CountingCraft : public Craft {
 public:
  CountingCraft() : Craft("", "config=crafts.hudbare", nullptr) {}
  std::int32_t ApplyDamage(const Vector&, float, const Vector&, WorldObject* attacker,
                           std::int32_t) override {
    if (attacker && attacker->GetTypeCode() == kTypeShot) ++hits;
    return kHitTaken;
  }
  std::int32_t hits = 0;
};

class ShotTest : public CraftTest {
 protected:
  void SetUp() override {
    CraftTest::SetUp();
    engine->renderer->CreateMaterial("testline");
    shooter = AddCraft();
    shooter->battleStations = true;
  }

  Weapon* Mount(const std::string& keys) {
    auto* weapon = new Weapon(("gun|" + keys).c_str(), shooter, 0, 0, 0, 0, 0, 1, 0);
    weapon->JoinDimension(world);
    return weapon;
  }

  // A shot of the type from the shooter's weapon, its first hit test done.
  Shot* Launch(const char* type, const Vector& course, WorldObject* target = nullptr,
               bool firstTest = true) {
    ShotType* shotType = FindOrCreateShotType(type);
    Shot* shot = shotType->Spawn(Mount(std::string("shottype=") + type), Position(), Vector(),
                                 course, target, 0.1f);
    if (shot && firstTest) shot->CheckHits(0.02f);
    return shot;
  }

  Answering* Hull(std::int32_t answer, double z) {
    auto* hull = new Answering(answer);
    hull->SetPosition(Position::FromDoubles(0, 0, z));
    hull->JoinDimension(world);
    return hull;
  }

  CountingCraft* Target(double x, double z) {
    auto* target = new CountingCraft();
    target->SetPosition(Position::FromDoubles(x, 0, z));
    target->JoinDimension(world);
    return target;
  }

  // Flies a bolt of that speed along +z from the shooter in world frames of dt until it ends.
  void Fly(float speed, float dt) {
    Shot* shot = Launch("testbolt", Vector(0, 0, speed), nullptr, false);
    ASSERT_NE(shot, nullptr);
    for (int frame = 0; shot->inUse && frame < 1000; ++frame) {
      world->Update(dt);
      world->UpdateVisuals(dt);
      world->LateUpdate(dt);
    }
    EXPECT_FALSE(shot->inUse);
  }

  Craft* shooter = nullptr;
};

TEST_F(ShotTest, ShotTypesReadTheirBlockByDottedOrShotNames) {
  ShotType* bolt = FindOrCreateShotType("testbolt");
  ASSERT_NE(bolt, nullptr);
  EXPECT_EQ(FindOrCreateShotType("testbolt"), bolt);
  EXPECT_FLOAT_EQ(bolt->lifetime, 2.0f);
  EXPECT_FLOAT_EQ(bolt->colour.g, 1.0f);
  EXPECT_FLOAT_EQ(bolt->colour.r, 0.0f);
  EXPECT_FLOAT_EQ(bolt->width, 1.5f);
  EXPECT_FLOAT_EQ(bolt->energyAmount, 100.0f);
  EXPECT_NE(bolt->material, nullptr);
  EXPECT_FALSE(bolt->isBeam);
  EXPECT_TRUE(FindOrCreateShotType("shots.beam")->isBeam);
  EXPECT_FALSE(FindOrCreateShotType("shots.dud")->isBeam);
  // No block at all: every default of the table, red included.
  ShotType* bare = FindOrCreateShotType("nosuchshot");
  EXPECT_FLOAT_EQ(bare->colour.r, 1.0f);
  EXPECT_FLOAT_EQ(bare->colour.g, 0.0f);
  EXPECT_FLOAT_EQ(bare->width, 2.0f);
  EXPECT_FLOAT_EQ(bare->energyAmount, 0.0f);
  EXPECT_FLOAT_EQ(bare->velocity, -1.0f);
  EXPECT_FLOAT_EQ(bare->acceleration, 0.1f);
  EXPECT_EQ(bare->material, nullptr);
  EXPECT_TRUE(bare->drawAsLine);
}

TEST_F(ShotTest, EffectsAreSharedAndAFlareShinesTenTimesItsSize) {
  ShotType* bolt = FindOrCreateShotType("testbolt");
  ShotType* flared = FindOrCreateShotType("testflare");
  ASSERT_NE(bolt->shotEffect, nullptr);
  EXPECT_EQ(bolt->shotEffect, flared->shotEffect);
  EXPECT_EQ(engine->FindNamedEntry("ps-ps_test"), bolt->shotEffect);
  Shot* plain = Launch("testbolt", Vector(0, 0, 100), nullptr, false);
  EXPECT_EQ(plain->GetEffect(), nullptr);
  Shot* shot = Launch("testflare", Vector(0, 0, 100), nullptr, false);
  ASSERT_NE(shot->GetEffect(), nullptr);
  EXPECT_FLOAT_EQ(static_cast<Light*>(shot->GetEffect())->GetIntensity(), 30.0f);
  // The muzzle effect: three particles of the shared effect.
  EXPECT_EQ(LiveParticles(), 3);
  shot->Release();
  EXPECT_EQ(shot->GetEffect(), nullptr);
}

TEST_F(ShotTest, ABoltWaitsForItsFirstHitTestAndThatTestSkipsItsShooterAndCarrier) {
  // The shooter is a mount of a hull it sits inside; the shot starts inside both.
  Answering* carrier = Hull(1000, 0);
  shooter->SetParent(carrier);
  shooter->SetPosition(Position());
  Shot* shot = Launch("testbolt", Vector(0, 0, 1000), nullptr, false);
  ASSERT_NE(shot, nullptr);
  shot->Update(0.02f);
  EXPECT_TRUE(shot->launchPending);
  EXPECT_FLOAT_EQ(shot->lifeLeft, 2.0f);
  shot->CheckHits(0.02f);
  EXPECT_EQ(carrier->hits, 0);
  EXPECT_TRUE(shot->inUse);
  EXPECT_FALSE(shot->launchPending);
  // Placed at the shooter plus one frame of flight.
  EXPECT_NEAR(shot->GetPositionRef().z.ToDouble(), 20.0, 1e-3);
  shot->Update(0.02f);
  EXPECT_NEAR(shot->GetPositionRef().z.ToDouble(), 40.0, 1e-3);
}

TEST_F(ShotTest, ABoltHitsACraftInItsPathOnceAtEveryFrameStep) {
  // At 575 the craft lies where a ray of 0.05 s of flight from each frame's start does not
  // reach in frames of 0.1 s and more: the rest of each frame's way must be swept.
  const float steps[] = {0.01f, 0.02f, 0.05f, 0.1f, 0.2f};
  const float speeds[] = {600.0f, 1000.0f, 3000.0f};
  for (const float dt : steps) {
    for (const float speed : speeds) {
      SCOPED_TRACE("step " + std::to_string(dt) + " s, speed " + std::to_string(speed));
      CountingCraft* ahead = Target(0, 575);
      CountingCraft* aside = Target(50, 575);
      Fly(speed, dt);
      EXPECT_EQ(ahead->hits, 1);
      EXPECT_EQ(aside->hits, 0);
      delete ahead;
      delete aside;
    }
  }
}

TEST_F(ShotTest, ALongFrameStrikesTheNearestCraftOnItsWayFirst) {
  // The farther craft comes first in the table; one frame of 0.2 s carries the bolt past both.
  CountingCraft* far = Target(0, 1100);
  CountingCraft* near = Target(0, 800);
  Fly(3000.0f, 0.2f);
  EXPECT_EQ(near->hits, 1);
  EXPECT_EQ(far->hits, 0);
}

TEST_F(ShotTest, ABoltSweepsFromItsLastPlaceWhenItLeavesItsCellsInFlightOrIsMoved) {
  // Places are counted in cells of 10,000 units. The shooter sits at z 9,550 and the bolt
  // flies 300 units a frame of 0.1 s, its ray 150 ahead: its first hit test puts it at 9,850,
  // in the first cell; the next frame carries it to 10,150, in the second, and sweeps from
  // 9,850. A bolt moved to other cells between two frames starts its next ray where it was
  // before the move.
  struct Case {
    const char* what;
    double target;  // a craft 20 units long there
    bool moved;     // moved 30,000 units ahead after the second frame
  };
  const Case cases[] = {
      {"crossing a cell boundary in flight: the sweep beyond its ray", 10100.0, false},
      {"moved to other cells: its ray from where it was", 10250.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shooter->SetPosition(Position::FromDoubles(0, 0, 9550));
    CountingCraft* target = Target(0, c.target);
    Shot* shot = Launch("testbolt", Vector(0, 0, 3000), nullptr, false);
    ASSERT_NE(shot, nullptr);
    for (int frame = 0; frame < 3 && shot->inUse; ++frame) {
      if (frame == 2 && c.moved) {
        shot->SetPosition(Position::FromDoubles(0, 0, 40150));
      }
      world->Update(0.1f);
      world->UpdateVisuals(0.1f);
      world->LateUpdate(0.1f);
    }
    EXPECT_EQ(target->hits, 1);
    if (shot->inUse) shot->Release();
    delete target;
  }
}

TEST_F(ShotTest, AShotRunsNoFurtherOnceItsLifeIsOverAndItIsReleased) {
  Shot* shot = Launch("testbolt", Vector(0, 0, 1000));
  shot->lifeLeft = 0.0f;
  const double z = shot->GetPositionRef().z.ToDouble();
  shot->Update(0.02f);
  EXPECT_FALSE(shot->inUse);
  EXPECT_EQ(world->GetActiveShotCount(), 0);
  EXPECT_DOUBLE_EQ(shot->GetPositionRef().z.ToDouble(), z);
}

TEST_F(ShotTest, HomingTurnsAtMostItsRateAndKeepsTheSpeed) {
  struct Case {
    Vector target;
    bool withinOneStep;
  };
  const Case cases[] = {
      {Vector(1000, 0, 0), false},   // a quarter turn away
      {Vector(0, 0, -1000), false},  // straight behind: about the up axis, no NaN
      {Vector(20, 0, 1020), true},   // within one step of 0.04 rad: straight at it
  };
  for (const Case& c : cases) {
    Ball* target = AddBall(c.target.x, c.target.y, c.target.z, 5.0f);
    Shot* shot = Launch("testhomer", Vector(0, 0, 100), target);
    shot->SetMaxSpeedSquared(0.0f);  // homing alone
    const Vector before = shot->course;
    shot->Update(0.02f);
    EXPECT_FALSE(std::isnan(shot->course.x)) << c.target.z;
    EXPECT_NEAR(shot->course.GetLength(), 100.0f, 1e-3f) << c.target.x;
    if (c.withinOneStep) {
      const Vector toTarget = WorldUnitsBetween(target->GetPosition(), shot->GetPosition());
      EXPECT_LT(shot->course.GetAngleTo(toTarget), 1e-3f);
    } else {
      EXPECT_NEAR(before.GetAngleTo(shot->course), 0.04f, 1e-4f) << c.target.x;
    }
  }
}

TEST_F(ShotTest, AHomingBoltsAxesFollowEveryTurn) {
  // From a shooter at rest: between its turns the bolt would fly without its world object's
  // update, which rebuilds the axes.
  Ball* aside = AddBall(5000, 0, 0, 5.0f);
  Shot* shot = Launch("testhomer", Vector(0, 0, 100), aside);
  for (int frame = 0; frame < 20; ++frame) {
    shot->Update(0.02f);
    // The bolt's nose looks back along its course.
    EXPECT_LT(shot->GetForwardAxis().GetDotWith(shot->course.GetNormalized()), -0.9999f)
        << "frame " << frame;
  }
}

TEST_F(ShotTest, AHomingShotSpeedsUpOnlyOnCourse) {
  Ball* ahead = AddBall(0, 0, 5000, 5.0f);
  Shot* shot = Launch("testhomer", Vector(0, 0, 100), ahead);
  shot->Update(0.02f);
  EXPECT_TRUE(shot->onCourse);
  EXPECT_NEAR(shot->course.GetLength(), 102.0f, 1e-3f);
  for (int i = 0; i < 400; ++i) shot->Update(0.02f);
  EXPECT_NEAR(shot->course.GetLength(), 600.0f, 2.1f);
  Ball* aside = AddBall(5000, 0, 0, 5.0f);
  Shot* turning = Launch("testhomer", Vector(0, 0, 100), aside);
  turning->Update(0.02f);
  EXPECT_FALSE(turning->onCourse);
  EXPECT_NEAR(turning->course.GetLength(), 100.0f, 1e-3f);
  // A type without a speed limit never speeds up.
  Shot* bolt = Launch("testbolt", Vector(0, 0, 100));
  bolt->Update(0.02f);
  EXPECT_FLOAT_EQ(bolt->course.GetLength(), 100.0f);
}

// A launch writes the turn rate, top speed and idle time only for a type that has them: a bolt
// taken again from the pool homes, speeds up and idles by its own type alone.
TEST_F(ShotTest, ABoltTakenAgainFromThePoolHomesAndSpeedsUpByItsOwnTypeOnly) {
  Ball* aside = AddBall(5000, 0, 0, 5.0f);
  Shot* homer = Launch("testhomer", Vector(0, 0, 100), aside);
  for (int frame = 0; frame < 5; ++frame) homer->Update(0.02f);
  homer->Release();
  Shot* bolt = Launch("testbolt", Vector(0, 0, 100), aside);
  ASSERT_EQ(bolt, homer);
  for (int frame = 0; frame < 5; ++frame) bolt->Update(0.02f);
  EXPECT_FLOAT_EQ(bolt->course.z, 100.0f);
  EXPECT_FLOAT_EQ(bolt->course.x, 0.0f);
  bolt->Release();
  Shot* again = Launch("testhomer", Vector(0, 0, 100), aside);
  ASSERT_EQ(again, homer);
  const Vector before = again->course;
  again->Update(0.02f);
  EXPECT_NEAR(before.GetAngleTo(again->course), 0.04f, 1e-4f);
  EXPECT_NEAR(again->course.GetLength(), 100.0f, 1e-3f);
}

TEST_F(ShotTest, ABeamDealsItsEnergyInOneSecondAndStays) {
  Answering* hull = Hull(1000, 200);
  Weapon* weapon = Mount("shottype=shots.beam|shotspeed=800");
  for (int frame = 0; frame < 50; ++frame) {
    weapon->Update(0.02f);
    weapon->SendMessage(nullptr, Weapon::kFireRequest, 1, 0, -1, 0, 0);
    weapon->LateUpdate(0.02f);
    ASSERT_NE(weapon->currentShot, nullptr) << frame;
    weapon->currentShot->CheckHits(0.02f);
  }
  EXPECT_EQ(hull->hits, 50);
  EXPECT_NEAR(hull->dealt, 50.0f, 1e-3f);
  EXPECT_TRUE(weapon->currentShot->inUse);
}

TEST_F(ShotTest, SparksAreCappedAtTen) {
  Answering* hull = Hull(1000, 30);
  Shot* shot = Launch("testbolt", Vector(0, 0, 1000), nullptr, false);
  shot->hitEnergy = 5000.0f;
  const std::int32_t before = LiveParticles();
  shot->CheckHits(0.02f);
  EXPECT_EQ(hull->hits, 1);
  EXPECT_EQ(LiveParticles() - before, 10);
  EXPECT_FALSE(shot->inUse);
}

TEST_F(ShotTest, AnswersDecideTheCountMarksAndFlash) {
  // 0: the hit is not counted, and the bolt still ends.
  Answering* ignoring = Hull(0, 30);
  Shot* shot = Launch("testbolt", Vector(0, 0, 1000), nullptr, false);
  shot->CheckHits(0.02f);
  EXPECT_EQ(ignoring->hits, 1);
  EXPECT_EQ(shot->hitCount, 0);
  EXPECT_EQ(ignoring->ScorchMarks(), 0);
  delete ignoring;

  // 1000: at most three scorch marks a frame, whatever the number of shots.
  Answering* hull = Hull(1000, 30);
  ShotCheckBudget = 3.0f;
  for (int i = 0; i < 5; ++i)
    Launch("testbolt", Vector(0, 0, 1000), nullptr, false)->CheckHits(0.02f);
  EXPECT_EQ(hull->hits, 5);
  EXPECT_EQ(hull->ScorchMarks(), 3);
  delete hull;

  // 2000: the shield's flash light moves to the hit and flashes for 0.5 s.
  Answering* shielded = Hull(2000, 30);
  auto* flash = new Light();
  flash->JoinDimension(world);
  Shot* blocked = Launch("testbolt", Vector(0, 0, 1000), nullptr, false);
  blocked->shieldEffectIndex = world->IndexOfObject(flash);
  blocked->CheckHits(0.02f);
  EXPECT_EQ(shielded->hits, 1);
  EXPECT_EQ(shielded->ScorchMarks(), 0);
  EXPECT_GT(flash->GetPositionRef().z.ToDouble(), 5.0);
  flash->Update(0.25f);
  EXPECT_NEAR(flash->GetFade(), 0.5f, 1e-4f);
}

TEST_F(ShotTest, TheFlarePointsOfAShotTypesModelBecomeLights) {
  ShotType* type = FindOrCreateShotType("testmissile");
  ASSERT_EQ(type->flareLights.size(), 2u);
  Light* flare = type->flareLights[0];
  EXPECT_EQ(flare->GetParent(), type);
  EXPECT_FLOAT_EQ(flare->GetColor().r, 1.0f);
  EXPECT_FLOAT_EQ(flare->GetColor().g, 0.6f);
  EXPECT_FLOAT_EQ(flare->GetColor().b, 0.2f);
  EXPECT_FLOAT_EQ(flare->GetIntensity(), 2.0f);
  EXPECT_NEAR(flare->GetPositionRef().z.ToDouble(), -1.5, 1e-6);
  // Nine digits as everywhere else; the intensity defaults to 1.
  EXPECT_FLOAT_EQ(type->flareLights[1]->GetColor().g, 1.0f);
  EXPECT_FLOAT_EQ(type->flareLights[1]->GetColor().r, 0.0f);
  EXPECT_FLOAT_EQ(type->flareLights[1]->GetIntensity(), 1.0f);
  // A spawned shot carries the type's model, which no hit test of its own touches.
  Shot* shot = Launch("testmissile", Vector(0, 0, 100), nullptr, false);
  EXPECT_EQ(shot->GetModelCount(), 1);
}

TEST_F(ShotTest, TheModelSyncPlacesTheModelsOfShotsThatHaveThemWhereverTheyLieInThePool) {
  // A bolt drawn as a line first in the pool, a missile with a model after it.
  Shot* bolt = Launch("testbolt", Vector(0, 0, 100));
  Shot* missile = Launch("testmissile", Vector(0, 100, 0));
  ASSERT_TRUE(bolt && missile);
  auto placed = [](Shot* shot) {
    const Vector at = shot->GetModel(0)->GetPosition();
    const Vector view = shot->GetViewPosition();
    return at.x == view.x && at.y == view.y && at.z == view.z;
  };
  missile->GetModel(0)->SetCenter(Vector());
  for (int frame = 0; frame < 3; ++frame) {
    world->Update(0.02f);
    world->UpdateVisuals(0.02f);
    world->LateUpdate(0.02f);
    EXPECT_GT(missile->GetViewPosition().y, 0.0f);
    EXPECT_TRUE(placed(missile)) << frame;
  }
  // The bolt's entry goes to a missile launched between the update and the model sync: its
  // model is placed by that frame's sync.
  bolt->Release();
  world->Update(0.02f);
  Shot* late = Launch("testmissile", Vector(0, 0, -100));
  ASSERT_EQ(late, bolt);
  late->GetModel(0)->SetCenter(Vector());
  late->GetModel(0)->SetPosition(Vector(1.0f, 2.0f, 3.0f));
  world->UpdateVisuals(0.02f);
  EXPECT_TRUE(placed(late));
  EXPECT_TRUE(placed(missile));
}

TEST_F(ShotTest, ABoltTakenAgainFromThePoolAfterFlyingStillMovesWithItsShootersVelocity) {
  ShotType* type = FindOrCreateShotType("testbolt");
  Weapon* gun = Mount("shottype=testbolt");
  // A bolt of a shooter at rest: after its first frames it flies without reading its velocity.
  Shot* still = type->Spawn(gun, Position(), Vector(), Vector(0, 0, 100), nullptr, 0.1f);
  ASSERT_NE(still, nullptr);
  for (int frame = 0; frame < 3; ++frame) {
    still->CheckHits(0.02f);
    still->Update(0.02f);
  }
  still->Release();
  // The pool hands the same bolt to a moving shooter: it carries the shooter's velocity.
  Shot* moving = type->Spawn(gun, Position(), Vector(50, 0, 0), Vector(0, 0, 100), nullptr, 0.1f);
  ASSERT_EQ(moving, still);
  moving->CheckHits(0.02f);
  for (int frame = 0; frame < 2; ++frame) {
    const Position before = moving->GetPositionRef();
    moving->Update(0.5f);
    const Vector step = WorldUnitsBetween(moving->GetPositionRef(), before);
    EXPECT_NEAR(step.x, 25.0f, 1e-3f) << "frame " << frame;
    EXPECT_NEAR(step.z, 50.0f, 1e-3f) << "frame " << frame;
  }
}

TEST_F(ShotTest, AShotAsksForItsModelSyncWhileItHasAParentOrModelsAndOnlyThen) {
  Shot* bolt = Launch("testbolt", Vector(0, 0, 100));
  Shot* missile = Launch("testmissile", Vector(0, 100, 0));
  ASSERT_TRUE(bolt && missile);
  EXPECT_FALSE(bolt->NeedsModelSync());
  EXPECT_TRUE(missile->NeedsModelSync());
  // A bolt that takes a parent in flight rides on it from the next frame on.
  bolt->SetParent(shooter);
  EXPECT_TRUE(bolt->NeedsModelSync());
  world->Update(0.02f);
  EXPECT_TRUE(bolt->NeedsModelSync());
  bolt->SetParent(nullptr);
  EXPECT_FALSE(bolt->NeedsModelSync());
  world->Update(0.02f);
  EXPECT_TRUE(bolt->inUse);
  // Back in the pool, neither has anything to place.
  bolt->Release();
  missile->Release();
  EXPECT_FALSE(bolt->NeedsModelSync());
  EXPECT_FALSE(missile->NeedsModelSync());
  // A beam hangs under its weapon.
  Weapon* weapon = Mount("shottype=shots.beam|shotspeed=800");
  weapon->Update(0.02f);
  weapon->SendMessage(nullptr, Weapon::kFireRequest, 1, 0, -1, 0, 0);
  weapon->LateUpdate(0.02f);
  ASSERT_NE(weapon->currentShot, nullptr);
  EXPECT_TRUE(weapon->currentShot->NeedsModelSync());
}

TEST_F(ShotTest, AReleasedShotTakesItsChildrensModelsOutOfTheScene) {
  // A bolt drawn as a line has no models of its own; a child with a model hangs under it.
  Shot* bolt = Launch("testbolt", Vector(0, 0, 100));
  ASSERT_NE(bolt, nullptr);
  auto* child = new WorldObject("", "config=crafts.armed");
  child->SetParent(bolt);
  child->JoinDimension(world);
  ASSERT_GT(child->GetModelCount(), 0);
  world->AttachToScene(bolt);
  ASSERT_TRUE(child->GetModel(0)->IsInScene());
  bolt->Release();
  EXPECT_FALSE(child->GetModel(0)->IsInScene());
  // Launched again, the bolt takes its child along into the world.
  Shot* again = Launch("testbolt", Vector(0, 0, 100));
  ASSERT_EQ(again, bolt);
  EXPECT_TRUE(child->GetModel(0)->IsInScene());
}

TEST_F(ShotTest, ARenamedShotIsNamedAgainAtItsNextLaunch) {
  const String renamed("renamed");
  const std::function<void(Shot&)> renames[] = {
      [](Shot& shot) { shot.SetName("renamed"); },
      [&renamed](Shot& shot) { shot.AdoptName(renamed.MidText(0, 7)); },
  };
  for (std::size_t way = 0; way < std::size(renames); ++way) {
    Shot* shot = Launch("testbolt", Vector(0, 0, 100));
    ASSERT_NE(shot, nullptr);
    ASSERT_STREQ(shot->GetName(), "s");
    renames[way](*shot);
    ASSERT_STREQ(shot->GetName(), "renamed") << way;
    shot->Release();
    Shot* again = Launch("testbolt", Vector(0, 0, 100));
    ASSERT_EQ(again, shot);
    EXPECT_STREQ(again->GetName(), "s") << way;
    again->Release();
  }
}

TEST_F(ShotTest, ATrailOfAnAbsurdRateEmitsABoundedNumberAFrame) {
  Shot* shot = Launch("testdense", Vector(0, 0, 100));
  shot->Update(0.02f);  // the timer starts
  const std::int32_t before = LiveParticles();
  shot->Update(0.02f);
  EXPECT_GT(LiveParticles() - before, 0);
  EXPECT_LE(LiveParticles() - before, 64);
}

}  // namespace
