// Objects that a script's own call destroys must outlive the run under way. A console line run
// by a script ("endgame", a campaign restart) clears the world that holds the script's owner,
// the owner's mind and the thread itself; deleting them there would pull the thread's state
// from under the statement that is executing. While any thread runs, such objects wait here
// and go at the next point where no script runs (the start of the next game frame, shut-down).
#pragma once

class zObject;

// Deletes the object now when no script thread is running, else once the runs are over.
void DeleteAfterScriptRuns(zObject* object);
// Deletes what waits (in the order it came); what their deletion hands over goes too. Call only
// where no script runs; inside a run it does nothing.
void ReleaseObjectsAfterScriptRuns();
// Whether a script thread's run is under way (counted by ScriptThread::Run).
bool ScriptRunUnderWay();
// How many objects wait to go.
int ObjectsWaitingForScriptRuns();

namespace script_runs {
// Runs under way (inline: every run enters and leaves).
inline int gDepth = 0;
// Entered and left by ScriptThread::Run around each run.
inline void Enter() { ++gDepth; }
inline void Leave() { --gDepth; }
// Counts one run for its lifetime, also when a fatal exit leaves the run by an exception.
class Scope {
 public:
  Scope() { Enter(); }
  ~Scope() { Leave(); }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
};
}  // namespace script_runs
