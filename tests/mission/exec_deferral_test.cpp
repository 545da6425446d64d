// A console line that a script runs and that clears the world holding the script's own craft
// ("endgame"): the craft, its mind and the running thread stay until the script's run is over
// and go at the next point where no script runs.
#include "script/deferred_release.h"
#include "script/parse_statement.h"
#include "tests/mission/script_library_fixture.h"

namespace {

using ScriptRunDeferral = ScriptLibraryTest;

TEST_F(ScriptRunDeferral, EndgameFromAnAiScriptClearsTheWorldAfterTheRun) {
  Craft* craft = Member(blue, "crafts.talker", 300);
  AIMind* mind = MindOf(craft);
  ScriptProgram program;
  ParseScript(&program, "endgame", "call exec(\"endgame\"); $after = 1; call wait(5); $late = 1");
  mind->SetScriptThread(new ScriptThread(world, craft, &program));
  const std::int32_t craftId = craft->GetId();

  // The mind runs its script about once a second.
  for (int frame = 0; frame < 200 && world->GetTableCount() > 0; ++frame) mind->Update(0.02f);

  // The world is empty, but the craft and its thread ran on to the end of the run.
  EXPECT_EQ(world->FindObjectById(craftId, false), nullptr);
  EXPECT_EQ(world->GetTableCount(), 0);
  EXPECT_GT(ObjectsWaitingForScriptRuns(), 0);
  EXPECT_EQ(craft->GetNumber("after"), 1.0);
  EXPECT_FALSE(ScriptRunUnderWay());
  ReleaseObjectsAfterScriptRuns();
  EXPECT_EQ(ObjectsWaitingForScriptRuns(), 0);
  lead = nullptr;
}

// Outside a script run an object goes at once; inside, it waits for the release.
TEST_F(ScriptRunDeferral, DeletionWaitsOnlyWhileAScriptRuns) {
  bool gone = false;
  struct Watched : zObject {
    explicit Watched(bool* flag) : flag_(flag) {}
    ~Watched() override { *flag_ = true; }
    bool* flag_;
  };
  DeleteAfterScriptRuns(new Watched(&gone));
  EXPECT_TRUE(gone);
  gone = false;
  script_runs::Enter();
  DeleteAfterScriptRuns(new Watched(&gone));
  ReleaseObjectsAfterScriptRuns();  // refused inside a run
  EXPECT_FALSE(gone);
  script_runs::Leave();
  ReleaseObjectsAfterScriptRuns();
  EXPECT_TRUE(gone);
}

}  // namespace
