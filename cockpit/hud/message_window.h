// The conversation window of the flight HUD: a 700 x 128 frame in the top-left corner with the
// speaker's picture and name, the spoken line and a column of reply buttons. It plays the
// conversation it is shown line by line (each line stays 1.5 s plus 0.05 s per character of
// game time), then offers the replies; a click on one plays the chosen branch. A
// world-simulation unit's conversation without replies becomes a wingman dialogue whose buttons
// ("What's your status", "Help me out here!", "Never mind") send the request to the unit's
// craft. The HUD builder makes the one window, which is the Engine's conversation window.
//
//   auto* window = new MessageWindow(&engine);   // adds its frame and picture to the screen
//   engine.conversationWindow = window;
//   engine.AddWindow(window);
//
// The window object itself draws nothing: its frame (holding the texts and the buttons) and its
// speaker picture are windows of the screen, which the screen deletes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ports/presentation.h"
#include "ui/widgets/ui_widget.h"

class Button;
class Conversation;
class ConversationLine;
class Craft;
class ImageWidget;
class ListWindow;
class RenderMaterial;
class TextWindow;

class MessageWindow : public UIWidget, public MessageWindowPort {
 public:
  static constexpr std::int32_t kFrameWidth = 700;
  static constexpr std::int32_t kFrameHeight = 128;
  // The first reply button's y in the frame, its x, and the gap below each reply.
  static constexpr std::int32_t kRepliesY = 35;
  static constexpr std::int32_t kRepliesX = 75;
  static constexpr std::int32_t kReplyGap = 5;

  // Builds the frame, the picture and the two texts and adds the frame and the picture to the
  // current screen (the argument is not used: the one Engine serves).
  explicit MessageWindow(Engine* engine);
  // Stops being the Engine's conversation window; the frame and the picture stay with the
  // screen.
  ~MessageWindow() override;

  // ---- The Engine's side -------------------------------------------------------------------
  UIWidgetPort* GetSpeakerPicture() const override;
  ConversationPort* GetOpenConversation() const override;
  void ShowConversation(ConversationPort* shown) override;
  // The shown conversation is being deleted: the window lets go of it at once and closes at
  // the next update.
  void ForgetConversation(ConversationPort* going) override;

  // ---- Playing -----------------------------------------------------------------------------
  // Opens the window on the conversation (null: it closes at once).
  void Show(Conversation* shown);
  // defer false: closes now (replies deleted, frame and picture faded out, the conversation
  // reset) and shows the next waiting conversation; defer true: at the next update.
  void Close(bool defer);
  // Chooses reply index of the shown conversation; its lines follow at the next update.
  void SelectReply(std::int32_t index);
  // The next line, else the reply menu, else the wingman dialogue, else closing.
  void Rebuild();
  // Speaker picture, speaker name and text of one line; the line's display time starts.
  void ShowLine(const ConversationLine& line);

  // The per-frame step (a pending close, the line timer), then the screen position.
  void UpdateScreenPosition(Engine* engine) override;
  void DrawSelf(Engine*) override {}

  Conversation* GetConversation() const { return conversation; }
  const std::vector<Button*>& GetReplyButtons() const { return replyButtons; }
  ListWindow* GetFrame() const { return frame; }
  TextWindow* GetMessageText() const { return messageText; }
  TextWindow* GetSpeakerText() const { return speakerText; }
  ImageWidget* GetPicture() const { return picture; }
  float GetTimer() const { return timer; }
  bool IsClosePending() const { return closePending; }

 private:
  void DeleteReplies();
  // A reply button in the frame at y with its caption and id text.
  void AddReply(const char* caption, const char* id, std::int32_t replyY);
  // The speaker display: picture, name (line breaks as blanks) and name colour.
  void SetSpeaker(RenderMaterial* icon, const char* name, const Color& color);
  // Speaker and buttons of a unit's conversation without replies; false when it cannot be
  // offered (the window then closes).
  bool ShowWingmanDialogue();
  // The reply buttons' line height: the font's, or 1 without a font.
  std::int32_t LineHeight() const;

  Conversation* conversation = nullptr;
  std::vector<Button*> replyButtons;  // children of the frame
  ListWindow* frame = nullptr;
  TextWindow* messageText = nullptr;
  TextWindow* speakerText = nullptr;
  ImageWidget* picture = nullptr;
  FontPort* font = nullptr;
  float timer = 0.0f;
  bool closePending = false;
};

// The craft the world simulation's unit stands for in the current world, by its craft id;
// null when the conversation has no unit owner or the craft is not there.
Craft* ConversationUnitCraft(const Conversation* conversation);

// The HUD's one conversation window on the current screen: its frame and picture, then the
// window itself, which becomes the Engine's conversation window.
MessageWindow* BuildConversationWindow(Engine& engine);
