/*
 * Gives orders their shared behaviour: a default step that does nothing and never finishes, and a
 * result and finish event passed to the mind's craft under the names held by the setters.
 */
#include "ai/ai_action.h"

#include "ai/ai_mind.h"
#include "craft/craft.h"
#include "script/script_thread.h"

AIAction::AIAction() { typeCode = kTypeAction; }

AIAction::~AIAction() { ScriptThread::EndPendingAction(GetId()); }

// Forwards to the virtual Update, so an order that overrides only that does the same work while
// suspended.
bool AIAction::Run(AIMind* mind, float dt) { return Update(mind, dt); }

bool AIAction::Update(AIMind*, float) { return false; }

void AIAction::SetFinishEvent(const char* text) { finishEvent_ = String(text ? text : ""); }

void AIAction::FireFinishEvent(AIMind* mind) {
  Craft* craft = mind ? mind->GetCraft() : nullptr;
  if (craft && finishEvent_.GetLength() > 0) craft->TriggerEvent(finishEvent_.GetText());
}

void AIAction::SetResultVariable(const char* text) { resultVariable_ = String(text ? text : ""); }

void AIAction::ReportResult(AIMind* mind, const char* text) {
  Craft* craft = mind ? mind->GetCraft() : nullptr;
  if (craft && resultVariable_.GetLength() > 0) {
    craft->SetTextOrAdd(resultVariable_.GetText(), text ? text : "");
  }
}

void AIAction::ReportResultNumber(AIMind* mind, double value) {
  Craft* craft = mind ? mind->GetCraft() : nullptr;
  if (craft && resultVariable_.GetLength() > 0) {
    craft->SetNumberOrAdd(resultVariable_.GetText(), value);
  }
}

AIAction* AsAIAction(zObject* object) {
  if (!object) return nullptr;
  const std::int32_t code = object->GetTypeCode();
  // The range test needs the order codes to stay contiguous, and the cast needs every object with
  // a code from 1090 to 1093 to be an AIAction.
  return code >= AIAction::kTypeAction && code <= AIAction::kTypeFollow
             ? static_cast<AIAction*>(object)
             : nullptr;
}
