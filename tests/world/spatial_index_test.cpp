// The spatial queries' broad phase: in worlds of objects placed at random (fixed seeds), the grid
// and the walk over the whole table give the same object and the same hit for every ray,
// including ties between objects at one place, rays that graze a bounding sphere or end on it,
// and after objects move, join, leave, gain or lose models or switch their collision off; the
// list of places and the walk give the same nearest place and jump point.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "objects/model_object.h"
#include "platform/render/halcyx3d.h"
#include "tests/world/world_fixture.h"
#include "world/nav_point.h"

namespace {

struct Answer {
  WorldObject* object = nullptr;
  RayHit hit;
};

struct Ray {
  Vector origin;
  Vector direction;
  float length = 0.0f;
};

std::string Describe(const Ray& r) {
  return "ray from (" + std::to_string(r.origin.x) + ", " + std::to_string(r.origin.y) + ", " +
         std::to_string(r.origin.z) + ") along (" + std::to_string(r.direction.x) + ", " +
         std::to_string(r.direction.y) + ", " + std::to_string(r.direction.z) + ") over " +
         std::to_string(r.length);
}

class SpatialIndexTest : public WorldTest {
 protected:
  // Both tests of a ray, through the grid or the walk.
  std::vector<Answer> Ask(const Ray& ray, bool indexed) {
    world->SetSpatialIndexUse(indexed);
    std::vector<Answer> answers(2);
    answers[0].hit.Clear();
    answers[0].object = world->LineOfSight(ray.origin, ray.direction, ray.length, answers[0].hit);
    answers[1].hit.Clear();
    answers[1].object = world->ApproachTest(ray.origin, ray.direction, ray.length, answers[1].hit);
    world->SetSpatialIndexUse(true);
    return answers;
  }

  // Every ray gives the same answers both ways; the number of rays that hit something.
  int ExpectSameAnswers(const std::vector<Ray>& rays) {
    int hits = 0;
    for (const Ray& ray : rays) {
      const std::vector<Answer> walked = Ask(ray, false);
      const std::vector<Answer> indexed = Ask(ray, true);
      for (std::size_t k = 0; k < walked.size(); ++k) {
        SCOPED_TRACE(std::string(k == 0 ? "LineOfSight " : "ApproachTest ") + Describe(ray));
        EXPECT_EQ(indexed[k].object, walked[k].object);
        EXPECT_EQ(indexed[k].hit.hit, walked[k].hit.hit);
        EXPECT_EQ(indexed[k].hit.distance, walked[k].hit.distance);
        EXPECT_EQ(indexed[k].hit.model, walked[k].hit.model);
        EXPECT_EQ(indexed[k].hit.face, walked[k].hit.face);
        if (walked[k].object) ++hits;
      }
    }
    return hits;
  }

  // Models to where their objects stand, as the frame's visual pass puts them.
  void Sync() { world->UpdateVisuals(0.02f); }

  std::vector<WorldObject*> objects;
};

struct WorldCase {
  const char* name;
  unsigned seed;
  int count;
  float spread;     // the cube's half width
  float maxScale;   // models scaled by 1 to this
  int sharedPlace;  // every this many objects, one stands exactly where the previous one does
  int giantEvery;   // every this many objects, one is 300 times the size (too big for cells)
};

// Rays from random places (some inside objects) in random directions, of lengths from 0 to
// across the whole world, and rays aimed at objects' centres.
std::vector<Ray> RandomRays(std::mt19937& random, float spread,
                            const std::vector<WorldObject*>& objects, Dimension& world) {
  std::uniform_real_distribution<float> place(-spread, spread), unit(-1.0f, 1.0f);
  std::uniform_real_distribution<float> share(0.0f, 1.0f);
  std::vector<Ray> rays;
  for (int i = 0; i < 300; ++i) {
    Ray r;
    r.origin = Vector(place(random), place(random), place(random));
    r.direction = Vector(unit(random), unit(random), unit(random));
    const float s = share(random);
    r.length = s < 0.1f ? 0.0f : s < 0.8f ? s * 200.0f : s * 4.0f * spread;
    rays.push_back(r);
  }
  for (std::size_t i = 0; i < objects.size(); i += 3) {
    const Vector centre = world.ToCameraSpace(objects[i]->GetPosition());
    Ray r;
    r.origin = centre + Vector(place(random), place(random), place(random)) * 0.05f;
    r.direction = centre - r.origin;
    r.length = r.direction.GetLength() * (0.5f + share(random));
    rays.push_back(r);
  }
  return rays;
}

TEST_F(SpatialIndexTest, TheGridAndTheWalkGiveTheSameAnswersInWorldsPlacedAtRandom) {
  const WorldCase cases[] = {
      {"sparse", 1, 200, 20000.0f, 1.0f, 0, 0},
      {"dense", 2, 400, 600.0f, 1.0f, 0, 0},
      {"mixed sizes", 3, 300, 3000.0f, 40.0f, 0, 0},
      {"a few giants", 6, 300, 20000.0f, 1.0f, 0, 25},
      {"shared places", 4, 240, 1500.0f, 3.0f, 4, 0},
      {"far from the origin", 5, 150, 2.0e6f, 1.0f, 5, 0},
  };
  for (const WorldCase& c : cases) {
    SCOPED_TRACE(c.name);
    world->Clear();
    std::mt19937 random(c.seed);
    std::uniform_real_distribution<float> place(-c.spread, c.spread), scale(1.0f, c.maxScale);
    std::vector<WorldObject*> placed;
    for (int i = 0; i < c.count; ++i) {
      const bool shared = c.sharedPlace > 0 && i % c.sharedPlace == 1;
      const Position at = shared
                              ? placed.back()->GetPosition()
                              : Position::FromDoubles(place(random), place(random), place(random));
      WorldObject* object = AddObject(i % 7 == 0 ? "objects.twomodels" : "objects.plain");
      object->SetPosition(at);
      const float s = c.giantEvery > 0 && i % c.giantEvery == 0 ? 300.0f : scale(random);
      object->SetScale(s, s, s);
      placed.push_back(object);
    }
    Sync();
    const int builds = world->GetSpatialIndexBuilds();
    const int hits = ExpectSameAnswers(RandomRays(random, c.spread, placed, *world));
    EXPECT_GT(hits, 20) << "the rays must hit something for the comparison to mean anything";
    EXPECT_GT(world->GetSpatialIndexBuilds(), builds) << "the grid was not used";
  }
}

TEST_F(SpatialIndexTest, RaysThatGrazeOrEndOnABoundingSphereGetTheSameAnswers) {
  std::mt19937 random(9);
  std::uniform_real_distribution<float> place(-5000.0f, 5000.0f);
  std::vector<WorldObject*> placed;
  for (int i = 0; i < 100; ++i) {
    placed.push_back(AddObject("objects.plain", place(random), place(random), place(random)));
  }
  Sync();
  std::vector<Ray> rays;
  for (WorldObject* object : placed) {
    RenderModel* model = object->GetRenderModel(0);
    ASSERT_NE(model, nullptr);
    const Vector centre = model->GetPosition();
    const float r = model->GetScaledRadius();
    // Along z at exactly the radius beside the centre, just inside and just outside it.
    for (const float side : {r, std::nextafter(r, 0.0f), std::nextafter(r, 2.0f * r)}) {
      rays.push_back({centre + Vector(side, 0.0f, -3.0f * r), Vector(0, 0, 1), 6.0f * r});
    }
    // Straight at the centre, ending exactly on the sphere, or just short of it.
    const Vector from = centre + Vector(0.0f, -10.0f * r, 0.0f);
    rays.push_back({from, Vector(0, 1, 0), 9.0f * r});
    rays.push_back({from, Vector(0, 1, 0), std::nextafter(9.0f * r, 0.0f)});
    // Starting on the surface and leaving it.
    rays.push_back({centre + Vector(0.0f, 0.0f, r), Vector(0, 0, 1), 100.0f});
  }
  EXPECT_GT(ExpectSameAnswers(rays), 100);
}

TEST_F(SpatialIndexTest, AnswersStayTheSameAsObjectsMoveJoinLeaveAndTurnCollisionOff) {
  std::mt19937 random(21);
  std::uniform_real_distribution<float> place(-2000.0f, 2000.0f);
  std::vector<WorldObject*> placed;
  for (int i = 0; i < 120; ++i) {
    placed.push_back(AddObject("objects.plain", place(random), place(random), place(random)));
  }
  Sync();
  const std::vector<Ray> rays = RandomRays(random, 2000.0f, placed, *world);
  ExpectSameAnswers(rays);

  // Moved without a visual pass: the models stay where they were drawn.
  for (std::size_t i = 0; i < placed.size(); i += 2) {
    placed[i]->SetPosition(Position::FromDoubles(place(random), place(random), place(random)));
  }
  ExpectSameAnswers(rays);
  Sync();
  ExpectSameAnswers(rays);

  // Objects that joined after the grid was built, at the places rays aim at.
  for (std::size_t i = 0; i < 30; ++i) {
    WorldObject* twin = AddObject("objects.plain");
    twin->SetPosition(placed[i * 3]->GetPosition());
    placed.push_back(twin);
  }
  Sync();
  ExpectSameAnswers(rays);

  // Objects that left (enough to compact the table) and objects out of collision.
  for (std::size_t i = 0; i < 60; ++i) placed[i]->RemoveFromWorld(false);
  world->LateUpdate(0.02f);
  for (std::size_t i = 60; i < 90; ++i) placed[i]->SetNoCollision(true, true);
  const int hits = ExpectSameAnswers(rays);
  EXPECT_GT(hits, 10);
}

// A ball whose models a test may take away again.
class ModelHolder : public Ball {
 public:
  using WorldObject::ClearModels;
};

TEST_F(SpatialIndexTest, ObjectsThatGainOrLoseModelsInTheTableGetTheSameAnswers) {
  std::mt19937 random(41);
  std::uniform_real_distribution<float> place(-2000.0f, 2000.0f);
  auto at = [&] { return Position::FromDoubles(place(random), place(random), place(random)); };
  WorldObject* source = AddObject("objects.plain", 1.0e6, 0.0, 0.0);
  // Models on the source's meshes, made ahead: only giving them to an object is left.
  auto modelsMade = [&](std::size_t n) {
    std::vector<ModelObject*> made;
    for (std::size_t i = 0; i < n; ++i) {
      made.push_back(new ModelObject());
      made.back()->AttachToParent(source->GetModel(0), true);
    }
    return made;
  };
  std::vector<ModelHolder*> holders;
  std::vector<ModelObject*> models = modelsMade(60);
  for (int i = 0; i < 120; ++i) {
    auto* holder = new ModelHolder();
    holder->SetPosition(at());
    holder->JoinDimension(world);
    if (i % 2 == 0) holder->AddModel(models[static_cast<std::size_t>(i / 2)]);
    holders.push_back(holder);
  }
  models = modelsMade(60);
  // Rays along z through every object's centre.
  auto raysThroughAll = [&] {
    std::vector<Ray> rays;
    for (ModelHolder* holder : holders) {
      const Vector centre = world->ToCameraSpace(holder->GetPosition());
      rays.push_back({centre + Vector(0.0f, 0.0f, -50.0f), Vector(0, 0, 1), 100.0f});
    }
    return rays;
  };
  // How many of those rays hit their own object through the grid.
  auto hitsOnOwn = [&](const std::vector<Ray>& rays) {
    int hits = 0;
    for (std::size_t i = 0; i < holders.size(); ++i) {
      RayHit hit;
      hit.Clear();
      if (world->LineOfSight(rays[i].origin, rays[i].direction, rays[i].length, hit) ==
          holders[i]) {
        ++hits;
      }
    }
    return hits;
  };
  Sync();
  std::vector<Ray> rays = raysThroughAll();
  EXPECT_GT(ExpectSameAnswers(rays), 40);
  const int listBuilds = world->GetModelListBuilds();

  // Models move: the grid is built again, the list of entries with models is not.
  for (ModelHolder* holder : holders) holder->SetPosition(at());
  Sync();
  const int gridBuilds = world->GetSpatialIndexBuilds();
  rays = raysThroughAll();
  ExpectSameAnswers(rays);
  EXPECT_GT(world->GetSpatialIndexBuilds(), gridBuilds);
  EXPECT_EQ(world->GetModelListBuilds(), listBuilds);

  // Objects in the table gain models, and others lose theirs, after the grid was built.
  for (std::size_t i = 1; i < holders.size(); i += 2) holders[i]->AddModel(models[i / 2]);
  for (std::size_t i = 0; i < holders.size(); i += 4) holders[i]->ClearModels();
  Sync();
  ExpectSameAnswers(rays);
  EXPECT_GT(hitsOnOwn(rays), 50) << "the objects that gained models must be hit";
  for (ModelHolder* holder : holders) holder->ClearModels();
  Sync();
  ExpectSameAnswers(rays);
  EXPECT_EQ(hitsOnOwn(rays), 0);
  EXPECT_GT(world->GetModelListBuilds(), listBuilds);
}

TEST_F(SpatialIndexTest, TheListOfPlacesAndTheWalkGiveTheSameNearestPlace) {
  std::mt19937 random(33);
  std::uniform_real_distribution<float> place(-8000.0f, 8000.0f);
  std::vector<WorldObject*> placed;
  auto at = [&] { return Position::FromDoubles(place(random), place(random), place(random)); };
  for (int i = 0; i < 200; ++i) {
    WorldObject* object = nullptr;
    if (i % 20 == 3) {
      object = new NavPoint(("np" + std::to_string(i)).c_str(), "");
    } else if (i % 25 == 7) {
      object = new JumpPoint(("jp" + std::to_string(i)).c_str(), "");
    } else {
      object = new Ball();
    }
    // Some share the place of the one before: ties go to the earlier entry.
    object->SetPosition(i % 9 == 4 ? placed.back()->GetPosition() : at());
    object->JoinDimension(world);
    placed.push_back(object);
  }
  auto expectSame = [&](const char* when) {
    SCOPED_TRACE(when);
    std::vector<Position> from;
    for (int k = 0; k < 200; ++k) from.push_back(at());
    for (WorldObject* object : placed) from.push_back(object->GetPosition());
    int found = 0;
    for (const Position& p : from) {
      world->SetPlaceListUse(false);
      WorldObject* walkedPlace = world->FindNearestObject(p, true);
      WorldObject* walkedGate = world->FindNearestJumpPoint(p);
      world->SetPlaceListUse(true);
      EXPECT_EQ(world->FindNearestObject(p, true), walkedPlace);
      EXPECT_EQ(world->FindNearestJumpPoint(p), walkedGate);
      if (walkedPlace && walkedGate) ++found;
    }
    EXPECT_GT(found, 0);
  };
  expectSame("as placed");
  // Made navigable, and a place that left, after the list was made.
  for (std::size_t i = 0; i < placed.size(); i += 11) placed[i]->SetNavigable(true);
  expectSame("more navigable");
  WorldObject* gone = placed[3];
  placed.erase(placed.begin() + 3);
  gone->RemoveFromWorld(false);
  world->LateUpdate(0.02f);
  expectSame("one place gone");
}

}  // namespace
