#include "ai/ai_mind_factories.h"

#include "ai/ai_action.h"
#include "ai/ai_mind.h"
#include "craft/craft.h"
#include "engine/ports/factories.h"
#include "script/script_hooks.h"

namespace {

// ai_submit_action queues, ai_exec_action runs now, ai_change_action replaces the current
// order (which is deleted) and runs now. An object that is no order is left alone.
void GiveActionToMind(zObject* mindObject, zObject* actionObject, AiHandOver how) {
  AIMind* mind = AsAIMind(mindObject);
  AIAction* action = AsAIAction(actionObject);
  if (!mind || !action) return;
  if (how == AiHandOver::kChange) mind->RemoveAction(mind->GetCurrentAction());
  mind->SubmitAction(action, how != AiHandOver::kSubmit);
}

}  // namespace

void RegisterAIMindFactories(EngineFactories& factories) {
  factories.createAIMind = [](WorldObjectPort* craft) -> AIMindPort* {
    return new AIMind(AsCraftObject(craft));
  };
  ScriptHooks& hooks = GetScriptHooks();
  hooks.craftMind = [](zObject* object) -> zObject* {
    Craft* craft = AsCraftObject(object);
    return craft ? craft->aiMind : nullptr;
  };
  hooks.giveActionToMind = GiveActionToMind;
}
