// The animators: camera moves and tracks, material fades, their finish step.
#include <gtest/gtest.h>

#include <memory>

#include "objects/model_object.h"
#include "platform/render/halcyx3d.h"
#include "tests/world/world_fixture.h"
#include "world/animators.h"

namespace {

using AnimatorsTest = WorldTest;

// The duration of 0.0001 is shorter than the 0.02 frame, so a single LateUpdate both starts and
// ends the move. Ending it does not put the camera on the target at x = 100: the offset set
// beforehand must come out unchanged.
TEST_F(AnimatorsTest, AMoveOfTheDefaultDurationFinishesAtItsStartAndWritesItsVariable) {
  world->SetCameraOffset(Position::FromDoubles(1, 2, 3));
  auto* move = new CameraMoveAnimator(Position::FromDoubles(100, 0, 0), nullptr, 0.0001f);
  move->finishVariable = "moved";
  move->finishValue = 7;
  world->QueueAnimator(move);
  world->LateUpdate(0.02f);
  EXPECT_EQ(world->GetAnimatorCount(), 0);
  EXPECT_EQ(world->GetCameraOffset(), Position::FromDoubles(1, 2, 3));
  EXPECT_EQ(world->GetNumber("moved"), 7.0);
}

TEST_F(AnimatorsTest, AChainOfTwoMovesRunsTogetherAndReportsEachOnce) {
  std::vector<std::int32_t> calls;
  auto* first = new CameraMoveAnimator(Position::FromDoubles(100, 0, 0), nullptr, 0.05f);
  auto* second = new CameraMoveAnimator(Position::FromDoubles(100, 0, 0), nullptr, 0.1f);
  first->finishValue = 1;
  second->finishValue = 2;
  // Both callbacks append to the same local list, which therefore has to outlive the last
  // LateUpdate of the chain.
  first->callback = second->callback = [&](std::int32_t v) { calls.push_back(v); };
  first->next = second;
  world->QueueAnimator(first);
  // Only the head was queued; the second move is reached through next. The longer move needs about
  // 0.1 of time, and ten frames give 0.2, so the cap ends the loop even if the chain never
  // finishes.
  for (int i = 0; i < 10 && world->GetAnimatorCount() > 0; ++i) world->LateUpdate(0.02f);
  EXPECT_EQ(world->GetAnimatorCount(), 0);
  EXPECT_EQ(calls, (std::vector<std::int32_t>{1, 2}));
  // Halfway and more: the camera went toward the target.
  EXPECT_GT(world->GetCameraOffset().x.ToDouble(), 50.0);
}

TEST_F(AnimatorsTest, AnimatorsWithoutTimeOrObjectFinishAtOnce) {
  struct Case {
    const char* what;
    Animator* animator;
  };
  Ball gone;
  for (const Case& c :
       {Case{"move of no time", new CameraMoveAnimator(Position(), nullptr, 0.0f)},
        Case{"move of negative time", new CameraMoveAnimator(Position(), nullptr, -1.0f)},
        Case{"track without object", new CameraTrackAnimator(nullptr, 0, 0, 1, 5)},
        Case{"fade without object", new MaterialFadeAnimator(nullptr)}}) {
    SCOPED_TRACE(c.what);
    c.animator->finishVariable = "done";
    // The variable is set back to 0 for each case, so a 1 left by the case before cannot pass for
    // this one's finish.
    world->SetNumberOrAdd("done", 0);
    world->QueueAnimator(c.animator);
    world->LateUpdate(0.02f);
    EXPECT_EQ(world->GetAnimatorCount(), 0);
    // No finishValue was set, so the 1 is what an animator writes by default.
    EXPECT_EQ(world->GetNumber("done"), 1.0);
  }
  // A track whose object has left the world keeps its look and finishes.
  Ball* target = AddBall(0, 0, 100);
  // The duration of 5 far outlasts the three frames run here, so the track can end only because
  // its object leaves.
  auto* track = new CameraTrackAnimator(target, 0, 0, 0, 5.0f);
  world->QueueAnimator(track);
  world->LateUpdate(0.02f);
  const Vector look = world->GetViewDirection();
  EXPECT_NEAR(look.z, 1.0f, 1e-4f);
  // With true the ball is also queued for deletion, which a LateUpdate carries out; target must
  // not be used after this.
  target->RemoveFromWorld(true);
  world->LateUpdate(0.02f);
  world->LateUpdate(0.02f);
  EXPECT_EQ(world->GetAnimatorCount(), 0);
  EXPECT_NEAR(world->GetViewDirection().z, look.z, 1e-6f);
}

TEST_F(AnimatorsTest, ATrackLooksAtThePointFixedToItsObject) {
  Ball* target = AddBall(100, 0, 0);
  // The point is the object's place plus (0, 100, 0), so (100, 100, 0). Seen from the origin that
  // is the direction (1, 1, 0), which has 0.7071 in x and y at unit length.
  world->QueueAnimator(new CameraTrackAnimator(target, 0, 100, 0, 1.0f));
  world->LateUpdate(0.02f);
  const Vector look = world->GetViewDirection();
  EXPECT_NEAR(look.x, 0.7071f, 1e-3f);
  EXPECT_NEAR(look.y, 0.7071f, 1e-3f);
}

TEST_F(AnimatorsTest, AFadeFeedsTheLifetimeToItsObjectsOwnMaterialsClamped) {
  WorldObject* box = AddObject("objects.box");
  // The fade takes its duration from this countdown, as the check for 1.0 further down shows.
  box->SetCountdown(1.0f);
  RenderMaterial* skin = engine->renderer->CreateMaterial("boxskin");
  // One material on all meshes means the fade has just one to copy, hence the single entry
  // expected in its list.
  for (const auto& mesh : box->GetRenderModel(0)->Meshes()) mesh->SetMaterial(skin);
  // A second object of the prototype shows the first one's material.
  WorldObject* other = AddObject("objects.box");
  ASSERT_EQ(other->GetRenderModel(0)->Meshes().front()->GetMaterial(), skin);
  auto* fade = new MaterialFadeAnimator(box);
  ASSERT_EQ(fade->GetMaterials().size(), 1u);
  RenderMaterial* material = fade->GetMaterials()[0];
  // The fading object shows a copy of its own; the other one still shows the first.
  EXPECT_NE(material, skin);
  EXPECT_STREQ(material->GetName(), "boxskin");
  EXPECT_EQ(box->GetRenderModel(0)->Meshes().front()->GetMaterial(), material);
  EXPECT_EQ(other->GetRenderModel(0)->Meshes().front()->GetMaterial(), skin);
  EXPECT_FLOAT_EQ(fade->duration, 1.0f);
  // This fade is never queued: the test steps it by hand and has to delete it itself.
  std::unique_ptr<MaterialFadeAnimator> owned(fade);
  fade->Update(0.5f, *world);
  fade->Update(0.5f, *world);
  // Two steps of 0.5 over a duration of 1.0 give 0.5, not 1.0: the value shown lags one step
  // behind the time passed in.
  EXPECT_FLOAT_EQ(material->GetTransparency(), 0.5f);
  // A fade that runs on in its chain stays at 1.0, never beyond.
  for (int i = 0; i < 3; ++i) fade->Update(0.5f, *world);
  EXPECT_FLOAT_EQ(material->GetTransparency(), 1.0f);
  EXPECT_FLOAT_EQ(skin->GetTransparency(), 0.0f);
}

}  // namespace
