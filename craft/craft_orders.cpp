// The craft's side of the AI orders: boarding requests answered with a board order, the
// autopilot mind that carries out a pick-up request.
#include <string>

#include "ai/affiliation.h"
#include "ai/ai_action_dock.h"
#include "ai/ai_action_pickup.h"
#include "ai/ai_mind.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "objects/object_info.h"
#include "objects/object_settings.h"
#include "script/script_thread.h"

namespace {

// Whether the mind already keeps a board order toward the requester waiting in its queue
// (one that an order run in its place interrupted).
bool BoardingWaits(const AIMind& mind, const Craft* requester) {
  for (std::int32_t i = 0; i < mind.GetQueueCount(); ++i) {
    const auto* dock = dynamic_cast<const AIActionDock*>(mind.GetQueuedAction(i));
    if (dock && dock != mind.GetCurrentAction() && dock->Boards(requester)) return true;
  }
  return false;
}

}  // namespace

bool Craft::HandleBoardingRequest(Craft* requester, bool answer) {
  Affiliation* side = GetAffiliation();
  if (!requester || !requester->GetAffiliation() || !side) return false;
  if (!side->IsAlly(requester->GetAffiliation())) {
    if (answer) {
      SayPhrase("taunt", true);
      const std::string line = std::string(requester->GetFullName()) + ": " + GetFullName() +
                               " does not wish board you at this time.";
      if (Engine* engine = ObjectEngine()) {
        engine->PrintText(line.c_str(), speaker_ ? speaker_->AsPort() : nullptr, this);
      }
    }
    return false;
  }
  if (AIMind* mind = AsAIMind(aiMind)) {
    AIAction* current = mind->GetCurrentAction();
    if (current && !current->interruptible) {
      if (answer) SayPhrase("negative", true);
      return false;
    }
    // A board order of this craft that asks for the same pick-up again would stack one more
    // order each time and restart the carrier's pick-up: the one waiting goes on instead.
    if (!BoardingWaits(*mind, requester)) {
      auto* board = new AIActionDock(requester, true);
      mind->SubmitAction(board, true);
      if (ScriptThread* thread = mind->GetScriptThread()) thread->AddPendingAction(board->GetId());
    }
    SayPhrase("ok", true);
  }
  SetNumberOrAdd("waiting_for_pickup", 1.0);
  flightControl = false;
  return true;
}

void Craft::StartPickup(WorldObject* object) {
  if (!autopilotMind) autopilotMind = new AIMind(this);
  AIMind* mind = AsAIMind(autopilotMind);
  mind->ClearActions();
  mind->SubmitAction(new AIActionAutopilot(object), false);
  autopilotManual = false;
  autopilotOn = true;
}
