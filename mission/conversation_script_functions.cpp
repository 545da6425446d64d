#include "mission/conversation_script_functions.h"

#include <cstdint>

#include "ai/worldsim/affiliation_manager.h"
#include "ai/worldsim/sim_unit.h"
#include "core/error_box.h"
#include "core/string.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "mission/conversation_branch.h"
#include "mission/script_call_values.h"
#include "world/dimension.h"

namespace {

using script_call::IntArg;
using script_call::TextArg;

constexpr std::int32_t kBeginConversation = 77;
constexpr std::int32_t kSetConversation = 78;
constexpr std::int32_t kOpenBranch = 79;
constexpr std::int32_t kCloseBranch = 80;

// a1 at most 1 names an object of the current world: the unit whose craft it is starts its
// conversation, anything else names a conversation of the mission. A larger a1 is the id of a
// unit or group.
void BeginConversation(ScriptCallFrame& frame) {
  if (!gEngine) return;
  const char* title = TextArg(frame, 1);
  if (frame.args[0].number > 1.0) {
    AffiliationManager* manager = CurrentWorldSimulation();
    if (!manager) return;
    gEngine->StartConversationByObject(manager->FindSimObjectById(IntArg(frame, 0)), title);
    return;
  }
  Dimension* world = AsDimension(gEngine->currentDimension);
  if (!world) return;
  const char* name = TextArg(frame, 0);
  Craft* craft = AsCraftObject(world->FindObjectByName(name));
  if (craft && craft->simUnit) {
    gEngine->StartConversationByObject(craft->simUnit, title);
  } else {
    gEngine->StartConversationByName(name, title);
  }
}

// A unit or group (by id when a1 is a number, else by name) gets the conversation of the
// mission named a2 as its own; none when the mission has no such conversation.
void SetConversation(ScriptCallFrame& frame) {
  AffiliationManager* manager = CurrentWorldSimulation();
  if (!manager || !gEngine) return;
  const ScriptValue& who = frame.args[0];
  WorldSimObject* object = who.type == ScriptValue::kNumber
                               ? manager->FindSimObjectById(IntArg(frame, 0))
                               : manager->FindSimObjectByName(who.text.GetText());
  if (!object) return;
  if (object->GetTypeCode() == kTypeSimUnit) {
    // A unit lets go of the empty conversation it owned.
    static_cast<SimUnit*>(object)->TakeConversation(TextArg(frame, 1));
  } else {
    object->conversation = gEngine->FindConversation(TextArg(frame, 1));
  }
}

// The branch of the title (a2) in the mission's conversation a1; a message box names what is
// missing.
ConversationBranch* NamedBranch(const ScriptCallFrame& frame) {
  if (!gEngine) return nullptr;
  const String conversationName(TextArg(frame, 0));
  ConversationPort* conversation = gEngine->FindConversation(conversationName.GetText());
  if (!conversation) {
    ShowError((String("Conversation not found: ") + conversationName).GetText());
    return nullptr;
  }
  ConversationBranchPort* branch = conversation->FindBranchByTitle(TextArg(frame, 1));
  if (!branch) {
    ShowError(
        (String("Conversation branch not found: ") + conversationName + ", " + TextArg(frame, 1))
            .GetText());
    return nullptr;
  }
  return static_cast<ConversationBranch*>(branch);
}

void OpenBranch(ScriptCallFrame& frame) {
  if (ConversationBranch* branch = NamedBranch(frame)) branch->Open();
}

void CloseBranch(ScriptCallFrame& frame) {
  if (ConversationBranch* branch = NamedBranch(frame)) branch->Close();
}

}  // namespace

void RegisterConversationScriptFunctions() {
  static constexpr script_call::FunctionEntry kFunctions[] = {
      {kBeginConversation, BeginConversation},
      {kSetConversation, SetConversation},
      {kOpenBranch, OpenBranch},
      {kCloseBranch, CloseBranch},
  };
  script_call::RegisterFunctions(kFunctions);
}
