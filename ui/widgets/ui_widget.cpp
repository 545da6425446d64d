/*
 * Keeps a tree of rectangles placed, faded, drawn and fed with the mouse. Update, Draw and
 * ProcessInput walk from a widget down to its children, while screen positions are worked out by
 * asking the parents up to the top widget. In ProcessInput the children go before their parent,
 * and a child that takes the mouse marks the parent's mouseTaken, which keeps one press from
 * counting for both. Resize only requests alignment; a later Update applies it. Disabling spreads
 * down through messages that HandleEvent answers.
 */
#include "ui/widgets/ui_widget.h"
#include "platform/math/float_to_int.h"
#include "ui/widgets/delete_widget.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/key_codes.h"
#include "object/message.h"
#include "object/type_codes.h"
#include "ui/link/global_engine.h"

namespace {

constexpr std::int32_t kEdgeGap = 3;
constexpr std::int32_t kWideGap = 6;
constexpr std::int32_t kPlacementGap = 5;
constexpr float kFadeSpeed = 3.0f;
constexpr float kSoundVolume = 0.8f;
constexpr float kSoundPan = 0.5f;
constexpr std::int32_t kDisableHops = 10;
constexpr std::int32_t kHiddenMouse = -99999999;
constexpr std::int32_t kDisabledMouse = -999999;
constexpr std::int32_t kEngineTypeCode = 9901;

// The children whose type code marks a widget kind (2001-2101): those that resizing and
// automatic placement consider.
template <class Visit>
void ForEachChildWidget(zObject& parent, Visit visit) {
  // The loop runs over a copy, so a visit may add or remove children without invalidating the
  // iteration.
  for (zObject* child : std::vector<zObject*>(parent.children)) {
    if (UIWidget* widget = AsUIWidget(child)) visit(*widget);
  }
}

// Any widget child, the plain ones of the base type code 2 included (grid cells, a status
// window's icons): updating, drawing, input and hit tests reach every child.
UIWidget* AsAnyWidget(zObject* object) {
  if (object && object->GetTypeCode() == kTypeWidget) return static_cast<UIWidget*>(object);
  return AsUIWidget(object);
}

template <class Visit>
void ForEachChild(zObject& parent, Visit visit) {
  for (zObject* child : std::vector<zObject*>(parent.children)) {
    if (UIWidget* widget = AsAnyWidget(child)) visit(*widget);
  }
}

}  // namespace

// The cast rests on the type code alone. A plain widget of the base code gives null, so children
// placed under one count as top-level.
UIWidget* AsUIWidget(zObject* object) {
  return object && IsWidgetTypeCode(object->GetTypeCode()) ? static_cast<UIWidget*>(object)
                                                           : nullptr;
}

UIWidget::UIWidget() { typeCode = kTypeCode; }

UIWidget::~UIWidget() {
  // Leaves any parent, the Engine included, so that no child array keeps a dangling entry.
  if (parent) parent->RemoveChild(this);
  parent = nullptr;
  // The Engine keeps no pointer to a widget that went (a reply button deleted while hovered).
  if (Engine* engine = GetGlobalEngine()) engine->ForgetWidget(this);
}

// Detaching before the delete lets an overridden SetParent still run; inside the base destructor a
// virtual call no longer reaches the derived class.
void DeleteWidget(UIWidget* widget) {
  if (!widget) return;
  widget->SetParent(nullptr);
  delete widget;
}

UIWidget* UIWidget::ParentWidget() const { return parentIsWidget ? AsUIWidget(parent) : nullptr; }

void UIWidget::HandleEvent(Message* message) {
  if (!message) return;
  const std::int32_t target = message->GetTargetId();
  if (target < 1 || target == GetId()) {
    switch (message->GetCode()) {
      case kEnable:
        // A state that already matches ends the message here, which spares another walk through
        // the subtree by SetDisabled.
        if (disabled) SetDisabled(false);
        return;
      case kEnableAndRaise:
        if (disabled) SetDisabled(false);
        // Only noted here, because raising needs the Engine; the next Update carries it out.
        if (!parentIsWidget) raiseRequested = true;
        return;
      case kDisable:
        if (!disabled) SetDisabled(true);
        return;
      case kInteractiveOn:
        SetInteractive(true);
        return;
      case kInteractiveOff:
        SetInteractive(false);
        return;
      default:
        break;
    }
  }
  // With 1 hop left the count drops to 0 and the parent still gets the message; the parent then
  // lowers it to -1 and stops.
  message->SetHops(message->GetHops() - 1);
  if (message->GetHops() >= 0 && parent) parent->HandleEvent(message);
}

void UIWidget::SendMessage(zObject* sender, std::int32_t code, std::int32_t hops, std::int32_t p1,
                           std::int32_t p2, std::int32_t p3, std::int32_t p4) {
  // There is no return after the resize, so the message also climbs to the parent.
  if (code == kResize || code == kResizeOrChoice) Resize(p1, p2);
  if (code == kInteractiveOn || code == kInteractiveOff) {
    SetInteractive(code == kInteractiveOn);
    for (zObject* child : std::vector<zObject*>(children)) {
      if (child) child->SendMessage(sender, code, hops - 1, p1, p2, p3, p4);
    }
    return;
  }
  if (code == kRealign) {
    // The sender is cast to Engine only after its type code proves it; with another sender the
    // alignment is skipped but OnChange still runs.
    if (sender && sender->GetTypeCode() == kEngineTypeCode) {
      SetAlignment(static_cast<Engine*>(sender), horizontalAlignment, verticalAlignment);
    }
    OnChange();
  }
  // Integer division drops the last two digits: 100306 becomes 100300. A realign therefore enters
  // this branch too and goes on to the children. The return keeps these messages from climbing
  // back up.
  if (code / 100 * 100 == 100300) {
    for (zObject* child : std::vector<zObject*>(children)) {
      if (child) child->SendMessage(sender, code, hops - 1, p1, p2, p3, p4);
    }
    OnChange();
    return;
  }
  if (parent) parent->SendMessage(sender, code, hops, p1, p2, p3, p4);
}

void UIWidget::SetParent(zObject* newParent) {
  zObject::SetParent(newParent);
  parentIsWidget = false;
  if (!newParent) return;
  UIWidget* parentWidget = AsUIWidget(newParent);
  parentIsWidget = parentWidget != nullptr;
  if (!parentWidget) {
    depth = 0;
    return;
  }
  depth = parentWidget->depth + 1;
  if (!fixed) {
    ForEachChildWidget(*parentWidget, [this](UIWidget& sibling) {
      if (sibling.fixed) return;
      // A sibling at x 10 with width 50 moves a widget from x 20 to 10 + 50 + 5 = 65. The test
      // sibling.x < x is strict, so a widget is not placed beside itself. Siblings are tried once
      // in child order, each against the x left by the one before.
      if (sibling.y <= y + height && y < sibling.y + sibling.height && sibling.x < x &&
          x < sibling.x + sibling.width) {
        x = sibling.x + sibling.width + kPlacementGap;
      }
    });
  }
  screenX = GetScreenX();
  screenY = GetScreenY();
  // The base Resize uses its own width and height and merely passes these numbers on, so -1
  // carries no size.
  parentWidget->Resize(-1, -1);
  SetDisabled(parentWidget->disabled);
}

// Refreshes screenX of each widget parent on the way up, so the result does not depend on who was
// updated first. With the parent at 100, its marginLeft 4, x 10 and scrollX -30 the result is 84,
// or 114 for a fixed widget, which ignores scrolling.
std::int32_t UIWidget::GetScreenX() {
  screenX = x;
  if (UIWidget* p = ParentWidget()) {
    screenX = plat::ToIntClamped(static_cast<float>(p->GetScreenX()) + p->marginLeft +
                                 static_cast<float>(x));
    if (!fixed) screenX = plat::ToIntClamped(static_cast<float>(screenX) + p->scrollX);
  }
  return screenX;
}

std::int32_t UIWidget::GetScreenY() {
  screenY = y;
  if (UIWidget* p = ParentWidget()) {
    screenY = plat::ToIntClamped(static_cast<float>(p->GetScreenY()) + p->marginTop +
                                 static_cast<float>(y));
    if (!fixed) screenY = plat::ToIntClamped(static_cast<float>(screenY) + p->scrollY);
  }
  return screenY;
}

void UIWidget::SetAlignment(Engine* engine, std::int32_t horizontalMode,
                            std::int32_t verticalMode) {
  horizontalAlignment = horizontalMode;
  verticalAlignment = verticalMode;
  ApplyAlignment(engine);
}

void UIWidget::ApplyAlignment(Engine* engine) {
  UIWidget* p = ParentWidget();
  std::int32_t containerWidth = p ? p->width : (engine ? engine->screenWidth : 0);
  std::int32_t containerHeight = p ? p->height : (engine ? engine->screenHeight : 0);
  // Cleared before OnChange, so that a Resize made there can request another pass.
  alignmentPending = false;
  const std::int32_t centreShift = p ? 0 : kWideGap;
  // A width of 200 in a parent of 800 gives x 3, 300 or 594 for modes 0, 1 and 2; centred on a
  // screen of 800 it gives 294. Other modes, such as the initial -1, leave the coordinate alone.
  switch (horizontalAlignment) {
    case 0:
      x = kEdgeGap;
      break;
    case 1:
      x = (containerWidth - width) / 2 - centreShift;
      break;
    case 2:
      x = containerWidth - width - kWideGap;
      break;
    default:
      break;
  }
  switch (verticalAlignment) {
    case 0:
      y = kEdgeGap;
      break;
    case 1:
      y = (containerHeight - height) / 2 - centreShift;
      break;
    case 2:
      y = containerHeight - height - kEdgeGap;
      break;
    default:
      break;
  }
  OnChange();
}

float UIWidget::GetContentHeight() {
  float content = 0.0f;
  ForEachChild(*this, [&content](UIWidget& child) {
    content = std::max(content, static_cast<float>(child.y + child.height));
  });
  return content;
}

bool UIWidget::IsContentOverflowing() {
  return GetContentHeight() > static_cast<float>(height) - marginBottom;
}

void UIWidget::PlayHoverSound() {
  if (hoverSound != 0 && GetGlobalEngine()) {
    GetGlobalEngine()->PlaySound(hoverSound, kSoundVolume, kSoundPan);
  }
}

void UIWidget::Update(Engine* engine) {
  // The sound plays on the change to hovered, not on each frame spent there.
  if (hovered && !wasHovered) {
    PlayHoverSound();
    wasHovered = true;
  } else {
    wasHovered = hovered;
  }
  if (raiseRequested) {
    if (engine) engine->BringToFront(this);
    raiseRequested = false;
  }
  // A frame of 0.02 moves the fade by 0.06, so a full fade takes 17 updates.
  const float step = kFadeSpeed * (engine ? engine->frameSeconds : 0.0f);
  if (!visible || disabled) {
    // A fully faded widget stops here: its children are not updated, and a pending alignment waits
    // until it is shown again.
    if (fade >= 1.0f) return;
    fade = std::min(fade + step, 1.0f);
    opacity = 1.0f - fade;
  } else if (fade > 0.0f) {
    fade = std::max(fade - step, 0.0f);
    opacity = 1.0f - fade;
  }
  if (alignmentPending) ApplyAlignment(engine);
  ForEachChild(*this, [engine](UIWidget& child) { child.Update(engine); });
  UpdateScreenPosition(engine);
}

void UIWidget::Draw(Engine* engine) {
  DrawSelf(engine);
  if (fade < 1.0f) {
    ForEachChild(*this, [engine](UIWidget& child) { child.Draw(engine); });
  }
}

void UIWidget::ProcessInput(Engine* engine) {
  if (!visible || disabled || !interactive || !engine) return;
  // Children go first so that their claim on the mouse is known when this widget handles the
  // button.
  ForEachChild(*this, [engine](UIWidget& child) { child.ProcessInput(engine); });
  if (!takesMouse) return;
  // Drag works with the mouse position stored by the previous call. The screen position is taken
  // after it, so the test below sees the moved rectangle.
  if (movable) Drag(engine);
  mouseX = plat::ToIntClamped(engine->mousePosition.x);
  mouseY = plat::ToIntClamped(engine->mousePosition.y);
  if (parentIsWidget) {
    GetScreenX();
    GetScreenY();
  } else {
    screenX = x;
    screenY = y;
  }
  if (!ContainsPoint(mouseX, mouseY)) {
    if (hovered) tooltipCountdown = 0;
    pressed = false;
    clicked = false;
  }
  ApplyMouseButton(engine);
}

void UIWidget::Drag(Engine* engine) {
  // Until a press the anchor follows the mouse. The first move while pressed only starts the drag;
  // later moves shift the widget by the distance from the anchor, so from 100 to 107 x grows by 7.
  if (!pressed) {
    dragAnchorX = mouseX;
    dragAnchorY = mouseY;
    dragging = false;
  } else if (!dragging && (mouseX != dragAnchorX || mouseY != dragAnchorY)) {
    dragging = true;
    dragAnchorX = mouseX;
    dragAnchorY = mouseY;
  }
  if (!dragging) return;
  x = std::max(x + mouseX - dragAnchorX, 0);
  y = std::max(y + mouseY - dragAnchorY, 0);
  dragAnchorX = mouseX;
  dragAnchorY = mouseY;
  UIWidget* p = ParentWidget();
  const std::int32_t limitWidth = p ? p->width : engine->screenWidth;
  const std::int32_t limitHeight = p ? p->height : engine->screenHeight;
  // The far edge is checked last, so a widget wider than its container ends with a negative x.
  if (x + width > limitWidth) x = limitWidth - width;
  if (y + height > limitHeight) y = limitHeight - height;
  // The anchor is a screen position: inside a parent it is kept within the parent's place on
  // the screen, not within its size (an icon on a grid away from the screen's corner would
  // jump at every step).
  const std::int32_t originX = p ? p->GetScreenX() : 0;
  const std::int32_t originY = p ? p->GetScreenY() : 0;
  // std::clamp needs a lower bound not above the upper one, hence the max with 0. With the anchor
  // held at the edge, the widget stays there until the mouse comes back inside.
  dragAnchorX = std::clamp(dragAnchorX, originX, originX + std::max(limitWidth, 0));
  dragAnchorY = std::clamp(dragAnchorY, originY, originY + std::max(limitHeight, 0));
  // A fast mouse can leave the rectangle, which clears pressed; with hovered on, ApplyMouseButton
  // sets it again while the button is held and the drag goes on.
  hovered = true;
}

void UIWidget::ApplyMouseButton(Engine* engine) {
  const std::int32_t button = engine->keyStates[key_code::kLeftMouseButton];
  if (!hovered || mouseTaken) {
    pressed = false;
    clicked = false;
  } else {
    // Button values 1, 1, 0, 0 over four calls give pressed on, on, off, off and clicked off, off,
    // on, off: a click is the release and lasts one call.
    if (!pressed) {
      pressed = button > 0;
      clicked = false;
    } else {
      clicked = button == 0;
      if (clicked) pressed = false;
    }
    mouseTaken = true;
  }
  if (mouseTaken) {
    // The claim climbs one level per widget; the own flag is then cleared for the next call.
    if (UIWidget* p = ParentWidget()) p->mouseTaken = true;
  }
  mouseTaken = false;
}

bool UIWidget::ContainsPoint(std::int32_t px, std::int32_t py) const {
  // The edges do not count: a widget at 100 with width 10 holds 101 to 109.
  return screenX < px && px < screenX + width && screenY < py && py < screenY + height;
}

const Color& UIWidget::StateColor() const {
  if (!hovered) return normalColor;
  return pressed ? clickColor : hoverColor;
}

bool UIWidget::HitTest(std::int32_t px, std::int32_t py) {
  if (!visible || disabled) return false;
  if (ContainsPoint(px, py)) return true;
  for (zObject* child : children) {
    // Children are asked even when the point is outside this widget, since they may reach beyond
    // its rectangle.
    if (UIWidget* widget = AsAnyWidget(child); widget && widget->HitTest(px, py)) return true;
  }
  return false;
}

UIWidgetPort* UIWidget::GetParentWidget() {
  UIWidget* p = ParentWidget();
  // Climbs to the topmost widget rather than stopping at the direct parent; a top-level widget
  // returns itself.
  return p ? p->GetParentWidget() : this;
}

void UIWidget::UpdateScreenPosition(Engine*) {
  if (!visible || disabled) return;
  if (parentIsWidget) {
    GetScreenX();
    GetScreenY();
  } else {
    screenX = x;
    screenY = y;
  }
}

void UIWidget::Resize(std::int32_t newWidth, std::int32_t newHeight) {
  ForEachChildWidget(*this,
                     [newWidth, newHeight](UIWidget& child) { child.Resize(newWidth, newHeight); });
  // Taken after the children were resized, so during their Resize they see the previous client
  // size. A height of 100 with margins 10 and 5 gives 85.
  clientHeight = plat::ToIntClamped(static_cast<float>(height) - (marginTop + marginBottom));
  clientWidth = plat::ToIntClamped(static_cast<float>(width) - (marginLeft + marginRight));
  alignmentPending = true;
}

void UIWidget::SetVisible(bool on) {
  visible = on;
  // Forgetting the press keeps a button released while hidden from counting as a click later.
  mouseX = mouseY = kHiddenMouse;
  pressed = hovered = clicked = false;
  OnChange();
}

void UIWidget::SetInteractive(bool on) {
  interactive = on;
  OnChange();
}

void UIWidget::SetDisabled(bool on) {
  disabled = on;
  mouseTaken = hovered = pressed = clicked = false;
  mouseX = mouseY = kDisabledMouse;
  for (zObject* child : std::vector<zObject*>(children)) {
    if (!child) continue;
    Message message(on ? kDisable : kEnable, kDisableHops);
    child->HandleEvent(&message);
  }
  OnChange();
}

// The type code stays the plain one of UIWidget, so resizing and automatic placement pass a cell
// by, while drawing and input reach it.
GridCell::GridCell(std::int32_t cellX, std::int32_t cellY, std::int32_t cellWidth,
                   std::int32_t cellHeight) {
  x = cellX;
  y = cellY;
  width = cellWidth;
  height = cellHeight;
  visible = true;
  disabled = false;
}
