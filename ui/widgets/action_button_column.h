// The row of buttons under the cargo grid: one per item action (the ":ITEMACTIONS" of the
// key-binding file) that every selected item accepts, and the item's name when exactly one is
// selected. A button delivers its action to every selected item as a numeric message.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/math.h"
#include "ui/widgets/ui_widget.h"

class Button;
class ItemIcon;
class SelectionView;
class TextWindow;

class ActionButtonColumn : public UIWidget {
 public:
  static constexpr std::int32_t kTypeCode = 2200;

  // Linked to the view, whose selection changes rebuild the column.
  explicit ActionButtonColumn(SelectionView* view);
  // Frees the buttons, their messages and the name window; unlinks the view.
  ~ActionButtonColumn() override;
  ActionButtonColumn(const ActionButtonColumn&) = delete;
  ActionButtonColumn& operator=(const ActionButtonColumn&) = delete;

  // Offers the actions of the current selection anew. While an action is being delivered the
  // rebuild waits for the column's next update: the button that runs it must outlive its click.
  void Rebuild();
  // Delivers an item action to the selected items; false for a code that is no item action.
  bool HandleAction(std::int32_t code);
  // The items the running action is delivered to, in selection order (empty between actions).
  const std::vector<zObject*>& GetDeliveredItems() const { return delivered_; }
  // The view is going: the column no longer refers to it.
  void ForgetView(SelectionView* view);

  // An item action's code is delivered; anything else goes to the widget base.
  void HandleEvent(Message* message) override;
  void SendMessage(zObject* sender, std::int32_t code, std::int32_t hops, std::int32_t p1,
                   std::int32_t p2, std::int32_t p3, std::int32_t p4) override;
  // Runs a rebuild that waited for the end of a delivery.
  void UpdateScreenPosition(Engine* engine) override;

  SelectionView* GetView() const { return view_; }
  const std::vector<Button*>& GetButtons() const { return buttons_; }
  TextWindow* GetNameWindow() const { return nameWindow_; }

  // Where the buttons start in the column.
  Vector2D origin{0.0f, 0.0f};

 private:
  void ClearButtons();
  // Whether every selected icon's item is a world object that accepts the action.
  bool SelectionAccepts(std::int32_t code) const;
  // The column takes the size of its children.
  void FitToChildren();

  std::vector<Button*> buttons_;
  // Each button's click message, kept by the column so that no click loses it.
  std::vector<std::unique_ptr<Message>> messages_;
  SelectionView* view_ = nullptr;
  TextWindow* nameWindow_ = nullptr;
  FontPort* font_ = nullptr;
  std::vector<zObject*> delivered_;
  bool delivering_ = false;
  bool rebuildPending_ = false;
};
