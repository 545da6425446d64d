// camera_moveto and camera_track: the animators they make, chained or queued on the script's
// world, and their (0, 0) forms.
#include <functional>

#include "tests/mission/world_script_call_fixture.h"
#include "world/animators.h"

namespace {

constexpr std::int32_t kMoveTo = 50;
constexpr std::int32_t kTrack = 51;

class ScriptLibraryCamera : public WorldScriptCallTest {
 protected:
  Animator* Queued(double id) {
    zObject* object = world->FindObjectById(static_cast<std::int32_t>(id), true);
    return object && object->GetTypeCode() == kTypeAnimator ? static_cast<Animator*>(object)
                                                            : nullptr;
  }
};

// Each row: a call, its result, and the animators queued and cockpit requests made after it.
TEST_F(ScriptLibraryCamera, CallsAnswerByContextAndForm) {
  struct Case {
    const char* what;
    std::function<CallResult()> call;
    bool madeAnimator;
    std::int32_t queued;
    std::vector<std::int32_t> actions;
  };
  Ball* ball = AddBall(100, 0, 0);
  MakeManager();
  const double id = ball->GetId();
  const Case cases[] = {
      {"move: the globals are no world",
       [&] {
         return Call(kMoveTo, {Num(0), Num(id), Num(1), Num(0)}, manager, manager);
       },
       false,
       0,
       {}},
      {"move: no globals",
       [&] {
         return Call(kMoveTo, {Num(0), Num(id)}, ball, nullptr);
       },
       false,
       0,
       {}},
      {"move (0, 0): the cockpit takes the camera back",
       [&] {
         return WorldCall(kMoveTo, {Num(0), Num(0), Num(3)});
       },
       false,
       0,
       {-4}},
      {"move to the object",
       [&] {
         return WorldCall(kMoveTo, {Num(0), Num(id), Num(3), Num(0)});
       },
       true,
       1,
       {}},
      {"move to a fixed place",
       [&] {
         return WorldCall(kMoveTo, {Num(0), Num(-5), Num(3)});
       },
       true,
       1,
       {}},
      {"track: the globals are no world",
       [&] {
         return Call(kTrack, {Num(0), Num(id), Num(1)}, manager, manager);
       },
       false,
       0,
       {}},
      {"track the object",
       [&] {
         return WorldCall(kTrack, {Num(0), Num(id), Num(3), Num(1)});
       },
       true,
       1,
       {}},
      {"track nothing",
       [&] {
         return WorldCall(kTrack, {Num(0.5), Num(999999), Num(3)});
       },
       true,
       1,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world->ClearAnimators();
    actions.clear();
    const CallResult result = c.call();
    EXPECT_EQ(world->GetAnimatorCount(), c.queued);
    EXPECT_EQ(actions, c.actions);
    if (c.madeAnimator) {
      EXPECT_TRUE(result.defined);
      EXPECT_EQ(result.type, 1);
      EXPECT_NE(Queued(result.number), nullptr);
    } else {
      EXPECT_EQ(result, kNothing);
    }
  }
  world->ClearAnimators();
}

TEST_F(ScriptLibraryCamera, TrackZeroZeroDropsEveryQueuedAnimatorAndAnswersNothing) {
  Ball* ball = AddBall(100, 0, 0);
  WorldCall(kTrack, {Num(0), Num(ball->GetId()), Num(3)});
  WorldCall(kMoveTo, {Num(0), Num(ball->GetId()), Num(3)});
  ASSERT_EQ(world->GetAnimatorCount(), 2);
  EXPECT_EQ(WorldCall(kTrack, {Num(0), Num(0)}), kNothing);
  EXPECT_EQ(world->GetAnimatorCount(), 0);
  EXPECT_TRUE(actions.empty());
}

// An animator's id as a1 chains the new one behind it (behind the end of its chain); an id
// that names no queued animator queues the new one on its own.
TEST_F(ScriptLibraryCamera, AnAnimatorsIdChainsTheNewOneBehindIt) {
  Ball* ball = AddBall(100, 0, 0);
  const double id = ball->GetId();
  const CallResult track = WorldCall(kTrack, {Num(0), Num(id), Num(3)});
  const CallResult move = WorldCall(kMoveTo, {Num(track.number), Num(id), Num(3)});
  const CallResult last = WorldCall(kMoveTo, {Num(track.number), Num(0), Num(1)});
  EXPECT_EQ(world->GetAnimatorCount(), 1);
  Animator* head = Queued(track.number);
  ASSERT_NE(head, nullptr);
  ASSERT_NE(head->next, nullptr);
  EXPECT_EQ(head->next->GetId(), move.number);
  ASSERT_NE(head->next->next, nullptr);
  EXPECT_EQ(head->next->next->GetId(), last.number);
  EXPECT_TRUE(move.defined && last.defined);
  // A ball's id is no animator: the move is queued beside the chain.
  WorldCall(kMoveTo, {Num(id), Num(id), Num(1)});
  EXPECT_EQ(world->GetAnimatorCount(), 2);
  world->ClearAnimators();
}

// With a camera number, the move ends at the object's camera point "camera_N", the object
// becoming the camera's target.
TEST_F(ScriptLibraryCamera, AMoveEndsAtTheObjectsCameraPoint) {
  Ball* ball = AddBall(100, 0, 0);
  Ball point("camera_2");
  point.SetPosition(Position::FromDoubles(0, 5, -10));
  ball->AddChild(&point);
  WorldCall(kMoveTo, {Num(0), Num(ball->GetId()), Num(0.1), Num(2)});
  for (int frame = 0; frame < 10; ++frame) world->LateUpdate(0.02f);
  EXPECT_EQ(world->GetCameraTarget(), ball);
  EXPECT_TRUE(Near(world->GetCameraOffset(), {0, 5, -10}, 0.01))
      << Coordinates(world->GetCameraOffset())[2];
  ball->RemoveChildByName(String("camera_2"));
}

}  // namespace
