/*
 * Plays a conversation in a frame with a speaker picture, driven by one countdown. Show selects
 * the first open branch and calls Rebuild, which asks the conversation for its next line; ShowLine
 * displays that line and sets the timer, and UpdateScreenPosition counts it down and calls Rebuild
 * again. Once no line is left, Rebuild offers the replies, else tries the wingman dialogue, else
 * closes. SelectReply restarts the countdown after a choice. A close can wait for the next update,
 * and a completed one asks the engine for the next waiting conversation.
 */
#include "cockpit/hud/message_window.h"

#include <cstdint>
#include <string>

#include "ai/affiliation.h"
#include "ai/ai_mind.h"
#include "ai/worldsim/sim_unit.h"
#include "cockpit/cockpit_state.h"
#include "cockpit/hud/conversation_buttons.h"
#include "cockpit/hud/message_window_text.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/core/message_display_time.h"
#include "mission/conversation.h"
#include "objects/object_info.h"
#include "ui/widgets/button.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/list_window.h"
#include "ui/widgets/text_window.h"
#include "world/dimension.h"

namespace message_parts {

constexpr const char* kDefaultIcon = "icon-default";
constexpr const char* kUnknownSpeaker = "Unknown";
// Just above zero, so the timer counts as running and the next game step, say 0.016, takes it
// below zero and triggers Rebuild. A timer at or below zero means that no update is due.
constexpr float kNextUpdate = 0.0001f;
const Color kWhite{1.0f, 1.0f, 1.0f};
const Color kReplyColor{1.0f, 1.0f, 0.5f};
const Color kReplyHoverColor{1.0f, 1.0f, 0.0f};

// The text on one line, the window laid out again.
void ShowText(TextWindow* window, const char* text) {
  if (!window) return;
  window->text = text ? text : "";
  window->text.ReplaceAll("\n", " ");
  window->Resize(-1, -1);
}

SimUnit* OwnerUnit(const Conversation* conversation) {
  zObject* owner = conversation ? conversation->GetOwner() : nullptr;
  // The type code is checked before the downcast, so an owner of another kind gives null, just
  // like a missing owner.
  return owner && owner->GetTypeCode() == kTypeSimUnit ? static_cast<SimUnit*>(owner) : nullptr;
}

// A craft's or a faction's information block is named after its block ("info"): the window
// names the object itself, by its full name (its name when it has none).
const char* ShownName(const zObject& object) {
  const char* fullName = object.GetFullName();
  return fullName && *fullName ? fullName : object.GetName();
}

// The craft holds an order, running or waiting.
bool HasOrders(const Craft& craft) {
  const AIMind* mind = AsAIMind(craft.aiMind);
  return mind && (mind->GetQueueCount() > 0 || mind->GetCurrentAction());
}

// A speaker found for a line: its picture, name and colour.
struct Speaker {
  RenderMaterial* icon = nullptr;
  std::string name;
  Color color{1.0f, 1.0f, 1.0f};
};

// The speaker of a world object's information record with an icon.
bool TakeObjectRecord(const WorldObject* object, Speaker& speaker) {
  ObjectInfo* record = object ? object->GetInfo() : nullptr;
  // The speaker is written only on success, so the caller's defaults survive a null object, a
  // missing record or a record without an icon.
  if (!record || !record->GetIcon()) return false;
  speaker = Speaker{record->GetIcon(), ShownName(*object), record->GetThemeColor()};
  return true;
}

// A faction of that name with an icon; else, over every faction in order, a person of that
// name with an icon who is not the faction's fallback speaker (the last one found).
void FindNamedSpeaker(Engine& engine, const char* id, Speaker& speaker) {
  if (TakeObjectRecord(AsAffiliationObject(engine.FindAffiliation(id)), speaker)) return;
  for (AffiliationPort* port : engine.affiliations) {
    const Affiliation* side = AsAffiliationObject(port);
    ObjectInfo* person = side ? side->GetPerson(id, true) : nullptr;
    if (!person || !person->GetIcon() || person == side->GetSystemSpeaker()) continue;
    speaker = Speaker{person->GetIcon(), person->GetName(), person->GetThemeColor()};
  }
}

}  // namespace message_parts

Craft* ConversationUnitCraft(const Conversation* conversation) {
  const SimUnit* unit = message_parts::OwnerUnit(conversation);
  if (!unit || !CurrentDimension) return nullptr;
  return AsCraftObject(CurrentDimension->FindObjectById(unit->craftId, false));
}

MessageWindow::MessageWindow(Engine*) {
  Engine& engine = *gEngine;
  FontPort* smallFont = engine.GetFont("smallfont");
  frame = new ListWindow("textwnd", "", 1, 1, kFrameWidth, kFrameHeight, smallFont);
  frame->SetWindowStyle(&engine, "messagewindow");
  frame->tileFill = true;
  // Frame and picture start out disabled; Show enables them and Close disables them again.
  frame->disabled = true;
  frame->fixed = true;
  engine.AddWindow(frame);

  picture = new ImageWidget(8, 7, 72, 67, nullptr, smallFont);
  picture->visible = true;
  picture->tooltipText = "speaker";
  picture->SetParent(frame);
  picture->disabled = true;
  picture->fixed = true;
  engine.AddWindow(picture);

  FontPort* textFont = engine.GetFont("arial18");
  // Both texts wrap at the frame's inner right edge; a long line makes the frame taller.
  speakerText = new MessageWindowText(frame, "", textFont, 100, 15);
  speakerText->widgetName = "xspkr-txt-area";
  speakerText->fixed = true;
  messageText = new MessageWindowText(frame, "", textFont, 100, 35);
  messageText->widgetName = "xmsg-txt-area";
  messageText->fixed = true;
}

MessageWindow::~MessageWindow() {
  // The engine's pointer is cleared only if it still names this window, so deleting an old window
  // does not unregister its successor.
  if (gEngine && gEngine->conversationWindow == this) gEngine->conversationWindow = nullptr;
}

UIWidgetPort* MessageWindow::GetSpeakerPicture() const { return picture; }

ConversationPort* MessageWindow::GetOpenConversation() const { return conversation; }

void MessageWindow::ShowConversation(ConversationPort* shown) {
  // The game's only conversations are Conversation objects.
  Show(static_cast<Conversation*>(shown));
}

void MessageWindow::ForgetConversation(ConversationPort* going) {
  if (!going || going != conversation) return;
  // Cleared before the deferred close, because Close(false) calls Reset on the conversation and by
  // then this one may no longer exist.
  conversation = nullptr;
  Close(true);
}

void MessageWindow::Show(Conversation* shown) {
  conversation = shown;
  visible = true;
  SetDisabled(false);
  frame->SetDisabled(false);
  picture->SetDisabled(false);
  timer = message_parts::kNextUpdate;
  closePending = false;
  // Needed before Rebuild: LineHeight and AddReply read this font, and it is null until the first
  // Show.
  font = gEngine->GetFont("arial18");
  FitMessageFrameToScreen(*frame, kFrameWidth, *gEngine);
  // Comes before Rebuild, whose Advance call takes its lines from the selected branch. With a null
  // conversation Rebuild goes straight to Close(false).
  if (conversation) conversation->SelectFirstOpenBranch();
  Rebuild();
}

void MessageWindow::Close(bool defer) {
  if (defer) {
    closePending = true;
    return;
  }
  closePending = false;
  DeleteReplies();
  frame->SetDisabled(true);
  picture->SetDisabled(true);
  if (conversation) conversation->Reset();
  conversation = nullptr;
  // Has to come last: Show stores the next conversation and enables the frame and picture again,
  // which the steps above would otherwise undo.
  if (ConversationPort* next = gEngine->PopListEntry()) ShowConversation(next);
}

void MessageWindow::SelectReply(std::int32_t index) {
  if (!conversation || index < 0 ||
      index >= static_cast<std::int32_t>(conversation->GetReplies().size())) {
    return;
  }
  conversation->SelectBranch(index);
  timer = message_parts::kNextUpdate;
  // The buttons are disabled rather than deleted, since the call can come from a click on one of
  // them. They stay until the next reply menu, wingman dialogue or close deletes them, and cannot
  // be chosen twice meanwhile.
  for (Button* button : replyButtons) button->SetDisabled(true);
}

void MessageWindow::UpdateScreenPosition(Engine* engine) {
  // A pending close takes precedence over the timer, so no further line appears in that update.
  // Without an engine the step is 0 and the countdown stands still.
  if (closePending) {
    Close(false);
  } else if (timer > 0.0f) {
    timer -= engine ? engine->gameStep : 0.0f;
    if (timer <= 0.0f) Rebuild();
  }
  UIWidget::UpdateScreenPosition(engine);
}

void MessageWindow::Rebuild() {
  if (!conversation) {
    Close(false);
    return;
  }
  // A further line of the branch, or the first one where the conversation moves on to.
  if (ConversationLine* line = conversation->Advance()) {
    ShowLine(*line);
    return;
  }
  const std::vector<ConversationBranch*>& replies = conversation->GetReplies();
  if (replies.empty()) {
    if (!ShowWingmanDialogue()) Close(false);
    return;
  }
  DeleteReplies();
  // The replies start at y 35, where the message text also sits, so the text is emptied first. No
  // timer is started here: the menu waits for SelectReply or a close.
  message_parts::ShowText(messageText, "");
  const std::int32_t step = LineHeight() + kReplyGap;
  for (std::size_t i = 0; i < replies.size(); ++i) {
    const std::int32_t index = static_cast<std::int32_t>(i);
    // The button's id text is the reply's index, the number SelectReply expects. With a font
    // height of 18 the step is 23, which puts the replies at y 35, 58 and 81.
    AddReply(replies[i]->title.GetText(), std::to_string(index).c_str(), index * step + kRepliesY);
  }
}

void MessageWindow::ShowLine(const ConversationLine& line) {
  message_parts::ShowText(messageText, line.text.GetText());
  timer = static_cast<float>(GetMessageDisplayTimeOf(&line.text));
  Engine& engine = *gEngine;
  message_parts::Speaker speaker{engine.FindMaterial(message_parts::kDefaultIcon),
                                 message_parts::kUnknownSpeaker, message_parts::kWhite};
  const SimUnit* unit = message_parts::OwnerUnit(conversation);
  // Speaker "-1" is the player craft and "-2" the craft of the unit owning the conversation; a
  // "-2" without such a unit falls through to the lookup by name. If nothing is found, the default
  // icon and "Unknown" remain.
  if (line.speaker == "-1") {
    message_parts::TakeObjectRecord(AsWorld(engine.playerCraft), speaker);
  } else if (line.speaker == "-2" && unit) {
    message_parts::TakeObjectRecord(ConversationUnitCraft(conversation), speaker);
  } else {
    message_parts::FindNamedSpeaker(engine, line.speaker.GetText(), speaker);
  }
  SetSpeaker(speaker.icon, speaker.name.c_str(), speaker.color);
}

bool MessageWindow::ShowWingmanDialogue() {
  const SimUnit* unit = message_parts::OwnerUnit(conversation);
  Craft* player = AsCraftObject(gEngine->playerCraft);
  const Affiliation* playerSide = player ? player->GetAffiliation() : nullptr;
  if (!unit || !playerSide) return false;
  DeleteReplies();
  message_parts::ShowText(messageText, "");
  // The unit's own address serves as the key here, whereas ConversationUnitCraft searches by
  // craftId.
  Craft* craft = CurrentDimension ? AsCraftObject(CurrentDimension->FindObjectByNodeKey(
                                        reinterpret_cast<std::intptr_t>(unit)))
                                  : nullptr;
  if (!craft) return false;

  const Affiliation* side = craft->GetAffiliation();
  // The craft's own record comes first, then its side's record under the craft's name in white,
  // and finally the default icon.
  if (ObjectInfo* record = craft->GetInfo()) {
    SetSpeaker(record->GetIcon(), message_parts::ShownName(*craft), record->GetThemeColor());
  } else if (ObjectInfo* sideRecord = side ? side->GetInfo() : nullptr) {
    SetSpeaker(sideRecord->GetIcon(), craft->GetFullName(), message_parts::kWhite);
  } else {
    SetSpeaker(gEngine->FindMaterial(message_parts::kDefaultIcon), craft->GetFullName(),
               message_parts::kWhite);
  }

  // A craft without orders, or one whose side is the player side's enemy, gets no buttons. The
  // speaker has already been set by now, but Rebuild closes the window on false.
  if (!message_parts::HasOrders(*craft) || playerSide->IsEnemy(side)) return false;
  const std::int32_t step = LineHeight();
  auto add = [this, step](const char* caption, const char* id) {
    // Placing by the number of buttons so far leaves no hole when the optional one is skipped: at
    // line height 18, "Never mind" lands at y 71 with it and at 53 without it.
    AddReply(caption, id, static_cast<std::int32_t>(replyButtons.size()) * step + kRepliesY);
  };
  add("What's your status", "req_status");
  if (craft->IsAtBattleStations()) add("Help me out here!", "req_cover");
  add("Never mind", "req_cancel");
  return true;
}

void MessageWindow::DeleteReplies() {
  for (Button* button : replyButtons) delete button;
  // The list must be emptied along with the deletes, because SelectReply walks it and its size
  // positions the wingman buttons.
  replyButtons.clear();
}

void MessageWindow::AddReply(const char* caption, const char* id, std::int32_t replyY) {
  auto* button = new Button("opt", caption, kRepliesX, replyY, font);
  button->SetOnClick(OnReplyButtonClick);
  button->SetParent(frame);
  button->normalColor = message_parts::kReplyColor;
  button->hoverColor = message_parts::kReplyHoverColor;
  button->fixed = true;
  button->ownerObject = this;
  button->SetDisabled(false);
  button->visible = true;
  // Holds either a decimal reply index, from Rebuild, or a "req_" word, from the wingman dialogue.
  button->SetValueText(id);
  replyButtons.push_back(button);
}

void MessageWindow::SetSpeaker(RenderMaterial* icon, const char* name, const Color& color) {
  picture->SetPicture(icon);
  speakerText->SetTextColor(color);
  message_parts::ShowText(speakerText, name);
}

std::int32_t MessageWindow::LineHeight() const { return font ? font->GetHeight() : 1; }

MessageWindow* BuildConversationWindow(Engine& engine) {
  auto* window = new MessageWindow(&engine);
  // This is a plain pointer, which the window's destructor resets.
  engine.conversationWindow = window;
  engine.AddWindow(window);
  return window;
}
