// What happens to an objective: events passed down its tree, opening, completing, failing and
// the first validation after loading.
#include <vector>

#include "ai/affiliation.h"
#include "ai/affiliation_record.h"
#include "ai/ai_mind.h"
#include "core/error_box.h"
#include "craft/craft.h"
#include "engine/console/console.h"
#include "engine/console/nesting_depth.h"
#include "engine/core/engine.h"
#include "mission/objective.h"
#include "objects/script_entry.h"
#include "script/script_thread.h"
#include "world/dimension.h"

namespace {

// The player-action request that refreshes the objectives display.
// An event script's first run.
constexpr float kFirstRunSeconds = 0.1f;

// One more than the mission depth of the objective that is opening; 0 while none opens.
int gOpeningDepth = 0;

const Color kCompletedColor{0.0f, 1.0f, 0.0f};
const Color kFailedColor{1.0f, 0.0f, 0.0f};

void PrintLine(const String& text) {
  if (gEngine && gEngine->console) gEngine->console->Print(text.GetText());
}

void RefreshDisplay(const Objective& objective) {
  if (gEngine) gEngine->PerformAction(kRefreshObjectives, objective.GetId(), 0);
}

void ShowMessage(const char* message, const Color& color) {
  if (gEngine && message && *message) gEngine->PrintMenuText(message, color);
}

}  // namespace

void Objective::FireEvent(const char* event) {
  PrintLine(String("Event ") + event + ": " + description_);
  std::int32_t completedBefore = 0, failedBefore = 0, completedAfter = 0, failedAfter = 0;
  std::int32_t required = 0;
  bool requiredComplete = false;
  // The children it had as the event came: a child's script may load a mission that adds
  // children here, which wait for the next event (children only ever join).
  const std::size_t children = subObjectives_.size();
  for (std::size_t i = 0; i < children; ++i) {
    Objective* child = subObjectives_[i];
    completedBefore += child->completed_;
    failedBefore += child->failed_;
    if (child->TakesEvents()) child->FireEvent(event);
    if (!child->optional_) {
      requiredComplete = required == 0 ? child->completed_ : requiredComplete && child->completed_;
      ++required;
    }
    completedAfter += child->completed_;
    failedAfter += child->failed_;
  }
  if (!subObjectives_.empty()) {
    const double count = static_cast<double>(subObjectives_.size());
    if (completedBefore != completedAfter) SetNumberOrAdd("sub_completed", completedAfter / count);
    if (failedBefore != failedAfter) SetNumberOrAdd("sub_failed", failedAfter / count);
  }
  if (required > 0 && requiredComplete) Complete("");
  RunEventScript(event);
}

void Objective::RunEventScript(const char* event) {
  ScriptEntry* entry = FindEntry(event);
  ScriptThread* thread = entry ? entry->thread : nullptr;
  if (!thread) return;
  thread->Reset();
  if (!thread->Run(kFirstRunSeconds) && gEngine) gEngine->AddRunningScript(thread);
}

int Objective::OpeningDepth() { return gOpeningDepth; }

void Objective::Activate() {
  if (open_) return;
  open_ = true;
  activated_ = true;
  // A mission its scripts load now goes one deeper than its own.
  const NestingDepth opening(gOpeningDepth, missionDepth_);
  SetNumberOrAdd("status", 0.0);
  // Children marked open in the file take this "open" too, passed down while their flag is
  // set, and so do the events sent while it is handled; each then opens with an "open" of its
  // own below.
  FireEvent("open");
  RefreshDisplay(*this);
  for (const auto& entry : eventScripts_) {
    if (entry->name == "aware") ReplayAwareness();
  }
  // By index: an opening child's script may load a mission that adds children here.
  for (std::size_t i = 0; i < subObjectives_.size(); ++i) {
    Objective* child = subObjectives_[i];
    if (!child->open_) continue;
    child->open_ = false;
    child->Activate();
  }
}

void Objective::ReplayAwareness() {
  Engine* engine = gEngine;
  Dimension* world = engine ? AsDimension(engine->currentDimension) : nullptr;
  if (!world) return;
  // Scripts run by the events may change the lists walked here: each is copied first.
  const std::vector<AffiliationPort*> sides = engine->affiliations;
  for (AffiliationPort* port : sides) {
    auto* side = static_cast<Affiliation*>(port);
    AffiliationSystemRecord* record = side ? side->FindSystemRecord(world) : nullptr;
    if (!record) continue;
    const std::vector<ObjectHandle> crafts = record->own;
    for (ObjectHandle handle : crafts) {
      Craft* craft = AsCraftObject(world->GetObjectByHandle(handle));
      if (!craft || craft->GetParent() || !craft->GetAIMind()) continue;
      const std::vector<ObjectHandle> aware =
          static_cast<AIMind*>(craft->GetAIMind())->GetAwareness();
      for (ObjectHandle seen : aware) {
        zObject* object = world->GetObjectByHandle(seen);
        if (!object) continue;
        engine->SetWorldSimNumber("aware_of", static_cast<float>(object->GetId()));
        engine->SetWorldSimSymbol("aware_of_name", object->GetName());
        engine->SetWorldSimNumber("aware_who", static_cast<float>(craft->GetId()));
        engine->SetWorldSimSymbol("aware_who_name", craft->GetName());
        FireEvent("aware");
      }
    }
  }
}

void Objective::Complete(const char* message) {
  if (completed_) return;
  completed_ = true;
  SetNumberOrAdd("status", 2.0);
  ShowMessage(message, kCompletedColor);
  FireEvent("complete");
  OpenNext();
  RefreshDisplay(*this);
}

void Objective::OpenNext() {
  if (next_.GetLength() == 0) return;
  ObjectivePort* found = parent_ ? parent_->FindByName(next_.GetText()) : nullptr;
  if (!found && gEngine) found = gEngine->FindObjective(next_.GetText());
  if (Objective* next = AsObjective(found)) {
    next->Activate();
  } else {
    ShowError((String("Error: objective not found - ") + next_).GetText());
  }
}

void Objective::Fail(const char* message) {
  if (failed_) return;
  failed_ = true;
  SetNumberOrAdd("status", -2.0);
  ShowMessage(message, kFailedColor);
  FireEvent("fail");
  RefreshDisplay(*this);
}

void Objective::Validate() {
  if (validated_) return;
  validated_ = true;
  PrintLine(String("Validate: ") + description_);
  for (Objective* child : subObjectives_) child->Validate();
  // One opened already (by an objective before it in the load, completing) is not opened again.
  if (open_ && !parent_ && !activated_) {
    open_ = false;
    Activate();
  }
}
