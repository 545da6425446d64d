// The base of the world simulation: lifetime and the randomly timed update.
#include <gtest/gtest.h>

#include "tests/ai/world_sim_fixture.h"

namespace {

// A simulation object that counts its updates and the time they carried.
class CountingSimObject : public WorldSimObject {
 public:
  void Update(float dt) override {
    WorldSimObject::Update(dt);
    ++updates;
    lastDt = dt;
  }
  int updates = 0;
  float lastDt = 0.0f;
};

using WorldSimObjectTest = WorldSimTest;

TEST_F(WorldSimObjectTest, OnlyAPositiveDurationEndsAnObjectAndAnEndedOneStopsAgeing) {
  MakeManager();
  struct Case {
    float duration;
    bool expires;
  } cases[] = {{-1.0f, false}, {0.0f, false}, {5.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.duration);
    auto* object = new CountingSimObject();
    object->duration = c.duration;
    for (int i = 0; i < 10; ++i) object->Update(1.0f);
    EXPECT_EQ(!object->IsRunning(), c.expires);
    if (c.expires) {
      const float elapsed = object->elapsed;
      object->Update(1.0f);
      EXPECT_EQ(object->elapsed, elapsed);
      EXPECT_EQ(manager->GetRetireCount(), 1);
      manager->Update(0.0f);  // deletes it
      EXPECT_EQ(manager->GetRetireCount(), 0);
    } else {
      delete object;
    }
  }
}

TEST_F(WorldSimObjectTest, TickWaitsTwoToSevenSecondsAndHandsOnTheWholeTime) {
  CountingSimObject object;
  engine->gameTime = object.lastUpdate + 1.9f;
  for (int i = 0; i < 50; ++i) object.Tick();
  EXPECT_EQ(object.updates, 0);
  engine->gameTime = object.lastUpdate + 7.5f;
  object.Tick();
  EXPECT_EQ(object.updates, 1);
  EXPECT_FLOAT_EQ(object.lastDt, 7.5f);
  object.Tick();  // no time has passed since
  EXPECT_EQ(object.updates, 1);
}

}  // namespace
