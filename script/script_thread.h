// One running instance of a compiled script on behalf of an owner object. It keeps its place
// in the statement tree, a stack of statements to return to when a block ends, the script's
// variables bound to symbols of the owner, a wait timer, the objects it has opened and the AI
// actions it waits for. The owner runs it once per frame; each run executes statements until
// the script waits, reaches a label, ends or hits a limit.
//
//   ScriptProgram* program = ...;            // compiled once, shared by every thread
//   ScriptThread thread(store, owner, program);
//   while (!thread.Run(frameSeconds)) { ... next frame ... }
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "object/script_value.h"
#include "object/zobject.h"
#include "script/deferred_release.h"
#include "script/nodes.h"

class ScriptThread : public zObject {
 public:
  // Statements a run executes at most (unless a critical section holds it), and the limits
  // beyond which it reports.
  static constexpr std::int32_t kStatementsPerRun = 10000;
  static constexpr std::int32_t kRunTimeWarning = 9000;
  static constexpr std::int32_t kCriticalSectionLimit = 300;
  // Made objects (AI orders) a thread holds ungiven at most; a script that makes one in each
  // pass of a loop and gives none lets the oldest go.
  static constexpr std::size_t kMaxMadeObjects = 64;
  // Statements that the script's own functions run, all calls together, in one run (or in one
  // outermost call made outside a run): a function that calls itself more than once still ends
  // in bounded time.
  static constexpr std::int32_t kFunctionStatementsPerRun = 10 * kStatementsPerRun;
  // Quick statements one dispatch of the run runs chained at most (the chain's depth of calls
  // stays bounded where they are not made as jumps).
  static constexpr std::int32_t kChainLength = 256;

  using StopPredicate = std::function<bool(ScriptThread&)>;

  // Binds every variable of the program to a symbol of the owner (adding missing ones as empty
  // texts) and starts at the program's first statement. A thread without an owner keeps its
  // variables unbound: reads give the empty value and writes do nothing. A thread without a
  // program is finished.
  ScriptThread(zObject* globalStore, zObject* owner, ScriptProgram* program);
  ~ScriptThread() override;

  // Runs one frame: true when the thread has finished, false when it wants the next frame.
  bool Run(float seconds);
  // Back to the first statement: stack, wait timer, finished flag and pending actions cleared.
  void Reset();
  // Finishes now: no further statement runs, also in the run that is under way.
  void Terminate();
  // Replaces the program and binds its variables (the position is not reset).
  void SetScript(ScriptProgram* program);

  // Inline and without a call while the stack has room: loops and conditionals of the quick
  // forms push and pop a statement each.
  void PushStatement(ScriptProgram* statement) {
    if (stackTop_ == stackEnd_) GrowStack();
    *stackTop_++ = statement;
  }
  // PushStatement while the stack has room (no call); false, with nothing pushed, when it has
  // none.
  [[gnu::always_inline]] bool PushIfRoom(ScriptProgram* statement) {
    if (stackTop_ == stackEnd_) return false;
    *stackTop_++ = statement;
    return true;
  }
  // The top statement, after removing every entry equal to it; null when empty.
  [[gnu::always_inline]] ScriptProgram* PopStatement() {
    ScriptProgram* top = PopTop();
    return top ? KeepOnly(top) : nullptr;
  }
  // The top entry alone taken off (PopStatement then removes the others equal to it); null when
  // empty.
  [[gnu::always_inline]] ScriptProgram* PopTop() {
    return stackTop_ == stack_.data() ? nullptr : *--stackTop_;
  }
  // What pushing the statement and popping it again gives: the statement, with every other
  // entry equal to it removed from the stack.
  [[gnu::always_inline]] ScriptProgram* KeepOnly(ScriptProgram* statement) {
    if (StackHolds(statement)) RemoveFromStack(statement);
    return statement;
  }
  [[gnu::always_inline]] bool StackHolds(const ScriptProgram* statement) const {
    for (ScriptProgram* const* entry = stack_.data(); entry != stackTop_; ++entry) {
      if (*entry == statement) return true;
    }
    return false;
  }
  ScriptProgram* TopStatement() const;
  std::int32_t StackDepth() const { return static_cast<std::int32_t>(stackTop_ - stack_.data()); }

  // While an AI action is pending, Run does nothing. Entries are the actions' object ids.
  void AddPendingAction(std::int32_t actionId);
  // Removes every entry of the id.
  void RemovePendingAction(std::int32_t actionId);
  bool HasPendingActions() const { return !pending_.empty(); }
  bool IsWaitingFor(std::int32_t actionId) const {
    return std::find(pending_.begin(), pending_.end(), actionId) != pending_.end();
  }
  // The action of the id is gone: every thread that waits on it stops waiting.
  static void EndPendingAction(std::int32_t actionId);

  // The owner's symbol index bound to a variable slot; -1 outside the table or unbound.
  std::int32_t GetSlot(std::int32_t slot) const {
    return slot >= 0 && static_cast<std::size_t>(slot) < slots_.size()
               ? slots_[static_cast<std::size_t>(slot)]
               : -1;
  }
  // False when the slot is outside the table.
  bool SetSlot(std::int32_t slot, std::int32_t symbolIndex);
  // The owner's symbol record bound to a slot; null outside the table, unbound or without an
  // owner.
  SymbolTable::Symbol* GetSlotRecord(std::int32_t slot) const {
    // A negative slot converts to a size beyond every table.
    return static_cast<std::size_t>(slot) < records_.size()
               ? records_[static_cast<std::size_t>(slot)]
               : nullptr;
  }
  // Whether statements may run through their quick forms: the thread has an owner, every slot
  // has a record, and the statements run are the program's own (after SetScript they may be the
  // old program's, with other slots, until Reset). The quick forms then read the records through
  // RecordOf without a test.
  bool QuickReady() const { return quickReady_; }
  SymbolTable::Symbol& RecordOf(std::int32_t slot) const {
    return *records_[static_cast<std::size_t>(slot)];
  }

  // What the last chain of quick statements left of its length (RunQuickStep).
  std::int32_t GetChainLeft() const { return chainLeft_; }
  void EndChain(std::int32_t left) { chainLeft_ = left; }
  // Set when a statement's routine had ExecuteStatement run; the run clears it.
  void MarkRanGeneral() { ranGeneral_ = true; }
  bool RanGeneral() const { return ranGeneral_; }

  // Executes one statement and returns the statement to run next (null: the current block has
  // ended and the stack supplies the continuation).
  ScriptProgram* ExecuteStatement(ScriptProgram* statement);

  // The opened-object table of the built-in functions (not owning the objects).
  void OpenObject(zObject* object);
  // Opens an object the thread owns until ReleaseMadeObject hands it on (an AI order that a
  // built-in function made): what no one took is deleted when the thread finishes or goes, and
  // the oldest beyond kMaxMadeObjects at once.
  void OpenMadeObject(zObject* object);
  // Gives up the ownership of a made object (no effect on other objects).
  void ReleaseMadeObject(zObject* object);
  std::size_t GetMadeCount() const { return made_.size(); }
  // The first non-null opened object with that id, or null.
  zObject* FindOpenedObject(std::int32_t id) const;
  // Removes every entry of the object found for the id; true when something was removed.
  bool CloseObject(std::int32_t id);
  std::int32_t GetOpenedCount() const { return static_cast<std::int32_t>(opened_.size()); }
  // A script object handle: the owner's own id, the negated id of an opened object, or a
  // positive id looked up in the owner's world. Null without an owner or when not found.
  zObject* ResolveObject(std::int32_t handle) const;

  // The critical section: while the open count is non-zero the thread runs on past every
  // limit, cut after kCriticalSectionLimit statements.
  void RaiseOpenCount() {
    ++openCount_;
    UpdateRunHeld();
  }
  // Never below 0 (a section already cut stays closed).
  void LowerOpenCount() {
    if (openCount_ > 0) --openCount_;
    UpdateRunHeld();
  }
  std::int32_t GetOpenCount() const { return openCount_; }

  void AddWait(float seconds) {
    waitTimer_ += seconds;
    UpdateStartHeld();
  }
  float GetWaitTimer() const { return waitTimer_; }
  // Marks that a return statement ran (read by the call of a script's own function).
  void SetReturned(bool returned) { returned_ = returned; }
  bool HasReturned() const { return returned_; }

  // A run counts as under way (script_runs) and calls of the script's own functions as made
  // inside it from the first statement that runs generally until the run ends: quick statements
  // neither call nor destroy anything, so a run of them alone needs neither.
  void EnterRunScopeIfNeeded() {
    if (!inRunScope_) EnterRunScope();
  }

  // Around each call of one of the script's own functions.
  void EnterFunction() {
    if (functionDepth_++ == 0 && runDepth_ == 0) functionStatements_ = 0;
  }
  void LeaveFunction() { --functionDepth_; }
  // Counts a statement a function is about to run: false once the budget of the run is spent,
  // which is reported once; every call in progress then ends without a value.
  bool CountFunctionStatement() {
    if (++functionStatements_ <= kFunctionStatementsPerRun) return true;
    return ReportFunctionBudget();
  }
  bool FunctionBudgetSpent() const { return functionStatements_ > kFunctionStatementsPerRun; }
  // Whether CountFunctionStatement would give true.
  bool HasFunctionStatementLeft() const { return functionStatements_ < kFunctionStatementsPerRun; }
  // Spends the rest of the budget: every call in progress ends without a value.
  void EndFunctionCalls() { functionStatements_ = kFunctionStatementsPerRun + 1; }

  bool IsFinished() const { return finished_ || !program_; }
  ScriptProgram* GetProgram() const { return program_; }
  zObject* GetOwner() const { return owner_; }
  zObject* GetGlobalStore() const { return globalStore_; }
  void SetGlobalStore(zObject* store) { globalStore_ = store; }
  // The objective a thread acts for when the objective functions are called without a name
  // (null by default; objectives put themselves here).
  zObject* GetObjective() const { return objective_; }
  void SetObjective(zObject* objective) { objective_ = objective; }
  void SetStopPredicate(StopPredicate predicate) {
    stopPredicate_ = std::move(predicate);
    UpdateStartHeld();
  }
  // The label's continuation at which the previous run stopped.
  ScriptProgram* GetLastLabel() const { return lastLabel_; }
  void SetYieldLabel(ScriptProgram* label) { yieldLabel_ = label; }

 private:
  // Binds the slot table to the owner's symbols.
  void Prepare();
  // Empties the pending list and leaves the table of waiting threads.
  void ClearPending();
  // Run's statement loop (out of line: Run itself keeps the common run).
  [[gnu::noinline]] bool RunOn(ScriptProgram* statement, std::int32_t counter, bool dispatched);
  // After a run's block ended: the stack's top statement is where the next run starts; with
  // none the thread finishes (true).
  [[gnu::always_inline]] bool ContinueFromStack() {
    current_ = PopStatement();
    return current_ ? false : FinishAtEnd();
  }
  // Finish, true (out of line: the common run keeps no register for it).
  [[gnu::noinline]] bool FinishAtEnd();
  // What a run finds before its first statement: finished, waiting (for time or an action), or
  // free to run (the wait timer then 0).
  enum class StartCheck { kFinished, kWait, kRun };
  [[gnu::noinline]] StartCheck CheckStart(float seconds);
  void UpdateStartHeld() {
    startHeld_ =
        finished_ || !program_ || !pending_.empty() || stopPredicate_ || waitTimer_ != 0.0f;
    UpdateRunHeld();
  }
  // Kept after every change of what it reads.
  void UpdateRunHeld() { runHeld_ = startHeld_ || inRunScope_ || !quickReady_ || openCount_ != 0; }
  // The messages of a run that went on too long.
  [[gnu::noinline]] void ReportRunLimits(std::int32_t counter) const;
  // Removes every entry equal to the statement from the stack, keeping the others' order.
  void RemoveFromStack(ScriptProgram* statement);
  // Doubles the stack's room (at least 16 entries).
  void GrowStack();
  void UpdateQuickReady() {
    quickReady_ =
        owner_ && programPosition_ && static_cast<std::size_t>(boundSlots_) == records_.size();
    UpdateRunHeld();
  }
  // The budget of the run is spent: reported when it first runs out; false.
  bool ReportFunctionBudget();
  void Finish();

  ScriptProgram* current_ = nullptr;
  ScriptProgram* lastLabel_ = nullptr;
  // The stack is [stack_.data(), stackTop_); the entries up to stackEnd_ are room for pushes.
  std::vector<ScriptProgram*> stack_;
  ScriptProgram** stackTop_ = nullptr;
  ScriptProgram** stackEnd_ = nullptr;
  std::vector<std::int32_t> pending_;
  ScriptProgram* program_ = nullptr;
  zObject* globalStore_ = nullptr;
  zObject* owner_ = nullptr;
  zObject* objective_ = nullptr;
  ScriptProgram* yieldLabel_ = nullptr;
  std::vector<zObject*> opened_;
  std::vector<std::unique_ptr<zObject>> made_;  // made objects no one has taken yet
  bool madeOverflowReported_ = false;
  StopPredicate stopPredicate_;
  float waitTimer_ = 0.0f;
  std::int32_t openCount_ = 0;
  std::int32_t criticalCount_ = 0;
  std::vector<std::int32_t> slots_;
  std::vector<SymbolTable::Symbol*> records_;  // the records of slots_
  std::int32_t boundSlots_ = 0;                // records_[0, boundSlots_) are all set
  bool programPosition_ = false;               // the position is in program_ (QuickReady)
  bool quickReady_ = false;
  std::int32_t chainLeft_ = 0;
  bool ranGeneral_ = false;
  bool finished_ = false;
  // Whether a run must check more than its statements before it starts (CheckStart): the thread
  // is finished or has no program, waits for an action or for time, or has a stop predicate.
  // Every change of those keeps it.
  bool startHeld_ = true;
  // Whether Run takes its general form: the start is held, a run of this thread is under way
  // (the run scope entered), quick forms may not run or a critical section is open.
  bool runHeld_ = true;
  bool returned_ = false;
  // Leaves the run scope of a run that entered it (also when an exception leaves the run); a run
  // of this thread inside one of its statements has a scope of its own.
  class RunScope {
   public:
    // kAdopt: the run began outside any scope and its statements may have entered one already.
    enum Adopt { kAdopt };
    explicit RunScope(ScriptThread& thread) : thread_(thread), outer_(thread.inRunScope_) {
      thread.inRunScope_ = false;
      thread.UpdateRunHeld();
    }
    RunScope(ScriptThread& thread, Adopt) : thread_(thread), outer_(false) {}
    ~RunScope() { thread_.LeaveRunScope(outer_); }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

   private:
    ScriptThread& thread_;
    bool outer_;
  };
  [[gnu::noinline]] bool RunScoped(float seconds);
  [[gnu::noinline]] bool RunOnEntered(ScriptProgram* statement, std::int32_t counter);
  // Leaves the scope if the run entered it, and restores the outer run's state.
  void LeaveRunScope(bool outer);
  [[gnu::noinline]] void EnterRunScope();

  bool inRunScope_ = false;
  std::int32_t runDepth_ = 0;  // runs of this thread in their run scope
  std::int32_t functionDepth_ = 0;
  std::int32_t functionStatements_ = 0;
};
