// Conversations on an Engine with a small message window that plays them the way the HUD's
// does: showing one selects its first branch, Play asks for lines until none comes, Close
// resets it and shows the next waiting one. Conversations are read from text whose blocks are
// separated by "BLOCK" lines, as a conversation file groups them.
#pragma once

#include <string>
#include <vector>

#include "engine/ports/presentation.h"
#include "mission/conversation.h"
#include "tests/engine/console/console_fixture.h"
#include "tests/mission/conversation_text.h"

class TestMessageWindow : public MessageWindowPort {
 public:
  UIWidgetPort* GetSpeakerPicture() const override { return nullptr; }
  ConversationPort* GetOpenConversation() const override { return shown; }
  void ShowConversation(ConversationPort* conversation) override {
    shown = static_cast<Conversation*>(conversation);
    if (shown) shown->SelectFirstOpenBranch();
  }
  // Resets the conversation and shows the first waiting one.
  void Close(Engine& engine) {
    if (shown) shown->Reset();
    shown = nullptr;
    if (ConversationPort* next = engine.PopListEntry()) ShowConversation(next);
  }

  Conversation* shown = nullptr;
};

// "speaker: text" of a line; "-" for none.
inline std::string Said(const ConversationLine* line) {
  return line ? line->speaker.GetText() + std::string(": ") + line->text.GetText() : "-";
}

// The titles of the reply list, joined by "|".
inline std::string Replies(const Conversation& conversation) {
  std::string joined;
  for (const ConversationBranch* reply : conversation.GetReplies()) {
    if (!joined.empty()) joined += "|";
    joined += reply->title.GetText();
  }
  return joined;
}

// Every line Advance hands out until it gives none (at most 50), then "[" replies "]".
inline std::vector<std::string> PlayToPause(Conversation& conversation) {
  std::vector<std::string> shown;
  for (int i = 0; i < 50; ++i) {
    const ConversationLine* line = conversation.Advance();
    if (!line) break;
    shown.push_back(Said(line));
  }
  shown.push_back("[" + Replies(conversation) + "]");
  return shown;
}

class ConversationFixture : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    engine->conversationWindow = &window;
  }
  void TearDown() override {
    engine->conversationWindow = nullptr;
    ConsoleFixture::TearDown();
  }

  // The conversations of the text (begun, in the Engine's list); the last one is returned.
  Conversation* Read(const std::string& text) { return ReadConversations(*engine, text); }

  TestMessageWindow window;
};
