// A drop-down choice: a button showing the current choice that opens a list of option buttons
// below it; taking an option makes it the current choice, closes the list and sends the
// choice message to the select window's parent.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "object/message.h"
#include "ui/widgets/ui_widget.h"

class Button;
class ListWindow;
struct UIStyle;

class SelectWindow : public UIWidget, public SelectWindowPort {
 public:
  static constexpr std::int32_t kTypeCode = 2005;
  static constexpr std::int32_t kOpen = 800006;
  static constexpr std::int32_t kChoose = 800007;

  // The open button shows the initial text; the window keeps the open button's size + 1.
  SelectWindow(const char* initialText, FontPort* font, float lineHeightFactor,
               std::int32_t windowX, std::int32_t windowY, std::int32_t sixthValue);
  ~SelectWindow() override;

  SelectWindowPort* GetSelectWindowPort() override { return this; }

  // SelectWindowPort.
  void SetStyles(Engine* engine, const char* openButtonStyle, const char* listStyle) override;
  void AddOption(const char* name, const char* caption) override;
  void SetSelectedText(const char* text) override;
  const char* GetSelectedText() const override { return selectedText.GetText(); }
  void SetMessage(Message* message) override { SetChoiceMessage(message); }
  FontPort* GetFont() const override { return font; }

  void SetChoiceMessage(Message* message) { choiceMessage.reset(message); }
  // What the open button shows.
  const char* GetShownText() const;
  ListWindow* GetList() const { return list; }
  const std::vector<Button*>& GetOptions() const { return options; }
  Button* GetOpenButton() const { return openButton; }

  void HandleEvent(Message* message) override;
  void SendMessage(zObject* sender, std::int32_t code, std::int32_t hops, std::int32_t p1,
                   std::int32_t p2, std::int32_t p3, std::int32_t p4) override;
  void Draw(Engine* engine) override;
  void UpdateScreenPosition(Engine* engine) override;
  // The window keeps its size.
  void Resize(std::int32_t, std::int32_t) override {}
  void SetInteractive(bool on) override;

  void LayoutOptions();
  void OpenList();
  void CloseList();
  void SendChoice();

  std::vector<Button*> options;
  std::int32_t sixth = 0;
  String selectedText{""};
  String initialText{""};
  Button* openButton = nullptr;
  ListWindow* list = nullptr;
  FontPort* font = nullptr;
  float lineHeightFactor = 1.0f;
  float rowHeight = 0.0f;
  UIStyle* listStyle = nullptr;
  std::unique_ptr<Message> choiceMessage;
  bool bringToFront = false;

 private:
  // The caption as the open button shows a chosen option: cut to the initial text's length.
  String CutCaption(const char* caption) const;
};
