#include "engine/console/text_panel.h"

#include "core/text_number.h"
#include "engine/core/engine.h"
#include "engine/input/key_codes.h"
#include "object/message.h"
#include "platform/input/device_state.h"

namespace {

using namespace key_code;

// A timer of 10.0 marks a key seen held for the first time; it fires at once.
constexpr float kFreshPress = 10.0f;

}  // namespace

TextPanel::TextPanel() : commandText_("") {}

TextPanel::~TextPanel() = default;

const String* TextPanel::GetHistoryEntry(std::int32_t index) const {
  if (index < 0 || index >= GetHistoryCount()) return nullptr;
  return history_[static_cast<std::size_t>(index)].get();
}

void TextPanel::ClearCommandLine() {
  cursor_ = 0;
  historyIndex_ = GetHistoryCount() - 1;
  commandText_ = "";
}

void TextPanel::HandleKeyInput() {
  Engine* engine = gEngine;
  if (!engine) return;
  // Keys act once per refresh of the key states. The console is also drawn from inside a
  // command that prints, with the states the line was sent with: acting on them again there
  // repeated a held key once per printed line and typed keys pressed after Enter into the line
  // just sent, where the echo dropped them. Keys pressed meanwhile wait, in order, in the input
  // layer for the next refresh.
  if (engine->keyStateRefreshes == actedOnRefresh_) return;
  actedOnRefresh_ = engine->keyStateRefreshes;
  std::int32_t* keyDown = engine->keyStates;
  const float dt = engine->frameSeconds;
  for (int k = 0; k < kRepeatTimerCount; ++k) {
    float& t = repeatTimers_[k];
    if (keyDown[k]) {
      if (t == 0.0f) {
        t = kFreshPress;
      } else {
        t += dt;
      }
    } else {
      // A release also ends Enter's hold-back, so an Enter pressed soon after a send is not lost.
      t = 0.0f;
    }
  }
  for (int k = 0; k < kRepeatTimerCount; ++k) {
    float& t = repeatTimers_[k];
    // The delay is read again for every key: a command sent by Enter may change "kb_repeat".
    if (t > engine->keyRepeat) {
      t = t >= kFreshPress ? 0.01f : 1.5f;
      ActOnKey(k, keyDown);
    }
  }
}

void TextPanel::ActOnKey(int scanCode, const std::int32_t* keyDown) {
  switch (scanCode) {
    case kBackspace:
      if (cursor_ > 0) {
        commandText_ = commandText_.Mid(0, cursor_ - 1) + commandText_.Mid(cursor_, -1);
        --cursor_;
      }
      return;
    case kLeft:
      if (cursor_ > 0) --cursor_;
      return;
    case kRight:
      if (cursor_ < commandText_.GetLength()) ++cursor_;
      return;
    case kUp:
    case kDown:
      if (!keyDown[kLeftAlt]) MoveInHistory(scanCode == kUp ? -1 : 1);
      return;
    case kEnter:
      SendLine();
      return;
    default:
      break;
  }
  // What the key's last press typed on the player's layout, with Shift, AltGr and dead keys as
  // they were then: so a held or a quickly tapped "_" types "_" even after Shift is let go.
  for (const char c : plat::input::Devices().GetKeyText(scanCode)) InsertCharacter(c);
}

void TextPanel::MoveInHistory(int step) {
  historyIndex_ += step;
  if (historyIndex_ < 0) historyIndex_ = 0;
  if (historyIndex_ >= GetHistoryCount()) historyIndex_ = GetHistoryCount() - 1;
  if (const String* entry = GetHistoryEntry(historyIndex_)) commandText_ = *entry;
  cursor_ = commandText_.GetLength();
}

void TextPanel::InsertCharacter(char c) {
  const char text[2] = {c, '\0'};
  commandText_ = commandText_.Mid(0, cursor_) + text + commandText_.Mid(cursor_, -1).GetText();
  ++cursor_;
}

void TextPanel::SendLine() {
  // Enter reads as released until the next poll, and while it is held its timer holds it back
  // a second beyond the repeat delay.
  repeatTimers_[kEnter] = -1.0f;
  if (gEngine) gEngine->keyStates[kEnter] = 0;

  CommandEvent event(kCommandCode, nullptr, 1, 0, commandText_.GetText(), nullptr, nullptr,
                     nullptr);
  history_.push_back(std::make_unique<String>(commandText_));
  historyIndex_ = GetHistoryCount();
  if (target_) target_->HandleEvent(&event);
}
