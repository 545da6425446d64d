// The game-wide lists of the Engine: objectives, conversations and waiting conversations,
// battle-level affiliations, named timers, running scripts and the timed screen messages.
#include <algorithm>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/message_display_time.h"
#include "engine/input/message_line.h"
#include "engine/ports/factions.h"
#include "engine/ports/missions.h"
#include "engine/ports/presentation.h"
#include "platform/math/float_to_int.h"
#include "platform/render/halcyx3d.h"
#include "script/deferred_release.h"
#include "script/script_thread.h"

namespace {

// Request of the player-action dispatcher: the objectives list refreshes.
// The sound driver's sample id of the typing click.
constexpr std::int32_t kTypingClickSample = 9901;
// The room a centre text leaves at each side of the screen when it has to be drawn smaller.
constexpr float kCentreTextMargin = 10.0f;

bool NameIs(const zObject* object, const char* name) {
  return std::strcmp(object->GetName(), name ? name : "") == 0;
}

template <class T>
T* FindByObjectName(const std::vector<T*>& list, const char* name) {
  for (T* entry : list) {
    if (entry && NameIs(entry, name)) return entry;
  }
  return nullptr;
}

}  // namespace

void Engine::AddObjective(ObjectivePort* objective) {
  objectives.push_back(objective);
  PerformAction(kRefreshObjectives, objective ? objective->GetId() : 0, 0);
  objectivesChanged = true;
}

ObjectivePort* Engine::FindObjective(const char* name) {
  for (ObjectivePort* objective : objectives) {
    if (!objective) continue;
    if (NameIs(objective, name)) return objective;
    if (ObjectivePort* inner = objective->FindByName(name ? name : "")) return inner;
  }
  return nullptr;
}

void Engine::DestroyObjectives() {
  const std::vector<ObjectivePort*> doomed = std::move(objectives);
  objectives.clear();
  // An objective's own script may end the game ("endgame"): it goes after that run.
  for (ObjectivePort* objective : doomed) DeleteAfterScriptRuns(objective);
}

void Engine::AddConversation(ConversationPort* conversation) {
  if (std::find(conversations.begin(), conversations.end(), conversation) == conversations.end()) {
    conversations.push_back(conversation);
  }
}

void Engine::DestroyConversations() {
  const std::vector<ConversationPort*> doomed = std::move(conversations);
  conversations.clear();
  conversationQueue.clear();
  // A branch's own script may load the next campaign: the conversation goes after that run.
  for (ConversationPort* conversation : doomed) DeleteAfterScriptRuns(conversation);
}

ConversationPort* Engine::FindConversation(const char* name) {
  return FindByObjectName(conversations, name);
}

ConversationPort* Engine::PopListEntry() {
  if (conversationQueue.empty()) return nullptr;
  const ConversationQueueEntry entry = conversationQueue.front();
  conversationQueue.erase(conversationQueue.begin());
  if (entry.conversation) entry.conversation->SetForcedBranch(entry.branch);
  return entry.conversation;
}

AffiliationPort* Engine::FindAffiliation(const char* name) {
  for (AffiliationPort* entry : affiliations) {
    if (entry && NameIs(entry->AsObject(), name)) return entry;
  }
  return nullptr;
}

void Engine::AddRunningScript(ScriptThread* thread) {
  if (std::find(runningScripts.begin(), runningScripts.end(), thread) == runningScripts.end()) {
    runningScripts.push_back(thread);
  }
}

void Engine::RemoveRunningScript(ScriptThread* thread) { std::erase(runningScripts, thread); }

void Engine::AddTimer(const char* eventName, float seconds) {
  timers.push_back(TimerRecord{String(eventName), seconds});
}

void Engine::UpdateTimersAndScripts(float gameDt) {
  if (objectivesChanged) {
    objectivesChanged = false;
    // An objective's "open" script may end the game or load other objectives: the walk reads
    // the live list by index, so a list emptied, replaced or grown meanwhile is walked as it is
    // now (objectives added by a script are validated in the same walk).
    for (std::size_t i = 0; i < objectives.size(); ++i) {
      if (ObjectivePort* objective = objectives[i]) objective->Validate();
    }
  }

  // At most one timer fires per step; the timers after it wait for the next step.
  for (std::size_t i = 0; i < timers.size(); ++i) {
    timers[i].secondsLeft -= gameDt;
    if (timers[i].secondsLeft > 0.0f) continue;
    const String eventName = timers[i].eventName;
    timers.erase(timers.begin() + static_cast<std::ptrdiff_t>(i));
    SendObjectiveEvent(eventName.GetText());
    break;
  }

  // Threads appended by a running thread run in the same step; finished ones leave afterwards,
  // unless something started them again after they finished.
  std::vector<ScriptThread*> finished;
  for (std::size_t i = 0; i < runningScripts.size(); ++i) {
    ScriptThread* thread = runningScripts[i];
    if (thread && thread->Run(gameDt) &&
        std::find(finished.begin(), finished.end(), thread) == finished.end()) {
      finished.push_back(thread);
    }
  }
  for (ScriptThread* thread : finished) {
    if (!thread->IsFinished()) continue;
    std::erase(runningScripts, thread);
    if (thread->GetOwner() == this) delete thread;
  }
}

void Engine::PrintMenuText(const char* text, const Color& color) {
  ScreenMessage message;
  message.text = text;
  message.displayTime = static_cast<float>(GetMessageDisplayTime(text)) * 3.0f;
  message.typingTimeLeft = message.displayTime * 0.25f;
  message.typingTime = message.typingTimeLeft;
  message.color = color;
  screenMessages.push_back(std::move(message));
  if (!messageFont) messageFont = GetFont("menufont2");
}

void Engine::PrintText(const char* text, ObjectInfoPort* speaker, zObject* sender) {
  ObjectHandle handle;
  if (sender && sender->active) sender->GetIdInto(&handle.id);
  messageLines.push_back(new MessageLine(text, speaker, handle));
}

void Engine::UpdateScreenMessages(bool held) {
  if (!held && gameStep > 0.0f && !screenMessages.empty()) {
    ScreenMessage& message = screenMessages.front();
    message.displayTime -= gameStep;
    if (message.displayTime <= 0.0f) {
      screenMessages.erase(screenMessages.begin());
    } else {
      if (messageFont) {
        const std::int32_t length = static_cast<std::int32_t>(std::strlen(message.text.GetText()));
        std::int32_t shown = length;
        std::int32_t cursor = -999;
        if (message.typingTime > 0.0f && message.typingTimeLeft > 0.0f) {
          const auto hidden = plat::ToIntClamped(static_cast<float>(length) *
                                                 message.typingTimeLeft / message.typingTime);
          if (hidden > 0) shown = std::max(length - hidden, 0);
          if (hidden != message.hiddenCount) PlaySound(kTypingClickSample, 1.0f, 0.5f);
          message.hiddenCount = hidden;
          if (hidden < length) cursor = shown - 1;
        }
        const float transparency =
            message.displayTime < 2.0f ? 1.0f - message.displayTime * 0.5f : 0.0f;
        const String visible = message.text.Mid(0, shown);
        // A text wider than the screen is drawn smaller, whole, rather than cut at both edges.
        const float width = messageFont->GetTextWidth(message.text.GetText(), 1.0f);
        const float room = screenWidthF - 2.0f * kCentreTextMargin;
        const float scale = width > room && room > 0.0f ? room / width : 1.0f;
        messageFont->Print(static_cast<int>(screenWidthF * 0.5f),
                           static_cast<int>(screenHeightF * 0.5f), scale, message.color,
                           visible.GetText(), transparency, 1, cursor);
      }
      if (message.typingTimeLeft > 0.0f) {
        message.typingTimeLeft -= gameStep;
      } else {
        message.typingTimeLeft = 0.0f;
      }
    }
  }
  if (activeScene) activeScene->Flush2D();
}

void Engine::SetMessageFrame(UIWidgetPort* frame) { hudMessageWindow = frame; }
void Engine::SetMessageTextWindow(UIWidgetPort* window) { hudTextWindow = window; }
void Engine::SetSpeakerTextWindow(UIWidgetPort* window) { hudSpeakerNameWindow = window; }
void Engine::SetSpeakerPicture(UIWidgetPort* picture) { hudSpeakerPicture = picture; }
