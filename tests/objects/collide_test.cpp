// Collisions between an object and the nearest object its update found.
#include <gtest/gtest.h>

#include "tests/world/world_fixture.h"

namespace {

class CollideTest : public WorldTest {
 protected:
  // One frame as the frame timing runs it.
  void Frame(float dt) {
    world->Update(dt);
    world->UpdateVisuals(dt);
    world->CollideObjects(dt);
    world->LateUpdate(dt);
  }
};

TEST_F(CollideTest, TouchingObjectsPartWithVelocitiesReflectedByMass) {
  struct Case {
    const char* left;
    const char* right;
  };
  // Spheres against spheres, spheres against a model, a model against a model.
  for (const Case& c : {Case{"objects.box", "objects.box"}, Case{"objects.box", "objects.plain"},
                        Case{"objects.plain", "objects.plain"}}) {
    SCOPED_TRACE(std::string(c.left) + " against " + c.right);
    WorldObject* a = AddObject(c.left, 0, 0, 0);
    WorldObject* b = AddObject(c.right, 0, 0, 30);
    a->SetMass(10.0f);
    b->SetMass(10.0f);
    a->SetVelocity(Vector(0, 0, 100));
    b->SetVelocity(Vector(0, 0, -100));
    bool collided = false;
    for (int i = 0; i < 20 && !collided; ++i) {
      Frame(0.02f);
      collided = a->HasCollided() && b->HasCollided();
    }
    ASSERT_TRUE(collided);
    // Equal masses head on: the velocities are exchanged.
    EXPECT_NEAR(a->GetVelocityRef().z, -100.0f, 1.0f);
    EXPECT_NEAR(b->GetVelocityRef().z, 100.0f, 1.0f);
    const double gap = b->GetPosition().z.ToDouble() - a->GetPosition().z.ToDouble();
    EXPECT_GT(gap, 0.0);
    world->Clear();
  }
}

TEST_F(CollideTest, AHeavyObjectKeepsMostOfItsVelocity) {
  WorldObject* heavy = AddObject("objects.box", 0, 0, 0);
  WorldObject* light = AddObject("objects.box", 0, 0, 30);
  heavy->SetMass(90.0f);
  light->SetMass(10.0f);
  heavy->SetVelocity(Vector(0, 0, 50));
  for (int i = 0; i < 20 && !heavy->HasCollided(); ++i) Frame(0.02f);
  ASSERT_TRUE(heavy->HasCollided());
  EXPECT_NEAR(heavy->GetVelocityRef().z, 40.0f, 0.5f);
  EXPECT_NEAR(light->GetVelocityRef().z, 90.0f, 0.5f);
}

TEST_F(CollideTest, AFastPairDoesNotPassThroughEachOther) {
  // 5000 units a second: 100 units in one step, far more than the boxes' size.
  for (const char* config : {"objects.box", "objects.plain"}) {
    SCOPED_TRACE(config);
    WorldObject* bullet = AddObject(config, 0, 0, 0);
    WorldObject* wall = AddObject(config, 0, 0, 60);
    // The crash's damage is tested with the damage; here both survive it.
    bullet->SetDestructible(false);
    wall->SetDestructible(false);
    bullet->SetVelocity(Vector(0, 0, 5000));
    for (int i = 0; i < 5; ++i) Frame(0.02f);
    // Equal masses: the bullet stops and the wall flies on.
    EXPECT_NEAR(bullet->GetVelocityRef().z, 0.0f, 1.0f);
    EXPECT_NEAR(wall->GetVelocityRef().z, 5000.0f, 1.0f);
    EXPECT_LT(bullet->GetPosition().z.ToDouble(), wall->GetPosition().z.ToDouble());
    world->Clear();
  }
}

TEST_F(CollideTest, ObjectsWithCollisionOffDoNotCollide) {
  WorldObject* a = AddObject("objects.box", 0, 0, 0);
  WorldObject* b = AddObject("objects.box", 0, 0, 30);
  b->SetNoCollision(true, true);
  a->SetVelocity(Vector(0, 0, 100));
  for (int i = 0; i < 20; ++i) Frame(0.02f);
  EXPECT_FALSE(a->HasCollided());
  EXPECT_GT(a->GetPosition().z.ToDouble(), 30.0);
}

}  // namespace
