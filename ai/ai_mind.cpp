/*
 * Runs a craft's orders, its event scripts and its awareness of other craft. Update steps the
 * current action or takes one from the back of the queue, gives the scripts a pass about once per
 * second, and on roughly half of its calls scans a slice of the world's table. What the scan finds
 * changes the awareness list, from which PassLeader picks the leader. Actions and script threads
 * may be removed while they run, so their deletion then waits until the step or pass is over.
 */
#include "ai/ai_mind.h"

#include <algorithm>

#include "ai/affiliation.h"
#include "ai/affiliation_record.h"
#include "ai/ai_action.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "object/type_codes.h"
#include "objects/script_entry.h"
#include "platform/random/random.h"
#include "script/script_thread.h"
#include "world/craft_relations_epoch.h"
#include "world/dimension.h"

namespace {

double MindFraction() { return static_cast<double>(plat::Rand()) / 32767.0; }

}  // namespace

AIMind::AIMind(Craft* craft) : craft_(craft) {
  typeCode = kTypeAIMind;
  // With a craft, a new mind leads itself until a pass finds an ally of higher rank.
  leader_ = OwnHandle();
}

AIMind::~AIMind() {
  ClearActions();
  delete mainScript_;
  for (ScriptThread* thread : retired_) delete thread;
}

ObjectHandle AIMind::OwnHandle() const {
  ObjectHandle handle;
  if (!craft_) return handle;
  if (Dimension* world = craft_->GetWorld()) {
    world->GetObjectHandle(craft_, handle);
  } else {
    // Outside a world only the id can be filled in, which is enough for LeadsItself.
    handle.id = craft_->GetId();
  }
  return handle;
}

bool AIMind::LeadsItself() const { return craft_ && leader_.id == craft_->GetId(); }

void AIMind::SetScriptThread(ScriptThread* thread) {
  // Without this return, setting the same thread again would retire it and then keep it.
  if (thread == mainScript_) return;
  RetireThread(mainScript_);
  mainScript_ = thread;
}

zObject* AIMind::GetLeader() const {
  if (!craft_ || leader_.id <= 0) return nullptr;
  if (LeadsItself()) return craft_;
  Dimension* world = craft_->GetWorld();
  return world ? world->GetObjectByHandle(leader_) : nullptr;
}

// ---- Orders ------------------------------------------------------------------------------

AIAction* AIMind::GetQueuedAction(std::int32_t index) const {
  return index >= 0 && index < GetQueueCount() ? queue_[static_cast<std::size_t>(index)] : nullptr;
}

void AIMind::StopWaitingOn(std::int32_t actionId) {
  if (mainScript_) mainScript_->RemovePendingAction(actionId);
  for (ScriptThread* thread : running_) thread->RemovePendingAction(actionId);
}

// Update takes from the back, so the action queued last runs first. With exec the action becomes
// current at once and the interrupted one goes to the front. If A was itself started with exec and
// B and C are queued, D leaves A, B, C, which run as C, B, A once D is done. An interrupted action
// that came from the queue still has its entry there too.
void AIMind::SubmitAction(AIAction* action, bool exec) {
  if (!action) return;
  if (!exec) {
    queue_.push_back(action);
    return;
  }
  if (AIAction* interrupted = current_) {
    interrupted->SendMessage(action, AIAction::kInterrupted, 2, 0, 0, 0, 0);
    Dimension* world = craft_ ? craft_->GetWorld() : nullptr;
    // While a beam holds the craft, this is the id of the holder, which is told to let go so that
    // the new order starts with a free craft.
    if (world && craft_->tractorState != 0) {
      if (zObject* holder = world->FindObjectById(craft_->tractorState, false)) {
        holder->SendMessage(craft_, Craft::kReleaseTractor, 2, 0, 0, 0, 0);
      }
    }
    StopWaitingOn(interrupted->GetId());
    queue_.insert(queue_.begin(), interrupted);
  }
  current_ = action;
}

void AIMind::RemoveAction(AIAction* action) {
  if (!action) return;
  // Only an action found here is deleted; for another pointer the call does nothing.
  const bool owned =
      action == current_ || std::find(queue_.begin(), queue_.end(), action) != queue_.end();
  if (!owned) return;
  if (current_ == action) current_ = nullptr;
  // Erases each entry of the action, since a current one may stand in the queue as well.
  std::erase(queue_, action);
  // An action removed from within its own step is still executing, so Update deletes it after the
  // step returns.
  if (action == stepping_) {
    deleteStepping_ = true;
  } else {
    delete action;
  }
}

void AIMind::ClearActions() {
  while (!queue_.empty()) RemoveAction(queue_.front());
  // An action started with exec may not be in the queue, so the current one is removed separately.
  RemoveAction(current_);
}

void AIMind::Update(float dt) {
  // Actions.
  if (current_ && !stepping_) {
    AIAction* action = current_;
    stepping_ = action;
    const bool finished =
        craft_ && craft_->IsSuspended() ? action->Run(this, dt) : action->Update(this, dt);
    stepping_ = nullptr;
    // Tested before the result: an action that removed itself is no longer listed, so RemoveAction
    // would skip it.
    if (deleteStepping_) {
      deleteStepping_ = false;
      delete action;
    } else if (finished) {
      RemoveAction(action);
    }
  } else if (!current_ && !queue_.empty()) {
    // The action stays in the queue while it is current and takes its first step on the next
    // Update.
    current_ = queue_.back();
    idleReported_ = false;
  } else if (!current_ && !idleReported_) {
    // Reported once per idle spell; taking an action from the queue arms the report again.
    idleReported_ = true;
    if (craft_) craft_->SetNumberOrAdd("initialized", 0.0);
  }
  if (!inScriptPass_) RunEventScripts(dt);
  if (awarenessFactor_ > 0.0f && MindFraction() < 0.5 && craft_ && craft_->GetWorld()) {
    ScanAwareness();
  }
}

// ---- Event scripts -----------------------------------------------------------------------

void AIMind::RunEventScripts(float dt) {
  // The random share varies the interval: at 0.06 the pass runs once the timer is above 0.94,
  // which keeps many minds from running their scripts on the same step.
  const double r = MindFraction() * 0.1;
  if (r + scriptTimer_ <= 1.0) {
    scriptTimer_ += dt;
    return;
  }
  scriptTimer_ += dt;
  inScriptPass_ = true;
  if (mainScript_) mainScript_->Run(scriptTimer_);
  for (std::size_t i = 0; i < running_.size(); ++i) {
    // A thread that answers true leaves the list but is not deleted, so its handler can start it
    // again. The erase shifts the later threads, so the loop stops and they wait for the next
    // pass.
    if (running_[i]->Run(scriptTimer_)) {
      running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  inScriptPass_ = false;
  for (ScriptThread* thread : retired_) delete thread;
  retired_.clear();
  scriptTimer_ = 0.0f;
}

void AIMind::RetireThread(ScriptThread* thread) {
  if (!thread) return;
  std::erase(running_, thread);
  // During a pass the thread may be the very one that is running, so it is parked and deleted at
  // the end of the pass.
  if (inScriptPass_) {
    retired_.push_back(thread);
  } else {
    delete thread;
  }
}

ScriptEntry* AIMind::FindHandler(const char* eventName) const {
  const String wanted(eventName ? eventName : "");
  // The newest record wins, so a handler added by Clone comes before an older one of the same
  // name.
  for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
    if ((*it)->name == wanted) return it->get();
  }
  return nullptr;
}

bool AIMind::HasEventHandler(const char* eventName) const { return FindHandler(eventName); }

ScriptThread* AIMind::NewHandlerThread(ScriptProgram* script) const {
  if (!script || !craft_) return nullptr;
  return new ScriptThread(gEngine ? gEngine->worldSimulation : nullptr, craft_, script);
}

void AIMind::SetEventHandler(const char* eventName, const char* scriptName) {
  const bool remove = !scriptName || !scriptName[0];
  ScriptEntry* record = FindHandler(eventName);
  if (record && remove) {
    // Only the thread goes; the record stays and is filled again if a script is set for the event
    // later.
    RetireThread(record->thread);
    record->thread = nullptr;
    return;
  }
  if (remove) return;
  ScriptProgram* script = gEngine ? gEngine->LoadScriptObject(scriptName, "") : nullptr;
  if (!record) {
    auto entry = std::make_unique<ScriptEntry>();
    entry->name = eventName ? eventName : "";
    entry->thread = NewHandlerThread(script);
    handlers_.push_back(std::move(entry));
  } else if (record->thread) {
    record->thread->SetScript(script);
  } else {
    record->thread = NewHandlerThread(script);
  }
}

// Runs no script itself: the thread is reset and listed for a script pass. An event fired again
// while its script is unfinished is ignored, so the script is not restarted halfway.
void AIMind::FireEvent(const char* eventName) {
  ScriptEntry* record = FindHandler(eventName);
  if (!record || !record->thread) {
    if (craft_) craft_->Say(eventName, true);
    return;
  }
  ScriptThread* thread = record->thread;
  const bool listed = std::find(running_.begin(), running_.end(), thread) != running_.end();
  if (listed && !thread->IsFinished()) return;
  thread->Reset();
  if (!listed) running_.push_back(thread);
}

void AIMind::SyncScriptsStarSystem() {
  if (!craft_) return;
  Dimension* world = craft_->GetWorld();
  if (mainScript_) mainScript_->SetGlobalStore(world);
  for (ScriptThread* thread : running_) thread->SetGlobalStore(world);
  scriptTimer_ = 0.0f;
}

// ---- Battle ------------------------------------------------------------------------------

void AIMind::EnterBattle() {
  if (inBattle_) return;
  // Set before the events, so that one leading back here does nothing.
  inBattle_ = true;
  FireEvent("battle");
  if (LeadsItself()) FireEvent("alert");
}

void AIMind::LeaveBattle() {
  if (!inBattle_) return;
  inBattle_ = false;
  FireEvent("peace");
  if (LeadsItself()) FireEvent("relief");
}

// ---- Awareness ---------------------------------------------------------------------------

bool AIMind::IsAwareOf(WorldObject* object) const {
  return object && awareCounts_.contains(object->GetId());
}

void AIMind::ForgetAwareId(std::int32_t id) {
  auto count = awareCounts_.find(id);
  // The counts mirror the awareness list. An id may be listed twice, so it is forgotten only when
  // its last entry goes.
  if (count != awareCounts_.end() && --count->second <= 0) awareCounts_.erase(count);
}

void AIMind::ScanAwareness() {
  Dimension* world = craft_->GetWorld();
  // A factor of 1 gives slices of 10 slots. With 25 objects the scans cover 0 to 9, 10 to 19 and
  // 20 to 24, then start over.
  const auto slice = static_cast<std::int32_t>((awarenessFactor_ + 1.0) * 5.0);
  std::int32_t count = world->GetTableCount();
  if (scanCursor_ >= count) scanCursor_ = 0;
  const std::int32_t end = std::min(scanCursor_ + slice, count);
  for (std::int32_t i = scanCursor_; i < end && i < count; ++i) {
    Craft* other = AsCraftObject(world->GetObjectAt(i));
    if (!other || other->GetParent() || other->GetModelCount() < 1 || other == craft_) continue;
    const bool detected = craft_->CanDetect(other, false);
    const bool aware = IsAwareOf(other);
    if (detected && !aware) {
      Aware(other);
    } else if (!detected && aware && !other->inHyperspace) {
      // A craft on a hyperdrive jump is out of sight, not lost: the scans after its arrival
      // decide (a wing that jumps with its lead loses no contact).
      Unaware(other);
    } else {
      continue;
    }
    // The events fired above may change the table, so its size is read again before the next
    // look-up.
    count = world->GetTableCount();
  }
  scanCursor_ = end;
}

void AIMind::Aware(WorldObject* object) {
  if (!object || !craft_) return;
  const std::int32_t id = object->GetId();
  craft_->SetNumberOrAdd("aware", id);
  if (Engine* engine = gEngine) {
    // These are set before the event is sent, so that whatever answers it can read who noticed
    // whom.
    engine->SetWorldSimNumber("aware_of", static_cast<float>(id));
    engine->SetWorldSimSymbol("aware_of_name", object->GetName());
    engine->SetWorldSimNumber("aware_who", static_cast<float>(craft_->GetId()));
    engine->SetWorldSimSymbol("aware_who_name", craft_->GetName());
    engine->SendObjectiveEvent("aware");
  }
  if (LeadsItself()) craft_->TriggerEvent("aware-notify");
  craft_->TriggerEvent("aware");
  ObjectHandle entry;
  entry.id = id;
  Dimension* world = craft_->GetWorld();
  if (world) world->GetObjectHandle(object, entry);
  // Added after the events, so while they run IsAwareOf does not yet count this sighting.
  awareness_.push_back(entry);
  ++awareCounts_[id];
  Affiliation* side = craft_->GetAffiliation();
  if (side && object->GetTypeCode() == kTypeCraft && !object->GetParent()) {
    if (AffiliationSystemRecord* record = side->FindSystemRecord(world)) {
      record->NoteCrafts(object, nullptr, nullptr);
    }
  }
  // While the last pass holds, only the new entry is weighed: with 8 entries the pass starts at
  // index 7.
  PassLeader(LeaderPassHolds() ? awareness_.size() - 1 : 0);
}

void AIMind::Unaware(WorldObject* object) {
  if (!object || !craft_) return;
  const std::int32_t id = object->GetId();
  auto entry = std::find_if(awareness_.rbegin(), awareness_.rend(),
                            [id](const ObjectHandle& e) { return e.id == id; });
  if (entry == awareness_.rend()) return;
  craft_->SetNumberOrAdd("unaware", id);
  if (LeadsItself()) craft_->TriggerEvent("unaware-notify");
  craft_->TriggerEvent("unaware");
  // The events may have changed the list: the entry is looked for again.
  entry = std::find_if(awareness_.rbegin(), awareness_.rend(),
                       [id](const ObjectHandle& e) { return e.id == id; });
  if (entry != awareness_.rend()) {
    // The base of a reverse iterator lies one element further on, hence the step before the erase.
    awareness_.erase(std::next(entry).base());
    ForgetAwareId(id);
  }
  // An entry other than the leader's leaves the lead where it was.
  if (LeaderPassHolds() && id != leader_.id) return;
  CheckLeader();
}

void AIMind::CheckLeader() { PassLeader(0); }

bool AIMind::LeaderPassHolds() const {
  return leaderPass_.done && leaderPass_.onlyCrafts && leaderPass_.epoch == gCraftRelationsEpoch &&
         leaderPass_.world && craft_ && leaderPass_.world == craft_->GetWorld();
}

// The leader is the ally of highest rank above the craft's own, or the craft itself. Ties keep the
// earlier entry: at own rank 3, allies of rank 5, 4 and 5 give the first. A start above 0 goes on
// from the stored leader and rank, so it needs a pass that still holds.
void AIMind::PassLeader(std::size_t first) {
  Affiliation* side = craft_ ? craft_->GetAffiliation() : nullptr;
  if (!side) return;
  // Taken before the events below, which may change what it counts.
  const std::uint64_t epoch = gCraftRelationsEpoch;
  const std::int32_t oldLeader = leader_.id;
  Dimension* world = craft_->GetWorld();
  if (first == 0) {
    leader_ = OwnHandle();
    leaderPass_.leaderRank = craft_->GetRank();
    leaderPass_.onlyCrafts = true;
  }
  bool stale = false;
  for (std::size_t i = first; i < awareness_.size(); ++i) {
    ObjectHandle& entry = awareness_[i];
    // Copied before the look-up, which may rewrite the entry, because ForgetAwareId needs the old
    // id.
    const std::int32_t id = entry.id;
    zObject* object = world ? world->GetObjectByHandle(entry) : nullptr;
    Craft* other = AsCraftObject(object);
    if (!other) {
      // Gone from the world (the look-up rewrote the entry to none): dropped below.
      if (!world || entry.id < 0) {
        entry = ObjectHandle();
        ForgetAwareId(id);
        stale = true;
      } else if (object) {
        leaderPass_.onlyCrafts = false;
      }
      continue;
    }
    Affiliation* otherSide = other->GetAffiliation();
    if (!otherSide) continue;
    if (side->IsAlly(otherSide) && other->GetRank() > leaderPass_.leaderRank) {
      leader_ = entry;
      leaderPass_.leaderRank = other->GetRank();
    }
  }
  // Recorded before the event below, so that a call made from it can build on this pass.
  leaderPass_.epoch = epoch;
  leaderPass_.world = world;
  leaderPass_.done = true;
  if (leader_.id != oldLeader) {
    craft_->SetNumberOrAdd("leader", leader_.id > 0 ? leader_.id : 0);
    craft_->TriggerEvent("leader-changed");
  }
  // Erasing inside the loop would shift the entries under its index.
  if (stale) std::erase_if(awareness_, [](const ObjectHandle& e) { return e.id < 0; });
}

// ---- Messages and cloning ----------------------------------------------------------------

void AIMind::SendMessage(zObject* sender, std::int32_t code, std::int32_t hops, std::int32_t p1,
                         std::int32_t p2, std::int32_t p3, std::int32_t p4) {
  if (current_) current_->SendMessage(sender, code, hops, p1, p2, p3, p4);
}

void AIMind::HandleEvent(Message* message) {
  if (current_) current_->HandleEvent(message);
}

void AIMind::Clone(zObject* source) {
  zObject::Clone(source);
  AIMind* other = AsAIMind(source);
  if (!other) return;
  zObject* store = craft_ ? static_cast<zObject*>(craft_->GetWorld()) : nullptr;
  ScriptProgram* script = other->mainScript_ ? other->mainScript_->GetProgram() : nullptr;
  // Threads are built anew from the source's programs for this craft, so the two minds share none
  // and a script's progress is not copied here.
  SetScriptThread(craft_ && other->mainScript_ ? new ScriptThread(store, craft_, script) : nullptr);
  for (const auto& record : other->handlers_) {
    auto entry = std::make_unique<ScriptEntry>();
    entry->name = record->name;
    if (record->thread) entry->thread = NewHandlerThread(record->thread->GetProgram());
    handlers_.push_back(std::move(entry));
  }
}

AIMind* AsAIMind(zObject* object) {
  return object && object->GetTypeCode() == kTypeAIMind ? static_cast<AIMind*>(object) : nullptr;
}
