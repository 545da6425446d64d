#include "script/script_thread.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "core/error_box.h"
#include "object/type_codes.h"
#include "script/deferred_release.h"
#include "script/quick_statement.h"
#include "script/script_hooks.h"

ScriptThread::ScriptThread(zObject* globalStore, zObject* owner, ScriptProgram* program)
    : program_(program), globalStore_(globalStore), owner_(owner) {
  typeCode = kTypeScriptThread;
  Prepare();
  Reset();
}

namespace {

// Every thread that waits on an action, by the action's id; one entry per thread and id.
std::unordered_multimap<std::int32_t, ScriptThread*>& WaitingThreads() {
  static auto* waiting = new std::unordered_multimap<std::int32_t, ScriptThread*>();
  return *waiting;
}

void ForgetWaiter(std::int32_t actionId, const ScriptThread* thread) {
  auto [first, last] = WaitingThreads().equal_range(actionId);
  for (auto it = first; it != last; ++it) {
    if (it->second == thread) {
      WaitingThreads().erase(it);
      return;
    }
  }
}

}  // namespace

ScriptThread::~ScriptThread() { ClearPending(); }

void ScriptThread::Prepare() {
  slots_.assign(program_ ? program_->variableNames.size() : 0, -1);
  records_.assign(slots_.size(), nullptr);
  boundSlots_ = 0;
  UpdateQuickReady();
  if (!owner_) return;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const char* variable = program_->variableNames[i].GetText();
    std::int32_t index = owner_->FindIndex(variable);
    if (index < 0) index = owner_->AddSymbol(variable, "");
    SetSlot(static_cast<std::int32_t>(i), index);
  }
}

void ScriptThread::SetScript(ScriptProgram* program) {
  program_ = program;
  // The position stays where it was, perhaps in the old program: general runs until Reset.
  programPosition_ = false;
  Prepare();
  UpdateStartHeld();
}

void ScriptThread::Reset() {
  while (PopStatement()) {
  }
  waitTimer_ = 0.0f;
  finished_ = false;
  current_ = program_;
  programPosition_ = true;
  UpdateQuickReady();
  ClearPending();
  UpdateStartHeld();
}

void ScriptThread::Terminate() {
  for (int pops = 0; pops < kStatementsPerRun && PopStatement(); ++pops) {
  }
  Finish();
}

void ScriptThread::Finish() {
  current_ = nullptr;
  finished_ = true;
  startHeld_ = true;
  runHeld_ = true;
  // The orders the script made and gave to no one go with the run that made them.
  for (const auto& object : made_) std::erase(opened_, object.get());
  made_.clear();
}

bool ScriptThread::FinishAtEnd() {
  Finish();
  return true;
}

bool ScriptThread::ReportFunctionBudget() {
  // Counted past the budget by one: the first time it ran out.
  if (functionStatements_ == kFunctionStatementsPerRun + 1) {
    ShowError("Error in script - user functions ran too long! Please add wait() calls.");
  } else {
    functionStatements_ = kFunctionStatementsPerRun + 1;  // stays spent, never wraps
  }
  return false;
}

ScriptThread::StartCheck ScriptThread::CheckStart(float seconds) {
  if (!program_) {
    Terminate();
    return StartCheck::kFinished;
  }
  if (!pending_.empty()) return StartCheck::kWait;
  if (stopPredicate_ && stopPredicate_(*this)) {
    Terminate();
    return StartCheck::kFinished;
  }
  if (waitTimer_ > 0.0f) {
    waitTimer_ -= seconds;
    if (waitTimer_ > 0.0f) return StartCheck::kWait;
  }
  waitTimer_ = 0.0f;
  UpdateStartHeld();
  return StartCheck::kRun;
}

void ScriptThread::ReportRunLimits(std::int32_t counter) const {
  if (counter > kRunTimeWarning) {
    ShowError("Error in script - maximum run time exceeded! Please add wait() calls.");
  }
  if (criticalCount_ > kCriticalSectionLimit) {
    ShowError("Error in script - critical section too long!");
  }
}

void ScriptThread::EnterRunScope() {
  inRunScope_ = true;
  runHeld_ = true;
  ++runDepth_;
  script_runs::Enter();
}

// The statements of a run from where Run's first dispatch left them (dispatched: `statement`
// is what that dispatch gave, `counter` the statements it ran), or from `statement` itself.
bool ScriptThread::RunOn(ScriptProgram* statement, std::int32_t counter, bool dispatched) {
  // Here (and after every statement the loop goes on from) no label, wait or pending action
  // stops the run, or a critical section holds it. The loop keeps the current statement in
  // hand; current_ is set when the run stops (a statement that runs generally does not read it).
  for (;;) {
    if (!dispatched) {
      ++counter;
      if (!statement) statement = PopStatement();
      if (!statement) {
        Finish();
        return true;
      }
      if (quickReady_) {
        // Quick statements change symbols and the stack only: those after this one run chained
        // while they are quick, the block lasts and the count allows. In a critical section
        // every statement is counted here.
        const std::int32_t chain =
            openCount_ == 0 ? std::min(kStatementsPerRun - counter, kChainLength) : 0;
        statement = RunQuickStep(*this, *statement, chain);
        counter += chain - chainLeft_;
      } else {
        EnterRunScopeIfNeeded();
        statement = ExecuteStatement(statement);
        ranGeneral_ = true;
      }
    }
    dispatched = false;
    if (!ranGeneral_ && openCount_ == 0) {
      criticalCount_ = 0;
      if (statement && counter < kStatementsPerRun) continue;
      break;
    }
    ranGeneral_ = false;
    // The statement ran generally: it may have opened a critical section, waited, reached a
    // label or ended the thread.
    criticalCount_ = openCount_ != 0 ? criticalCount_ + 1 : 0;
    if (criticalCount_ > kCriticalSectionLimit) {
      openCount_ = 0;
      UpdateRunHeld();
    }
    if (finished_) return true;  // "exit" or a stop: nothing after it runs
    if ((counter >= kStatementsPerRun || !statement || yieldLabel_ || waitTimer_ != 0.0f ||
         !pending_.empty()) &&
        openCount_ == 0) {
      break;
    }
  }

  lastLabel_ = yieldLabel_;
  if (counter > kRunTimeWarning || criticalCount_ > kCriticalSectionLimit) {
    ReportRunLimits(counter);
  }
  current_ = statement;
  return statement ? false : ContinueFromStack();
}

// A loop pass is a run of its own, so what a run does before and after its statements is kept
// short: the common run (outside any run of this thread, nothing held, quick statements from
// the first) is one dispatch of quick statements that ends its block, with no run scope to keep;
// everything else goes on out of line.
bool ScriptThread::Run(float seconds) {
  // A thread without a statement to run is finished, and a finished thread is held.
  if (runHeld_) [[unlikely]] {
    return RunScoped(seconds);
  }
  // A quick-ready thread has an owner.
  if (const auto store = GetScriptHooks().ownerGlobalStore)
    globalStore_ = store(owner_, globalStore_);
  yieldLabel_ = nullptr;
  ranGeneral_ = false;
  functionStatements_ = 0;
  ScriptProgram* statement;
  try {
    statement = RunQuickStep(*this, *current_, kChainLength - 1);
  } catch (...) {
    LeaveRunScope(false);  // a statement run generally may have entered it
    throw;
  }
  if (statement || ranGeneral_) [[unlikely]] {
    return RunOnEntered(statement, kChainLength - chainLeft_);
  }
  // The block ended (no label, wait or critical section can have come from quick statements).
  criticalCount_ = 0;
  lastLabel_ = nullptr;
  return ContinueFromStack();
}

// Run's general form, in a run scope of its own.
bool ScriptThread::RunScoped(float seconds) {
  const RunScope scope(*this);
  if (startHeld_) {
    if (finished_) return true;
    EnterRunScopeIfNeeded();  // a stop predicate may do anything
    const StartCheck check = CheckStart(seconds);
    if (check != StartCheck::kRun) return check == StartCheck::kFinished;
  }
  if (owner_) {
    if (const auto store = GetScriptHooks().ownerGlobalStore)
      globalStore_ = store(owner_, globalStore_);
  }
  yieldLabel_ = nullptr;
  ranGeneral_ = false;
  functionStatements_ = 0;
  return RunOn(current_, 0, false);
}

// After Run's first dispatch, which started outside any run scope (its general statements may
// have entered one, which this run then leaves).
bool ScriptThread::RunOnEntered(ScriptProgram* statement, std::int32_t counter) {
  const RunScope scope(*this, RunScope::kAdopt);
  return RunOn(statement, counter, true);
}

void ScriptThread::LeaveRunScope(bool outer) {
  if (inRunScope_) {
    --runDepth_;
    script_runs::Leave();
  }
  inRunScope_ = outer;
  UpdateRunHeld();
}

void ScriptThread::RemoveFromStack(ScriptProgram* statement) {
  stackTop_ = std::remove(stack_.data(), stackTop_, statement);
}

void ScriptThread::GrowStack() {
  const std::ptrdiff_t depth = stackTop_ - stack_.data();
  stack_.resize(std::max<std::size_t>(16, 2 * stack_.size()));
  stackTop_ = stack_.data() + depth;
  stackEnd_ = stack_.data() + stack_.size();
}

ScriptProgram* ScriptThread::TopStatement() const {
  return stackTop_ == stack_.data() ? nullptr : stackTop_[-1];
}

void ScriptThread::AddPendingAction(std::int32_t actionId) {
  if (!IsWaitingFor(actionId)) WaitingThreads().emplace(actionId, this);
  pending_.push_back(actionId);
  startHeld_ = true;
  runHeld_ = true;
}

void ScriptThread::RemovePendingAction(std::int32_t actionId) {
  if (!IsWaitingFor(actionId)) return;
  std::erase(pending_, actionId);
  ForgetWaiter(actionId, this);
  UpdateStartHeld();
}

void ScriptThread::ClearPending() {
  while (!pending_.empty()) RemovePendingAction(pending_.back());
}

void ScriptThread::EndPendingAction(std::int32_t actionId) {
  auto [first, last] = WaitingThreads().equal_range(actionId);
  for (auto it = first; it != last; ++it) {
    std::erase(it->second->pending_, actionId);
    it->second->UpdateStartHeld();
  }
  WaitingThreads().erase(first, last);
}

bool ScriptThread::SetSlot(std::int32_t slot, std::int32_t symbolIndex) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= slots_.size()) return false;
  slots_[static_cast<std::size_t>(slot)] = symbolIndex;
  SymbolTable::Symbol* record = owner_ ? owner_->RecordAt(symbolIndex) : nullptr;
  records_[static_cast<std::size_t>(slot)] = record;
  if (!record) {
    boundSlots_ = std::min(boundSlots_, slot);
  } else {
    while (static_cast<std::size_t>(boundSlots_) < records_.size() &&
           records_[static_cast<std::size_t>(boundSlots_)]) {
      ++boundSlots_;
    }
  }
  UpdateQuickReady();
  return true;
}

void ScriptThread::OpenObject(zObject* object) { opened_.push_back(object); }

void ScriptThread::OpenMadeObject(zObject* object) {
  if (made_.size() >= kMaxMadeObjects) {
    if (!madeOverflowReported_) {
      madeOverflowReported_ = true;
      ShowError("Error in script - AI orders made and given to no craft pile up! The oldest go.");
    }
    std::erase(opened_, made_.front().get());
    made_.erase(made_.begin());
  }
  made_.emplace_back(object);
  OpenObject(object);
}

void ScriptThread::ReleaseMadeObject(zObject* object) {
  const auto found = std::ranges::find(made_, object, &std::unique_ptr<zObject>::get);
  if (found == made_.end()) return;
  static_cast<void>(found->release());
  made_.erase(found);
}

zObject* ScriptThread::FindOpenedObject(std::int32_t id) const {
  for (zObject* object : opened_) {
    if (object && object->GetId() == id) return object;
  }
  return nullptr;
}

bool ScriptThread::CloseObject(std::int32_t id) {
  zObject* object = FindOpenedObject(id);
  if (!object) return false;
  const std::size_t before = opened_.size();
  opened_.erase(std::remove(opened_.begin(), opened_.end(), object), opened_.end());
  return opened_.size() < before;
}

zObject* ScriptThread::ResolveObject(std::int32_t handle) const {
  if (!owner_) return nullptr;
  if (handle == owner_->GetId()) return owner_;
  if (handle < 0) return handle == INT32_MIN ? nullptr : FindOpenedObject(-handle);
  const auto find = GetScriptHooks().findObjectById;
  return find ? find(owner_, handle) : nullptr;
}
