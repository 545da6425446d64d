#include "ui/widgets/action_button_column.h"

#include <algorithm>

#include "craft/cargo_bay.h"
#include "engine/core/engine.h"
#include "engine/input/key_bindings.h"
#include "object/message.h"
#include "objects/world_object.h"
#include "platform/math/float_to_int.h"
#include "ui/link/global_engine.h"
#include "ui/widgets/button.h"
#include "ui/widgets/delete_widget.h"
#include "ui/widgets/item_icon.h"
#include "ui/widgets/selection_view.h"
#include "ui/widgets/text_window.h"

namespace {

constexpr const char* kFontName = "smallfont";
constexpr const char* kButtonStyle = "button-rounded";
constexpr std::int32_t kButtonGap = 5;
constexpr std::int32_t kClickHops = 2;
constexpr std::int32_t kNameGap = 20;
constexpr std::int32_t kNameWidth = 100;

}  // namespace

ActionButtonColumn::ActionButtonColumn(SelectionView* view) {
  typeCode = kTypeCode;
  view_ = view;
  if (view_) view_->SetActionColumn(this);
  visible = true;
  interactive = true;
  disabled = false;
}

ActionButtonColumn::~ActionButtonColumn() {
  ClearButtons();
  if (view_) view_->UnlinkActionColumn(this);
}

void ActionButtonColumn::ForgetView(SelectionView* view) {
  if (view_ == view) view_ = nullptr;
}

void ActionButtonColumn::ClearButtons() {
  for (Button* button : buttons_) DeleteWidget(button);
  buttons_.clear();
  messages_.clear();
  DeleteWidget(nameWindow_);
  nameWindow_ = nullptr;
}

bool ActionButtonColumn::SelectionAccepts(std::int32_t code) const {
  const std::vector<ItemIcon*>& selection = view_->GetSelection();
  if (selection.empty()) return false;
  return std::all_of(selection.begin(), selection.end(), [code](ItemIcon* icon) {
    WorldObject* object = AsWorld(icon->item);
    return object && object->AcceptsMessage(code);
  });
}

void ActionButtonColumn::Rebuild() {
  if (!view_) return;
  if (delivering_) {
    rebuildPending_ = true;
    return;
  }
  rebuildPending_ = false;
  ClearButtons();
  Engine* engine = GetGlobalEngine();
  if (!font_ && engine) font_ = engine->GetFont(kFontName);
  std::int32_t widest = 0, tallest = 0;
  if (engine) {
    for (const ItemActionEntry* action : engine->itemActions) {
      if (!action || !SelectionAccepts(action->code)) continue;
      auto* button =
          new Button("act", action->label.GetText(), 0, plat::ToIntClamped(origin.y), font_);
      button->fixed = true;
      button->SetVisible(true);
      messages_.push_back(std::make_unique<Message>(action->code, kClickHops));
      Message* message = messages_.back().get();
      button->SetOnClick([this, message](Button*) {
        const std::int32_t hops = message->GetHops();
        HandleEvent(message);
        message->SetHops(hops);
      });
      button->SetStyle(engine, kButtonStyle);
      button->SetParent(this);
      widest = std::max(widest, button->width);
      tallest = std::max(tallest, button->height);
      buttons_.push_back(button);
    }
  }
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i]->x = plat::ToIntClamped(
        static_cast<float>(i) * static_cast<float>(widest + kButtonGap) + origin.x);
  }
  const std::vector<ItemIcon*>& selection = view_->GetSelection();
  WorldObject* only = selection.size() == 1 ? AsWorld(selection.front()->item) : nullptr;
  if (only && only->GetDockEntry()) {
    // Below the buttons, also when they are taller than the usual gap.
    const std::int32_t nameY = plat::ToIntClamped(origin.y) + std::max(kNameGap, tallest + 2);
    nameWindow_ = TextWindow::TextWindowAt(this, only->GetDockEntry()->name.GetText(), font_, 1.0f,
                                           plat::ToIntClamped(origin.x), nameY, kNameWidth);
    nameWindow_->widgetName = "il_name";
  }
  FitToChildren();
}

void ActionButtonColumn::FitToChildren() {
  std::int32_t right = 0, bottom = 0;
  for (zObject* child : children) {
    if (UIWidget* widget = AsUIWidget(child)) {
      right = std::max(right, widget->x + widget->width);
      bottom = std::max(bottom, widget->y + widget->height);
    }
  }
  width = right;
  height = bottom;
  Resize(-1, -1);
}

bool ActionButtonColumn::HandleAction(std::int32_t code) {
  Engine* engine = GetGlobalEngine();
  if (!view_ || !engine) return false;
  const bool isAction =
      std::any_of(engine->itemActions.begin(), engine->itemActions.end(),
                  [code](const ItemActionEntry* a) { return a && a->code == code; });
  if (!isAction) return false;
  // The selected items leave their bays, and their icons the grid, as the action reaches them:
  // it goes to a copy of the selection, to each icon that is still on the grid.
  const std::vector<ItemIcon*> icons = view_->GetSelection();
  delivered_.clear();
  for (ItemIcon* icon : icons) {
    if (icon->item) delivered_.push_back(icon->item);
  }
  SelectionView* view = view_;
  delivering_ = true;
  engine->inventoryView = view;
  for (ItemIcon* icon : icons) {
    const std::vector<ItemIcon*>& current = view->GetSelection();
    if (std::find(current.begin(), current.end(), icon) == current.end() || !icon->item) continue;
    icon->item->SendMessage(this, code, 1, 0, 0, 0, 0);
  }
  engine->inventoryView = nullptr;
  delivering_ = false;
  delivered_.clear();
  return true;
}

void ActionButtonColumn::HandleEvent(Message* message) {
  if (message && HandleAction(message->GetCode())) return;
  UIWidget::HandleEvent(message);
}

void ActionButtonColumn::SendMessage(zObject* sender, std::int32_t code, std::int32_t hops,
                                     std::int32_t p1, std::int32_t p2, std::int32_t p3,
                                     std::int32_t p4) {
  if (HandleAction(code)) return;
  UIWidget::SendMessage(sender, code, hops, p1, p2, p3, p4);
}

void ActionButtonColumn::UpdateScreenPosition(Engine* engine) {
  UIWidget::UpdateScreenPosition(engine);
  if (rebuildPending_ && !delivering_) Rebuild();
}
