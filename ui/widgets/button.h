// The clickable widget of menus, HUD windows, drop-down lists and replies: a caption in a
// font, optionally over the left, middle and right materials of a button style, tinted by the
// mouse state. A click plays the click sound, hands the button's message to its parent and then
// calls the click callback. A button that prints no caption shows it as a tooltip instead.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "object/message.h"
#include "ui/widgets/ui_widget.h"

struct ButtonStyle;

class Button : public UIWidget, public ButtonPort {
 public:
  static constexpr std::int32_t kTypeCode = 2001;
  using ClickCallback = std::function<void(Button*)>;

  // Sized to the caption: width = caption width + 3 x height, height = line height x 1.5.
  Button(const char* name, const char* caption, std::int32_t buttonX, std::int32_t buttonY,
         FontPort* buttonFont);
  ~Button() override;

  const char* GetName() const override { return GetTitleText(); }
  ButtonPort* GetButtonPort() override { return this; }

  // ButtonPort. The value text is the button's command text.
  void SetStyle(Engine* engine, const char* styleName) override;
  void SetMessage(Message* clickMessage) override { message.reset(clickMessage); }
  const char* GetValueText() const override { return commandText.GetText(); }
  void SetValueText(const char* value) override { commandText = value ? value : ""; }

  // The caption; the size stays. The symbol texts stay reachable by name.
  using UIWidget::GetText;
  using UIWidget::SetText;
  void SetText(const char* text);
  const char* GetText() const { return caption.GetText(); }
  void SetOnClick(ClickCallback callback) { onClick = std::move(callback); }
  // Sound, message to the parent (its hop count restored afterwards), callback.
  void Click();

  void UpdateScreenPosition(Engine* engine) override;
  void Draw(Engine* engine) override;
  void DrawSelf(Engine* engine) override;

  String caption{"OK"};
  float transparency = 0.0f;
  float textScale = 1.0f;
  float textX = 0.0f, textY = 0.0f;
  FontPort* font = nullptr;
  std::unique_ptr<Message> message;
  ButtonStyle* style = nullptr;
  ClickCallback onClick;
  zObject* ownerObject = nullptr;
  String commandText{""};

 private:
  void InitDefaults();
  // Inside a widget parent only while wholly within its client rows (a fixed button above them,
  // in the caption strip, always is).
  bool InsideParentRows();
};
