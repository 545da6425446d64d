// What the Engine uses of the presentation layer (fonts, widgets, menus). The presentation
// classes derive from these interfaces and implement them; the Engine holds and calls them
// through these types only. Their constructors are reached through engine/ports/factories.h.
#pragma once

#include <cstdint>

#include "core/string.h"
#include "object/zobject.h"
#include "platform/math/math.h"

class Engine;
class Message;
class RenderScene;
class RenderTexture;
class ScriptProgram;
class ScriptThread;
class ButtonPort;
class SelectWindowPort;
class ConversationPort;

// A bitmap font. Each font draws into one renderer scene of its own choosing.
class FontPort {
 public:
  virtual ~FontPort() = default;

  // The line height in whole pixels (truncated); 1 for a font without glyph data.
  virtual int GetHeight() const = 0;
  // The width of the text in pixels at the scale.
  virtual float GetTextWidth(const char* text, float scale) const = 0;
  // Draws the text with its top left (or its centre or right end, by align: 0 left, 1 centre,
  // 2 right) at (x, y) in screen pixels. transparency runs from 0 opaque to 1 clear. The
  // character at index highlight is drawn white over a grey (0.4, 0.4, 0.4) block at
  // transparency 0.5; -1 marks the place before the first character, -999 highlights nothing.
  virtual void Print(int x, int y, float scale, const Color& color, const char* text,
                     float transparency, int align, int highlight) = 0;
  // The scene the font draws into from now on (the Engine's active scene).
  virtual void SetScene(RenderScene* scene) = 0;
  // As Print, into the given scene; overlay false draws with the scene's plain operation (a
  // label of its own rather than the interface's text). cursor as Print's highlight.
  virtual void DrawText(RenderScene* /*scene*/, bool /*overlay*/, int /*x*/, int /*y*/,
                        float /*scale*/, const Color& /*color*/, const char* /*text*/,
                        float /*transparency*/, int /*align*/, int /*cursor*/) {}
};

// The widget base: every window, button, text, list, selection and image widget. Its type code
// divided by 1000 is 2. The Engine keeps top-level windows in its screens and walks their trees
// through the zObject children. Messages reach a widget through zObject::HandleEvent (the
// widget's message handler) and zObject::SendMessage (its numeric message; 100306 from the
// Engine re-applies the widget's alignment to the current screen size).
class UIWidgetPort : public zObject {
 public:
  using zObject::Update;

  // Flags.
  virtual bool IsVisible() const = 0;
  virtual bool IsDisabled() const = 0;
  virtual bool IsInteractive() const = 0;
  virtual bool TakesMouse() const = 0;
  // The parent's type code divided by 1000 is 2.
  virtual bool IsParentWidget() const = 0;
  virtual bool IsMovable() const = 0;
  virtual bool IsDragging() const = 0;
  virtual bool IsHovered() const = 0;
  virtual void SetHovered(bool hovered) = 0;

  // Rectangle in the parent's client area, and the absolute screen position (computed and
  // stored by the two getters).
  virtual std::int32_t GetX() const = 0;
  virtual std::int32_t GetY() const = 0;
  virtual std::int32_t GetWidth() const = 0;
  virtual std::int32_t GetHeight() const = 0;
  virtual std::int32_t GetScreenX() = 0;
  virtual std::int32_t GetScreenY() = 0;

  // Alignment against the parent widget or the screen: 0 left / top, 1 centre, 2 right /
  // bottom, -1 none; applied at once.
  virtual void SetAlignment(Engine* engine, std::int32_t horizontal, std::int32_t vertical) = 0;
  // The hook after every change of position, size, visibility or state.
  virtual void OnChange() = 0;
  // The per-frame state step, the drawing and the mouse step.
  virtual void Update(Engine* engine) = 0;
  virtual void Draw(Engine* engine) = 0;
  virtual void ProcessInput(Engine* engine) = 0;
  // True when the point lies inside this widget or any descendant (false when hidden or
  // disabled).
  virtual bool HitTest(std::int32_t x, std::int32_t y) = 0;
  // The top widget of the tree: followed up through widget parents; a top-level widget is
  // its own.
  virtual UIWidgetPort* GetParentWidget() = 0;
  virtual void SetVisible(bool visible) = 0;
  // Disables (fades out) or enables the widget and its subtree.
  virtual void SetDisabled(bool disabled) = 0;
  // The text buttons, list windows and image widgets answer as their name.
  virtual const char* GetTitleText() const = 0;
  // Width and height, or -1, -1 to fit the widget to its contents (a text window lays its
  // text out again).
  virtual void Resize(std::int32_t width, std::int32_t height) = 0;
  // Gives the widget its picture, or takes it away with null.
  virtual void SetImage(RenderTexture* texture) = 0;
  // The text of a text widget (null for widgets without text) and its colour.
  virtual String* GetWidgetText() = 0;
  virtual void SetTextColor(const Color& color) = 0;
  // Sound ids played through the Engine on hover and on click; 0 plays nothing.
  virtual void SetSoundIds(std::int32_t hover, std::int32_t click) = 0;

  // The button (type code 2001) or selection (type code 2005) side of this widget; null for
  // other widgets.
  virtual ButtonPort* GetButtonPort() { return nullptr; }
  virtual SelectWindowPort* GetSelectWindowPort() { return nullptr; }
};

// A push button.
class ButtonPort {
 public:
  virtual ~ButtonPort() = default;

  // Takes the named style when it is a button style.
  virtual void SetStyle(Engine* engine, const char* style) = 0;
  // The message sent to the parent on a click; the button owns it from now on.
  virtual void SetMessage(Message* message) = 0;
  // The value text a menu stores in the Engine symbol named after the button (empty when
  // unset).
  virtual const char* GetValueText() const = 0;
  virtual void SetValueText(const char* value) = 0;
};

// A drop-down selection of options (title, caption).
class SelectWindowPort {
 public:
  virtual ~SelectWindowPort() = default;

  virtual void SetStyles(Engine* engine, const char* openButtonStyle, const char* listStyle) = 0;
  virtual void AddOption(const char* title, const char* caption) = 0;
  // The current value: shows the caption of the option whose title equals it, else the text.
  virtual void SetSelectedText(const char* text) = 0;
  // The current value (the last text set, or the title of the option last taken).
  virtual const char* GetSelectedText() const = 0;
  // The message sent to the parent when an option is taken; the select window owns it.
  virtual void SetMessage(Message* message) = 0;
  virtual FontPort* GetFont() const = 0;
};

// One loaded menu file: named panels, each one Engine screen, and the menu's script.
class MenuPort : public zObject {
 public:
  // The compiled script of the menu file; the menu owns it from now on.
  virtual void SetScript(ScriptProgram* program) = 0;
  // The menu's script thread (the Engine its owner), made on first use; null without a script.
  virtual ScriptThread* GetScript() = 0;
  // Puts the window on the panel's screen, creating the panel and its screen on first use.
  virtual void AddToPanel(UIWidgetPort* window, const char* panel) = 0;
  // Selects the panel's screen and remembers it as the current one; false when the menu has no
  // such panel.
  virtual bool ShowPanel(const char* panel) = 0;
  // The screen index of the panel shown last; -1 until one is shown.
  virtual std::int32_t GetCurrentScreen() const = 0;
  // The music context played while the menu is shown.
  virtual void SetMusic(const char* context) = 0;
  virtual const char* GetMusic() const = 0;
};

// The HUD's conversation window (the widget itself is one of the screen's windows; the Engine
// reaches it through this side only).
class MessageWindowPort {
 public:
  virtual ~MessageWindowPort() = default;
  // Its own speaker picture, a top-level window of the screen; null when it has none.
  virtual UIWidgetPort* GetSpeakerPicture() const = 0;
  // The conversation open in the window; null while it is closed.
  virtual ConversationPort* GetOpenConversation() const = 0;
  // Opens the window on the conversation, which starts playing from its forced branch or its
  // first open top-level branch.
  virtual void ShowConversation(ConversationPort* conversation) = 0;
  // The conversation is being deleted: a window that shows it closes without touching it.
  virtual void ForgetConversation(ConversationPort* /*conversation*/) {}
};
