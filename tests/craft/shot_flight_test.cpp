// A bolt in plain flight (aging, in still flight, neither idling, homing, speeding up nor with a
// flare, its trail not due) is not read by its world's update pass: the pool counts its life
// down, and its move waits for its hit test, seen from the camera where it was at the update. A
// battle of bolts of every kind ends as it did when every update read every shot: the same
// lines drawn in the same order, the same shots, hits, particles and random draws (figures
// recorded once from that build).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "craft/shot.h"
#include "craft/shot_type.h"
#include "craft/weapon.h"
#include "objects/position_units.h"
#include "platform/render/halcyx3d.h"
#include "tests/craft/craft_fixture.h"

namespace {

// What a run leaves, each sum weighted by the place of its item in its list, so that items out
// of order change it.
struct Outcome {
  std::int32_t lines = 0;
  double ends = 0.0;   // the lines' starts and extents
  double looks = 0.0;  // their widths and colours
  std::int32_t shots = 0;
  double places = 0.0;  // the shots in use after each frame whose hit tests ran
  double views = 0.0;   // their view distances
  double lives = 0.0;   // their life left
  double hitpoints = 0.0;
  std::int32_t particles = 0;
  double particlePlaces = 0.0;
  std::int32_t nextDraw = 0;
};

double Weighted(const Vector& v) { return v.x + 2.0 * v.y + 3.0 * v.z; }
double Weighted(const Position& p) {
  return p.x.ToDouble() + 2.0 * p.y.ToDouble() + 3.0 * p.z.ToDouble();
}

class ShotFlightTest : public CraftTest {
 protected:
  void SetUp() override {
    CraftTest::SetUp();
    engine->renderer->CreateMaterial("testline");
    eye = AddCraft();
    world->SetCameraTarget(eye, 0, 0);
  }

  Weapon* Mount(const char* type) {
    auto* weapon =
        new Weapon((std::string("gun|shottype=") + type).c_str(), eye, 0, 0, 0, 0, 0, 1, 0);
    weapon->JoinDimension(world);
    return weapon;
  }

  Shot* Fire(Weapon* gun, const Vector& course, WorldObject* target = nullptr) {
    return gun->GetShotType()->Spawn(gun, Position(), Vector(), course, target, 0.1f);
  }

  Outcome RunBattle() {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<Craft*> targets;
    for (int i = 0; i < 12; ++i) {
      // One draw a statement: the order of a call's arguments is the compiler's.
      const double x = 300.0 * unit(random), y = 300.0 * unit(random), z = 300.0 * unit(random);
      targets.push_back(AddCraft("crafts.armed", x, y, z));
    }
    // Plain bolts (a trail never due), a trail due now and then and one always due, a flare
    // and a homing shot.
    const char* types[] = {"testbolt",  "testsparse", "testbolt", "testflare",
                           "testhomer", "testbolt",   "testdense"};
    std::vector<Weapon*> guns;
    for (const char* type : types) guns.push_back(Mount(type));
    std::vector<Shot*> seen;
    Outcome out;
    const float dt = 0.05f;
    for (int frame = 0; frame < 120; ++frame) {
      world->Update(dt);
      world->UpdateVisuals(dt);
      world->CollideObjects(dt);
      for (int k = 0; k < 3; ++k) {
        const std::size_t t = static_cast<std::size_t>(frame * 3 + k) % guns.size();
        const float x = unit(random), y = unit(random), z = unit(random);
        const float speed = 500.0f + 400.0f * unit(random);
        Craft* target = targets[static_cast<std::size_t>(frame + k) % targets.size()];
        Shot* shot = Fire(guns[t], Vector(x, y, z).GetNormalized() * speed, target);
        if (shot && std::find(seen.begin(), seen.end(), shot) == seen.end()) seen.push_back(shot);
      }
      // The camera moves between the passes, as in late updates; later it leaves the trails'
      // range of most shots.
      eye->SetPosition(Position::FromDoubles(0, 20.0 * frame, frame < 60 ? 0.0 : 3000.0));
      // Now and then the pool takes a shot back between the passes, or the hit tests do not run.
      if (frame % 13 == 6 && !seen.empty()) {
        Shot* shot = seen[static_cast<std::size_t>(frame) % seen.size()];
        if (shot->inUse) world->ReleaseShot(shot);
      }
      if (frame % 17 == 9) continue;
      world->LateUpdate(dt);
      const std::vector<plat::render::PassLine> lines = DrawnLines();
      for (std::size_t k = 0; k < lines.size(); ++k) {
        const plat::render::PassLine& line = lines[k];
        const double w = static_cast<double>(k + 1);
        out.ends += w * (Weighted(line.start) + 4.0 * Weighted(line.extent));
        out.looks +=
            w * (line.width + 2.0 * line.color.r + 3.0 * line.color.g + 4.0 * line.color.b);
      }
      out.lines += static_cast<std::int32_t>(lines.size());
      for (std::size_t i = 0; i < seen.size(); ++i) {
        const Shot* shot = seen[i];
        if (!shot->inUse) continue;
        const double w = static_cast<double>(i + 1);
        ++out.shots;
        out.places += w * Weighted(shot->GetPosition());
        out.views += w * shot->GetViewDistance();
        out.lives += w * shot->lifeLeft;
      }
    }
    for (Craft* target : targets) out.hitpoints += target->GetHitpoints();
    for (std::int32_t i = 0; i < world->GetParticleCount(); ++i) {
      if (!world->GetParticleRecord(i).live) continue;
      ++out.particles;
      out.particlePlaces += (i + 1.0) * Weighted(world->GetSimParticle(i).position);
    }
    out.nextDraw = plat::Rand();
    return out;
  }

  Craft* eye = nullptr;
};

void ExpectClose(double value, double recorded, const char* what) {
  EXPECT_NEAR(value, recorded, 1e-9 * std::abs(recorded) + 1e-9) << what;
}

TEST_F(ShotFlightTest, ABattlesShotsFlyAsWhenEveryUpdateReadThem) {
  const Outcome out = RunBattle();
  // Recorded from the build whose update pass read every shot.
  const Outcome recorded{6221,
                         -412239290.53697628,
                         911636.52739793062,
                         12458,
                         5102490277.8821535,
                         1065495434.84236,
                         2300228.453598883,
                         4680,
                         1000,
                         6359711290.4692736,
                         3897};
  EXPECT_EQ(out.lines, recorded.lines);
  ExpectClose(out.ends, recorded.ends, "line ends");
  ExpectClose(out.looks, recorded.looks, "line looks");
  EXPECT_EQ(out.shots, recorded.shots);
  ExpectClose(out.places, recorded.places, "shot places");
  ExpectClose(out.views, recorded.views, "shot view distances");
  ExpectClose(out.lives, recorded.lives, "shot lives");
  ExpectClose(out.hitpoints, recorded.hitpoints, "hitpoints");
  EXPECT_EQ(out.particles, recorded.particles);
  ExpectClose(out.particlePlaces, recorded.particlePlaces, "particle places");
  EXPECT_EQ(out.nextDraw, recorded.nextDraw);
}

TEST_F(ShotFlightTest, APlainBoltMovesAtItsHitTestSeenFromTheCameraOfItsUpdate) {
  Weapon* gun = Mount("testbolt");
  Shot* shot = Fire(gun, Vector(0, 0, 800));
  ASSERT_NE(shot, nullptr);
  const float dt = 0.05f;
  // The first frames: its first hit test, then an update that reads it and finds it flying
  // still.
  for (int frame = 0; frame < 2; ++frame) {
    world->Update(dt);
    world->LateUpdate(dt);
  }
  const Position before = shot->GetPosition();
  const float life = shot->lifeLeft;
  world->Update(dt);
  const Position camera = world->GetCameraPosition();
  EXPECT_DOUBLE_EQ(shot->GetPosition().z.ToDouble(), before.z.ToDouble()) << "moved by the update";
  eye->SetPosition(Position::FromDoubles(0, 500, 0));
  world->LateUpdate(dt);
  const Position moved = Position::AddVector(before, shot->course, dt);
  EXPECT_DOUBLE_EQ(shot->GetPosition().z.ToDouble(), moved.z.ToDouble());
  EXPECT_FLOAT_EQ(shot->GetViewDistance(), WorldUnitsBetween(moved, camera).GetLength());
  EXPECT_FLOAT_EQ(shot->lifeLeft, life - dt);
}

TEST_F(ShotFlightTest, APlainBoltWhoseLifeRunsOutIsTakenBackByTheUpdatePass) {
  Weapon* gun = Mount("testbolt");
  Shot* shot = Fire(gun, Vector(0, 0, 800));
  ASSERT_NE(shot, nullptr);
  // Two seconds of life at 0.5 s a frame, counted from the first update after the first hit
  // test: the sixth update ends it.
  int frames = 0;
  while (shot->inUse && frames < 10) {
    world->Update(0.5f);
    if (!shot->inUse) break;
    world->LateUpdate(0.5f);
    ++frames;
  }
  EXPECT_EQ(frames, 5);
  EXPECT_FALSE(shot->inUse);
  EXPECT_EQ(world->GetActiveShotCount(), 0);
  // Its entry is the one the next launch before the hit tests takes.
  EXPECT_EQ(Fire(gun, Vector(0, 0, 800)), shot);
}

}  // namespace
