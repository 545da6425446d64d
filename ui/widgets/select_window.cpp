/*
 * Turns two message codes into the open and closed states of a drop-down. Both reach SendMessage,
 * directly or through HandleEvent: kOpen hides the open button and shows the list, kChoose looks
 * up the option by its id, stores its text, closes the list and passes the choice to the parent.
 * Options and list are laid out anew on each added option and each opening, and that layout leaves
 * the list hidden, so showing it comes last.
 */
#include "ui/widgets/select_window.h"
#include "platform/math/float_to_int.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/text_number.h"
#include "engine/core/engine.h"
#include "object/message.h"
#include "ui/link/engine_interface_host.h"
#include "ui/widgets/button.h"
#include "ui/widgets/list_window.h"

namespace {

constexpr std::int32_t kOptionHops = 2;
constexpr std::int32_t kOptionGap = 2;
constexpr std::int32_t kOptionSlack = 20;
constexpr std::int32_t kListBorder = 5;
constexpr const char* kEllipsis = "...";

}  // namespace

SelectWindow::SelectWindow(const char* text, FontPort* selectFont, float factor,
                           std::int32_t windowX, std::int32_t windowY, std::int32_t sixthValue)
    : sixth(sixthValue), font(selectFont), lineHeightFactor(factor) {
  width = 100;
  height = 20;
  normalColor = Color(0.3f, 0.3f, 0.3f);
  hoverColor = Color(0.6f, 0.6f, 0.6f);
  clickColor = Color(1.0f, 0.6f, 0.6f);
  textColor = Color(1.0f, 1.0f, 1.0f);
  widgetName = "selecti";
  x = windowX;
  y = windowY;
  typeCode = kTypeCode;
  visible = true;
  disabled = false;
  selectedText = text ? text : "";
  initialText = selectedText;
  // Without a font the row height is 0; the factor scales the font height otherwise.
  rowHeight = font ? static_cast<float>(font->GetHeight()) * factor : 0.0f;
  openButton = new Button("sopen", initialText.GetText(), 0, 0, font);
  openButton->SetMessage(new Message(kOpen, 1));
  openButton->SetParent(this);
  // Shown without a style too; a style's visibility flag still decides.
  openButton->SetVisible(true);
  width = openButton->width + 1;
  height = openButton->height + 1;
}

SelectWindow::~SelectWindow() {
  // Options become children of the list in OpenList, so they are deleted while the list still
  // exists.
  for (Button* option : options) delete option;
  delete list;
  delete openButton;
}

void SelectWindow::SetStyles(Engine* engine, const char* openButtonStyle, const char* styleName) {
  openButton->SetStyle(engine, openButtonStyle);
  // The style is kept because the list may not exist yet; LayoutOptions applies it when it creates
  // the list.
  listStyle = engine ? GetStyle(*engine, styleName) : nullptr;
  if (list) {
    list->ApplyWindowStyle(listStyle);
    // A window style also carries a visibility flag, so the list is hidden again after taking one.
    list->SetVisible(false);
  }
}

void SelectWindow::AddOption(const char* name, const char* caption) {
  auto* option = new Button(name, caption, 1, 1, font);
  option->SetMessage(new CommandEvent(kChoose, option, kOptionHops, 0, "", "", "", ""));
  options.push_back(option);
  LayoutOptions();
}

// Stacks the options and fits the list around them. Options 30 and 50 wide and 16 high land at y 0
// and 18, both become 50 wide, and the list is 70 wide.
void SelectWindow::LayoutOptions() {
  std::int32_t rowY = 0;
  std::int32_t widest = 0;
  for (Button* option : options) {
    option->x = 0;
    option->y = rowY;
    option->Resize(-1, -1);
    rowY += option->height + kOptionGap;
    widest = std::max(widest, option->width + kOptionSlack);
  }
  if (!options.empty()) rowY += options.back()->height + kOptionGap;
  for (Button* option : options) option->width = widest - kOptionSlack;
  // The list is created once, on the first layout, even with no options; later calls only refit
  // it.
  if (!list) {
    list = new ListWindow("selectlist", "", 0, 0, widest, rowY + 10, font);
    list->border = kListBorder;
    list->SetParent(this);
    if (listStyle) list->ApplyWindowStyle(listStyle);
  }
  list->width = widest;
  list->height =
      plat::ToIntClamped(list->GetContentHeight() + list->marginTop + list->marginBottom + 1.0f);
  // Resize caps the height at the maximum, so the maximum is raised to the fitted height first.
  list->maximumHeight = static_cast<float>(list->height);
  list->Resize(-1, -1);
  list->SetVisible(false);
  list->SetTitle(initialText.GetText(), font);
  mouseTaken = true;
}

void SelectWindow::OpenList() {
  interactive = true;
  openButton->SetVisible(false);
  for (Button* option : options) {
    // The options must be children of the list before LayoutOptions runs, since the list height
    // comes from its content height.
    option->SetParent(list);
    option->SetVisible(true);
    option->SetInteractive(true);
  }
  LayoutOptions();
  list->SetVisible(true);
  if (UIWidget* p = ParentWidget()) p->SetInteractive(true);
  mouseTaken = true;
  bringToFront = true;
}

void SelectWindow::CloseList() {
  if (!list || !list->visible) return;
  bringToFront = false;
  list->SetVisible(false);
  for (Button* option : options) option->SetVisible(false);
  openButton->SetVisible(true);
}

String SelectWindow::CutCaption(const char* caption) const {
  const std::size_t initialLength = std::strlen(initialText.GetText());
  const std::size_t captionLength = std::strlen(caption);
  if (initialLength >= captionLength) return String(caption);
  // Fewer than one character kept shows only the ellipsis.
  if (initialLength < 4) return String(kEllipsis);
  // Lengths count bytes. With an initial text of 10, a caption of 14 keeps its first 7 and gains
  // the ellipsis, 10 again.
  return String(std::string(caption, initialLength - 3).c_str()) + kEllipsis;
}

void SelectWindow::SendMessage(zObject* sender, std::int32_t code, std::int32_t hops,
                               std::int32_t p1, std::int32_t p2, std::int32_t p3, std::int32_t p4) {
  if (code == kOpen) {
    OpenList();
    return;
  }
  if (code != kChoose) {
    UIWidget::SendMessage(sender, code, hops, p1, p2, p3, p4);
    return;
  }
  // An id that matches no option leaves the current choice as it was, yet the list still closes
  // and the choice is sent.
  for (Button* option : options) {
    if (option->GetId() != p1) continue;
    selectedText = option->GetTitleText();
    openButton->SetText(CutCaption(option->GetText()).GetText());
  }
  CloseList();
  SendChoice();
}

void SelectWindow::SendChoice() {
  if (!choiceMessage) return;
  // A plain message carries the choice as a number in its first parameter; any other kind is taken
  // to be a CommandEvent and carries the text.
  if (!choiceMessage->IsPlainMessage()) {
    static_cast<CommandEvent*>(choiceMessage.get())->SetParamText1(selectedText.GetText());
  } else {
    choiceMessage->SetParam1(TextToInt(selectedText.GetText()));
  }
  const std::int32_t hops = choiceMessage->GetHops();
  if (parent) parent->HandleEvent(choiceMessage.get());
  // The same message object serves the next choice too, so the hop count it had before delivery is
  // put back.
  choiceMessage->SetHops(hops);
}

// Sets the choice without sending the choice message. Line breaks become spaces before the
// comparison, and a matching option's caption is shown whole, not cut as after a click. Text that
// matches no option is still stored and shown.
void SelectWindow::SetSelectedText(const char* text) {
  std::string value = text ? text : "";
  std::replace(value.begin(), value.end(), '\n', ' ');
  selectedText = value.c_str();
  for (Button* option : options) {
    if (value == option->GetTitleText()) {
      openButton->SetText(option->GetText());
      return;
    }
  }
  openButton->SetText(selectedText.GetText());
}

const char* SelectWindow::GetShownText() const { return openButton->GetText(); }

void SelectWindow::HandleEvent(Message* message) {
  if (message && (message->GetCode() == kOpen || message->GetCode() == kChoose)) {
    // The sender's id travels as the first parameter, which is what kChoose compares with the
    // option ids.
    SendMessage(this, message->GetCode(), message->GetHops(), message->GetSenderId(), 0, 0, 0);
    return;
  }
  UIWidget::HandleEvent(message);
}

void SelectWindow::UpdateScreenPosition(Engine* engine) {
  UIWidget::UpdateScreenPosition(engine);
  if (bringToFront) {
    if (engine) engine->BringToFront(this);
    // The request set by OpenList is served once, then dropped, even when there is no engine.
    bringToFront = false;
  }
  mouseTaken = false;
}

void SelectWindow::Draw(Engine* engine) {
  if (UIWidget* p = ParentWidget()) {
    // A window partly outside its parent is not drawn at all. Only the lower edge has leeway: a
    // parent at y 100, 200 high with a bottom margin of 5, allows a bottom up to 305.
    const bool inside = screenY >= p->screenY &&
                        static_cast<float>(screenY + height) <=
                            static_cast<float>(p->screenY + p->height) + p->marginBottom &&
                        screenX >= p->screenX && screenX + width <= p->screenX + p->width;
    if (!inside) return;
  }
  UIWidget::Draw(engine);
}

void SelectWindow::SetInteractive(bool on) {
  openButton->SetInteractive(on);
  // There is no list until the first layout.
  if (list) list->SetInteractive(on);
  interactive = on;
  UIWidget::OnChange();
}
