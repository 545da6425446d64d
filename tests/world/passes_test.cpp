// The per-frame passes and pools: drawing submission, animator chains, the shot pool, the ray
// and path tests, script threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "craft/shot.h"
#include "objects/model_object.h"
#include "platform/render/halcyx3d.h"
#include "script/script_thread.h"
#include "tests/world/world_fixture.h"
#include "world/animator.h"

namespace {

// Calls the world's per-frame passes by hand and checks what they leave behind in the renderer,
// the objects and the pools. Drawing tests set the camera offset, run the passes in frame order
// and read the newest frame through DrawnAt. The animator and camera tests rely on LateUpdate,
// where finished chains and removed objects are dealt with. The ray and path tests first bring
// models or neighbour gaps up to date, because the queries read those.
class PassesTest : public WorldTest {};

// The scene positions of the newest frame's nodes of that mesh name.
std::vector<Vector> DrawnAt(IHalcyx3D* renderer, const char* mesh) {
  std::vector<Vector> at;
  const plat::render::Frame* frame = plat::render::LastFrame(renderer);
  if (!frame) return at;
  for (const auto& pass : frame->passes) {
    for (const auto& node : pass.nodes) {
      // Applying the transform to the zero vector leaves only its translation, which is where the
      // mesh's own origin lands in the scene.
      if (node.name == mesh) at.push_back(node.transform.Apply(Vector()));
    }
  }
  return at;
}

TEST_F(PassesTest, ModelsAreDrawnAtTheirPlaceMinusTheCameraPlusTheirCentre) {
  WorldObject* near = AddObject("objects.box", 100000.0, 20, 300);
  WorldObject* far = AddObject("objects.box", 100000.0, -50, 2000);
  near->GetModel(0)->SetCenter(Vector(0, 5, 0));
  // The camera shares the objects' x of 100000, so the drawn x comes out as 0 while y and z stay
  // as placed.
  world->SetCameraOffset(Position::FromDoubles(100000.0, 0, 0));
  world->Update(0.02f);
  world->UpdateVisuals(0.02f);
  world->CollideObjects(0.02f);
  world->LateUpdate(0.02f);
  RenderScene* scene = world->GetWorldScene();
  scene->BeginFrame();
  world->ParticlePass(0.02f);
  scene->Render();
  scene->EndFrame();
  const auto at = DrawnAt(engine->renderer, "body");
  ASSERT_EQ(at.size(), 2u);
  // The object's y of 20 plus its model's centre offset of 5 gives 25; the other model has no
  // offset and stays at -50.
  EXPECT_NEAR(at[0].y, 25.0f, 0.001f);
  EXPECT_NEAR(at[0].z, 300.0f, 0.001f);
  EXPECT_NEAR(at[1].y, -50.0f, 0.001f);
  EXPECT_NEAR(at[1].z, 2000.0f, 0.001f);
  EXPECT_NEAR(at[1].x, 0.0f, 0.001f);
  EXPECT_NE(far, nullptr);
}

// An object of a class of its own that counts its model syncs.
class CountingSyncs : public WorldObject {
 public:
  void CallSyncModels(float frameSeconds) override {
    ++syncs;
    // The base sync must still run, since the test also checks the view position it sets.
    WorldObject::CallSyncModels(frameSeconds);
  }
  int syncs = 0;
};

// The particle pass syncs a plain object's models as the base does without asking the object for
// its sync; any other object is synced by its own.
TEST_F(PassesTest, TheParticlePassSyncsPlainObjectsAsTheBaseAndOthersThroughTheirOwnSync) {
  WorldObject* box = AddObject("objects.box", 100000.0, 20, 300);
  auto* counting = new CountingSyncs;
  counting->SetPosition(Position::FromDoubles(100000.0, -40, 700));
  counting->JoinDimension(world);
  ASSERT_TRUE(box->IsPlain());
  ASSERT_FALSE(counting->IsPlain());
  world->SetCameraOffset(Position::FromDoubles(100000.0, 0, 0));
  // UpdateVisuals is not called here, so the view positions checked below come from this pass
  // alone.
  world->ParticlePass(0.02f);
  EXPECT_EQ(counting->syncs, 1);
  for (WorldObject* object : {box, static_cast<WorldObject*>(counting)}) {
    const Vector expected = world->ToCameraSpace(object->GetPosition());
    EXPECT_NEAR(object->GetViewPosition().y, expected.y, 0.001f);
    EXPECT_NEAR(object->GetViewPosition().z, expected.z, 0.001f);
  }
  EXPECT_NEAR(box->GetViewPosition().z, 300.0f, 0.001f);
  EXPECT_NEAR(box->GetViewDistance(), std::sqrt(20.0f * 20.0f + 300.0f * 300.0f), 0.01f);
}

// An animator that reports finished when told; counts its updates.
class Step : public Animator {
 public:
  // A duration of 0 is over at the first update, while 100 s far outlasts the 0.02 s steps of the
  // test.
  explicit Step(bool done, int* deletions) : deletions_(deletions) {
    duration = done ? 0.0f : 100.0f;
  }
  // The count lives in the test, not in the step, so it can still be read once the step is gone.
  ~Step() override { ++*deletions_; }
  void Update(float dt, Dimension& d) override {
    ++updates;
    Animator::Update(dt, d);
  }
  int updates = 0;

 private:
  int* deletions_;
};

TEST_F(PassesTest, AnAnimatorChainRunsUntilAllOfItIsFinished) {
  int deletions = 0;
  auto* first = new Step(false, &deletions);
  auto* second = new Step(true, &deletions);
  first->next = second;
  auto* later = new Step(true, &deletions);
  later->finishVariable = "done";
  later->finishValue = 7;
  world->QueueAnimator(first);
  world->QueueAnimator(later);
  world->LateUpdate(0.02f);
  // The second step has finished, but it is kept because the first in its chain has not. The later
  // chain waits without a single update.
  EXPECT_EQ(deletions, 0);
  EXPECT_EQ(second->updates, 1);
  EXPECT_EQ(later->updates, 0);
  // Ending the first step completes the chain, so the next LateUpdate deletes both of its steps
  // and leaves one animator queued.
  first->duration = 0.0f;
  world->LateUpdate(0.02f);
  EXPECT_EQ(deletions, 2);
  EXPECT_EQ(world->GetAnimatorCount(), 1);
  world->LateUpdate(0.02f);
  EXPECT_EQ(deletions, 3);
  // The last animator writes its finish value to the named variable when it ends, and the world
  // keeps it after the animator is deleted.
  EXPECT_EQ(world->GetNumber("done"), 7.0);
}

TEST_F(PassesTest, DeletingTheFollowedObjectResetsTheCameraFirst) {
  Ball* target = AddBall(42, 0, 0);
  world->SetCameraTarget(target, 0, 0);
  target->RemoveFromWorld(false);
  world->LateUpdate(0.02f);
  EXPECT_EQ(world->GetCameraTarget(), nullptr);
  // The camera stays at the target's last place, x = 42, rather than jumping away when it lets go.
  EXPECT_DOUBLE_EQ(world->GetCameraPosition().x.ToDouble(), 42.0);
}

TEST_F(PassesTest, TheShotPoolGrowsByDoublingAndReusesReleasedShots) {
  std::vector<Shot*> shots;
  for (int i = 0; i < 10; ++i) shots.push_back(world->AllocateShot());
  EXPECT_EQ(world->GetShotCapacity(), 10);
  // Ten shots fill the starting capacity, so the eleventh doubles it to 20. Shots handed out
  // earlier keep their addresses, as the reuse checks below depend on.
  shots.push_back(world->AllocateShot());
  EXPECT_EQ(world->GetShotCapacity(), 20);
  EXPECT_EQ(world->GetActiveShotCount(), 11);
  world->ReleaseShot(shots[3]);
  // Releasing a shot twice must count once: 11 active shots become 10, not 9.
  world->ReleaseShot(shots[3]);
  EXPECT_EQ(world->GetActiveShotCount(), 10);
  EXPECT_EQ(world->AllocateShot(), shots[3]);
  // The first free entry goes first, whatever the order of release; then the unused entries.
  for (const int i : {9, 1, 5}) world->ReleaseShot(shots[static_cast<std::size_t>(i)]);
  for (const int i : {1, 5, 9})
    EXPECT_EQ(world->AllocateShot(), shots[static_cast<std::size_t>(i)]);
  Shot* next = world->AllocateShot();
  // With the released entries all taken again, the twelfth active shot has to be one that was not
  // handed out before.
  EXPECT_EQ(std::find(shots.begin(), shots.end(), next), shots.end());
  EXPECT_EQ(world->GetActiveShotCount(), 12);
}

TEST_F(PassesTest, LineOfSightFindsTheFirstObjectInTableOrderThatItsModelsHit) {
  WorldObject* behind = AddObject("objects.plain", 0, 0, 400);
  WorldObject* front = AddObject("objects.plain", 0, 0, 200);
  AddObject("objects.plain", 0, 300, 200);  // off the ray
  // The rays test the models, so these have to be moved to their objects first.
  world->UpdateVisuals(0.02f);
  RayHit hit;
  hit.Clear();
  // The object at 400 wins over the nearer one at 200 because it was added first; the query does
  // not look for the closest hit.
  EXPECT_EQ(world->LineOfSight(Vector(), Vector(0, 0, 1), 1000.0f, hit), behind);
  hit.Clear();
  // A ray of 250 ends before the object at 400, which leaves the one at 200.
  EXPECT_EQ(world->LineOfSight(Vector(), Vector(0, 0, 1), 250.0f, hit), front);
  hit.Clear();
  EXPECT_EQ(world->LineOfSight(Vector(), Vector(0, 0, -1), 1000.0f, hit), nullptr);
  hit.Clear();
  EXPECT_EQ(world->ApproachTest(Vector(0, 12, 0), Vector(0, 0, 1), 1000.0f, hit), behind);
}

TEST_F(PassesTest, CollectObjectsOnPathKeepsWhatThePathTouches) {
  Ball* shooter = AddBall(0, 0, 0);
  std::vector<WorldObject*> targets = {AddObject("objects.plain", 0, 0, 30),
                                       AddObject("objects.plain", 5, 0, 35),
                                       AddObject("objects.plain", 0, 0, 300)};
  // Moving objects measure the gap to their nearest neighbour, which the test reads.
  for (WorldObject* t : targets) {
    t->SetVelocity(Vector(0, 10, 0));
    // A step of zero seconds refreshes the gap without moving the target along its velocity.
    t->Update(0.0f);
  }
  // Without a shooter the query gives an empty list, although targets lie on the path.
  EXPECT_TRUE(
      world->CollectObjectsOnPath(Position(), Vector(0, 0, 1), 50.0f, 20.0f, nullptr).empty());
  const auto found =
      world->CollectObjectsOnPath(Position(), Vector(0, 0, 1), 50.0f, 20.0f, shooter);
  // The targets at depths 30 and 35 are kept, the second despite standing 5 to the side. The one
  // at 300 is beyond the reach of the path.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].id, targets[0]->GetId());
  EXPECT_EQ(found[1].id, targets[1]->GetId());
}

}  // namespace
