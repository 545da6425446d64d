// The base of every window, button, text block, list, scroll bar, picture and HUD panel. A
// widget has a rectangle in its parent's client area, five state colours, a fade value,
// alignment against its parent or the screen, optional dragging and a small mouse state machine
// fed by the Engine each frame. It uses the object's children and parent as its widget tree;
// it does not own its children.
#pragma once

#include <cstdint>

#include "core/string.h"
#include "engine/ports/presentation.h"
#include "platform/math/math.h"

class Engine;
class Message;

class UIWidget : public UIWidgetPort {
 public:
  static constexpr std::int32_t kTypeCode = 2;
  // Messages widgets understand.
  static constexpr std::int32_t kDisable = 800001;
  static constexpr std::int32_t kEnable = 800002;
  static constexpr std::int32_t kResize = 800005;
  static constexpr std::int32_t kResizeOrChoice = 800007;
  static constexpr std::int32_t kInteractiveOn = 800012;
  static constexpr std::int32_t kInteractiveOff = 800013;
  static constexpr std::int32_t kEnableAndRaise = 800015;
  static constexpr std::int32_t kRealign = 100306;
  static constexpr std::int32_t kTooltipFrames = 50;

  // Hidden, enabled, interactive, taking the mouse, unfaded, at (0, 0) with size 0 x 0.
  UIWidget();
  // Leaves a widget parent; the children live on without a parent.
  ~UIWidget() override;
  UIWidget(const UIWidget&) = delete;
  UIWidget& operator=(const UIWidget&) = delete;

  // ---- zObject ---------------------------------------------------------------------------
  // A message addressed to this widget (target below 1 or this id) enables, disables or sets
  // interactive; anything else climbs to the parent while hops remain.
  void HandleEvent(Message* message) override;
  // Numeric messages: resize, interactive on/off down the tree, 100300-100399 to the children,
  // everything else up to the parent.
  void SendMessage(zObject* sender, std::int32_t code, std::int32_t hops, std::int32_t p1,
                   std::int32_t p2, std::int32_t p3, std::int32_t p4) override;
  // Joins the parent; under a widget: depth, automatic placement beside overlapping siblings,
  // the parent fits itself and its disabled state is taken over.
  void SetParent(zObject* newParent) override;
  // Widgets are updated through Update(Engine*), not the objects' per-frame hook.
  void Update(float) override {}

  // ---- UIWidgetPort ----------------------------------------------------------------------
  bool IsVisible() const override { return visible; }
  bool IsDisabled() const override { return disabled; }
  bool IsInteractive() const override { return interactive; }
  bool TakesMouse() const override { return takesMouse; }
  bool IsParentWidget() const override { return parentIsWidget; }
  bool IsMovable() const override { return movable; }
  bool IsDragging() const override { return dragging; }
  bool IsHovered() const override { return hovered; }
  void SetHovered(bool on) override { hovered = on; }
  std::int32_t GetX() const override { return x; }
  std::int32_t GetY() const override { return y; }
  std::int32_t GetWidth() const override { return width; }
  std::int32_t GetHeight() const override { return height; }
  std::int32_t GetScreenX() override;
  std::int32_t GetScreenY() override;
  void SetAlignment(Engine* engine, std::int32_t horizontalMode,
                    std::int32_t verticalMode) override;
  void OnChange() override {}
  void Update(Engine* engine) override;
  void Draw(Engine* engine) override;
  void ProcessInput(Engine* engine) override;
  bool HitTest(std::int32_t px, std::int32_t py) override;
  UIWidgetPort* GetParentWidget() override;
  void SetVisible(bool on) override;
  void SetDisabled(bool on) override;
  const char* GetTitleText() const override { return widgetName.GetText(); }
  void Resize(std::int32_t newWidth, std::int32_t newHeight) override;
  void SetImage(RenderTexture*) override {}
  String* GetWidgetText() override { return nullptr; }
  void SetTextColor(const Color& color) override { textColor = color; }
  void SetSoundIds(std::int32_t hover, std::int32_t click) override {
    hoverSound = hover;
    clickSound = click;
  }

  // ---- The widget's own operations -------------------------------------------------------
  // Places the widget by its alignment modes in its widget parent or on the screen.
  virtual void ApplyAlignment(Engine* engine);
  // Largest (y + height) over the children; 0 without children.
  virtual float GetContentHeight();
  virtual bool IsContentOverflowing();
  virtual void PlayHoverSound();
  // The per-frame hook, last in Update: refreshes the screen position of a shown widget.
  virtual void UpdateScreenPosition(Engine* engine);
  virtual void DrawSelf(Engine*) {}
  virtual void SetInteractive(bool on);

  // The parent as a widget, or null for a top-level widget.
  UIWidget* ParentWidget() const;
  // The mouse is strictly inside the widget's screen rectangle.
  bool ContainsPoint(std::int32_t px, std::int32_t py) const;
  // The colour of the mouse state: normal, hover, click.
  const Color& StateColor() const;
  // Still to be seen: shown, or fading out.
  bool IsDrawable() const { return visible && !(disabled && fade == 1.0f); }

  // ---- Fields ----------------------------------------------------------------------------
  std::int32_t mouseX = 0, mouseY = 0;
  bool wasHovered = false;
  bool hovered = false;
  bool pressed = false;
  bool clicked = false;
  Color normalColor{1.0f, 1.0f, 1.0f};
  Color hoverColor{1.0f, 1.0f, 1.0f};
  Color clickColor{1.0f, 1.0f, 1.0f};
  Color textColor{1.0f, 1.0f, 1.0f};
  Color currentColor{1.0f, 1.0f, 1.0f};
  std::int32_t y = 0, x = 0;
  std::int32_t width = 0, height = 0;
  std::int32_t clientHeight = 0, clientWidth = 0;
  std::int32_t screenY = 0, screenX = 0;
  std::int32_t hoverSound = 0, clickSound = 0;
  bool interactive = true;
  bool visible = false;
  bool disabled = false;
  bool parentIsWidget = false;
  bool fixed = false;
  bool takesMouse = true;
  bool mouseTaken = false;
  std::int32_t depth = 0;
  String widgetName{""};
  bool movable = false;
  bool dragging = false;
  bool alignmentPending = false;
  float fade = 0.0f;
  float opacity = 1.0f;
  float scrollY = 0.0f, scrollX = 0.0f;
  float marginLeft = 0.0f, marginRight = 0.0f, marginTop = 0.0f, marginBottom = 0.0f;
  std::int32_t dragAnchorX = 0, dragAnchorY = 0;
  std::int32_t tooltipCountdown = 0;
  std::int32_t verticalAlignment = -1, horizontalAlignment = -1;
  bool raiseRequested = false;

 private:
  void Drag(Engine* engine);
  void ApplyMouseButton(Engine* engine);
};

// One cell of a selection view's grid: a marked flag and the object it holds.
class GridCell : public UIWidget {
 public:
  GridCell(std::int32_t cellX, std::int32_t cellY, std::int32_t cellWidth, std::int32_t cellHeight);

  bool marked = false;
  zObject* held = nullptr;
};

// The widget behind an object whose type code marks a widget; null for any other object.
UIWidget* AsUIWidget(zObject* object);
