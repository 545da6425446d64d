// Where the objects of a world lie in memory never changes what its frames do: a battle of
// idle gunships (turrets aiming at their targets) and fighters firing at each other, run with a
// fixed seed, ends with the same places, turns, hitpoints, shots and random draws whether its
// objects are the first of the process or are made where other objects, freed in a scrambled
// order, lay; and the figures are those the world gave before its objects had memory of their
// own (recorded once from that build).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "craft/craft.h"
#include "craft/shield_generator.h"
#include "tests/world/world_fixture.h"

namespace {

// What a run leaves: sums over every object of the table, the shots and the next random draw.
struct Outcome {
  std::int32_t objects = 0;
  std::int32_t shots = 0;
  double places = 0.0;
  double turns = 0.0;
  double hitpoints = 0.0;
  std::int32_t nextDraw = 0;
};

class LayoutEquivalenceTest : public WorldTest {
 protected:
  std::int32_t ParticleCount() const override { return 500; }

  // Objects of the kinds the battle makes, freed in a scrambled order: the battle's objects
  // then take their memory in an order of their own.
  void Churn() {
    std::vector<WorldObject*> made;
    for (int i = 0; i < 40; ++i) {
      auto* craft =
          new Craft("churn", i % 2 ? "config=crafts.gunship" : "config=crafts.armed", nullptr);
      craft->JoinDimension(world);
      made.push_back(craft);
    }
    std::shuffle(made.begin(), made.end(), std::mt19937(5));
    for (WorldObject* object : made) object->RemoveFromWorld(false);
    world->LateUpdate(0.02f);
  }

  Outcome RunBattle(int frames) {
    engine->renderer->CreateMaterial("testline");
    std::mt19937 random(3);
    std::uniform_real_distribution<float> place(-3000.0f, 3000.0f), speed(-100.0f, 100.0f),
        near(-4.0f, 4.0f);
    std::vector<Craft*> gunships, fighters;
    for (int i = 0; i < 24; ++i) {
      auto* craft = new Craft("gunship", "config=crafts.gunship", nullptr);
      // One draw a statement: the order of a call's arguments is the compiler's.
      const double x = place(random), y = place(random), z = place(random);
      craft->SetPosition(Position::FromDoubles(x, y, z));
      const float vx = speed(random), vy = speed(random), vz = speed(random);
      craft->SetVelocity(Vector(vx, vy, vz));
      craft->JoinDimension(world);
      gunships.push_back(craft);
    }
    for (int i = 0; i < 16; ++i) {
      auto* craft = new Craft("fighter", "config=crafts.benchfighter", nullptr);
      // In a column along the guns' axis: each fighter's shots meet the ones ahead.
      const double x = near(random), y = near(random);
      craft->SetPosition(Position::FromDoubles(x, y, 60.0 * i));
      craft->JoinDimension(world);
      craft->battleStations = true;
      fighters.push_back(craft);
    }
    for (std::size_t i = 0; i < gunships.size(); ++i) {
      gunships[i]->SetTarget(gunships[(i + 1) % gunships.size()], true);
      gunships[i]->SetBattleStations(true, 1);
    }
    std::vector<ObjectHandle> fighterHandles(fighters.size());
    for (std::size_t i = 0; i < fighters.size(); ++i) {
      fighters[i]->SetTarget(fighters[(i + 3) % fighters.size()], false);
      fighters[i]->GetHandleInto(fighterHandles[i]);
    }
    for (int frame = 0; frame < frames; ++frame) {
      world->Update(0.02f);
      world->UpdateVisuals(0.02f);
      world->CollideObjects(0.02f);
      // A fighter shot down is gone: only those that still resolve fire.
      for (ObjectHandle& handle : fighterHandles) {
        if (Craft* fighter = AsCraftObject(world->ResolveHandle(handle))) {
          fighter->FireWeaponGroup(0, Craft::kSelectAll);
        }
      }
      world->LateUpdate(0.02f);
      world->GetWorldScene()->Reset();
    }
    Outcome out;
    for (std::int32_t i = 0; i < world->GetTableCount(); ++i) {
      WorldObject* object = world->GetObjectAt(i);
      if (!object) continue;
      ++out.objects;
      const Position p = object->GetPosition();
      out.places += p.x.ToDouble() + 2.0 * p.y.ToDouble() + 3.0 * p.z.ToDouble();
      const Rotation r = object->GetDirection();
      out.turns += r.w + 2.0 * r.x + 3.0 * r.y + 4.0 * r.z;
      out.hitpoints += object->GetHitpoints();
      if (Craft* craft = AsCraftObject(object)) {
        if (craft->GetShieldGenerator())
          out.hitpoints += craft->GetShieldGenerator()->GetStrength();
      }
    }
    out.shots = world->GetActiveShotCount();
    out.nextDraw = plat::Rand();
    return out;
  }
};

// The figures of the battle after 150 frames, as the build before the objects' own memory gave.
constexpr Outcome kRecorded{138,  20, -110759.75424701124, 197.08256030074824, 116799.43475341797,
                            24906};

TEST_F(LayoutEquivalenceTest, ABattleEndsAlikeWhereverItsObjectsLie) {
  struct Case {
    const char* name;
    bool churn;
  };
  for (const Case& c : {Case{"first objects of the process", false},
                        Case{"objects where scrambled frees left room", true}}) {
    SCOPED_TRACE(c.name);
    if (c.churn) {
      TearDown();
      SetUp();
      Churn();
      // What the removals left (their parts) goes with the world.
      TearDown();
      SetUp();
    }
    const Outcome out = RunBattle(150);
    EXPECT_EQ(out.objects, kRecorded.objects);
    EXPECT_EQ(out.shots, kRecorded.shots);
    EXPECT_NEAR(out.places, kRecorded.places, 1e-6 * std::abs(kRecorded.places) + 1e-6);
    EXPECT_NEAR(out.turns, kRecorded.turns, 1e-6 * std::abs(kRecorded.turns) + 1e-6);
    EXPECT_NEAR(out.hitpoints, kRecorded.hitpoints, 1e-6 * std::abs(kRecorded.hitpoints) + 1e-6);
    EXPECT_EQ(out.nextDraw, kRecorded.nextDraw);
  }
}

}  // namespace
