// The console command loadmenu: reads a menu file (one "head" block, any number of
// "menuitem" blocks) into a Menu of panels, each an Engine screen holding one framed panel
// window with its buttons, selections and pictures, and makes it the current menu.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/config_block.h"
#include "core/config_file.h"
#include "core/string.h"
#include "core/text_number.h"
#include "engine/console/console.h"
#include "engine/console/console_arguments.h"
#include "engine/console/console_commands.h"
#include "engine/console/console_output.h"
#include "engine/core/engine.h"
#include "engine/input/bound_actions.h"
#include "engine/input/fixed_keys.h"
#include "engine/ports/factories.h"
#include "engine/ports/presentation.h"
#include "object/message.h"
#include "platform/math/float_to_int.h"
#include "platform/render/halcyx3d.h"
#include "script/nodes.h"
#include "script/parse_statement.h"

namespace {

constexpr std::int32_t kMenuChoiceCode = 800014;
constexpr std::int32_t kMenuMessageHops = 10;
constexpr std::int32_t kHoverSound = 9901;
constexpr std::int32_t kClickSound = 9902;
constexpr const char* kDefaultFont = "smallfont";
constexpr std::int32_t kColumnGap = 20;  // between the columns of a text item

// The cursor at which items without "x" and "y" stand, restarted for every panel.
struct LayoutCursor {
  std::int32_t x = 100;
  std::int32_t y = 10;
  std::int32_t labelWidth = 100;
};

// Where panel windows created from now on stand; set by the "head" block.
struct PanelPlacement {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 512;
  std::int32_t height = 400;
  std::int32_t vertical = 1;
  std::int32_t horizontal = 1;
};

// The value of a key, or null when the block has no such key.
const char* FindValue(ConfigBlock& block, const char* key) {
  const String* value = block.FindByName(key);
  return value ? value->GetText() : nullptr;
}

const char* ValueOr(ConfigBlock& block, const char* key, const char* fallback) {
  const char* value = FindValue(block, key);
  return value ? value : fallback;
}

std::int32_t VerticalAlignment(const char* word) {
  if (std::strcmp(word, "top") == 0) return 0;
  if (std::strcmp(word, "middle") == 0) return 1;
  if (std::strcmp(word, "bottom") == 0) return 2;
  return -1;
}

std::int32_t HorizontalAlignment(const char* word) {
  if (std::strcmp(word, "left") == 0) return 0;
  if (std::strcmp(word, "center") == 0) return 1;
  if (std::strcmp(word, "right") == 0) return 2;
  return -1;
}

class MenuFileLoader {
 public:
  explicit MenuFileLoader(Engine& engine) : engine_(engine) {}

  void Load(const char* fileName) {
    BlockList blocks(true);
    LoadConfigBlocks(&blocks, fileName, -1);
    for (const auto* node = blocks.FirstNode(); node; node = node->next) {
      if (!node->value) continue;
      ConfigBlock block(true);
      ParseConfigBlock(&block, *node->value);
      engine_.LoadInterfaceBlock(&block);
      const String type = GetBlockType(&block);
      if (type == "head") {
        ReadHead(block);
      } else if (type == "menuitem") {
        ReadItem(block);
      }
    }
    engine_.SetTextOrAdd("selected", "");
    engine_.currentMenu = menu_;
    engine_.ExecuteConsoleCommand((String("showmenupanel(") + menuName_ + ")").GetText());
    if (menu_) menu_->SetMusic(music_.GetText());
  }

 private:
  void ReadHead(ConfigBlock& block) {
    menuName_ = ValueOr(block, "name", "");
    music_ = ValueOr(block, "music", "paused");
    const String registeredName = String("menu-") + menuName_;
    if (zObject* registered = engine_.FindNamedEntry(registeredName.GetText())) {
      // A menu loaded before keeps its panels, windows, items and script.
      menu_ = static_cast<MenuPort*>(registered);
      buildItems_ = false;
    } else {
      menu_ = CreateMenu(block, registeredName);
      buildItems_ = menu_ != nullptr;
    }
    currentPanel_ = menuName_;
    if (const char* x = FindValue(block, "x")) placement_.x = TextToInt(x);
    if (const char* y = FindValue(block, "y")) placement_.y = TextToInt(y);
    if (const char* width = FindValue(block, "width")) {
      placement_.width = std::strcmp(width, "xres") == 0 ? engine_.screenWidth : TextToInt(width);
    }
    if (const char* height = FindValue(block, "height")) {
      placement_.height =
          std::strcmp(height, "yres") == 0 ? engine_.screenHeight : TextToInt(height);
    }
    if (const char* word = FindValue(block, "valign"))
      placement_.vertical = VerticalAlignment(word);
    if (const char* word = FindValue(block, "halign")) {
      placement_.horizontal = HorizontalAlignment(word);
    }
  }

  MenuPort* CreateMenu(ConfigBlock& block, const String& registeredName) {
    if (!Factories().createMenu) {
      engine_.PrintError("loadmenu: menus cannot be built in this version");
      return nullptr;
    }
    MenuPort* menu = Factories().createMenu(engine_, menuName_.GetText());
    if (!menu) return nullptr;
    // Each menu compiles its own script, so that two menus of one file never share one.
    if (const char* script = FindValue(block, "script")) {
      auto program = std::make_unique<ScriptProgram>();
      ParseScript(program.get(), "menuscript", script);
      menu->SetScript(program.release());
    }
    engine_.AddNamedEntry(menu, registeredName.GetText());
    return menu;
  }

  struct Item {
    const char* name;
    const char* fullName;
    const char* panel;
    const char* subtype;
    std::int32_t x, y;
    bool placed;  // "x" or "y" given
    std::int32_t vertical, horizontal;
    FontPort* font;
  };

  void ReadItem(ConfigBlock& block) {
    // Items before the first head have no menu to go into.
    if (!menu_) return;
    Item item{};
    item.name = ValueOr(block, "name", "BUTTON");
    item.fullName = ValueOr(block, "fullname", "BUTTON");
    item.panel = ValueOr(block, "panel", menuName_.GetText());
    item.subtype = ValueOr(block, "subtype", "button");
    if (!(currentPanel_ == item.panel)) {
      currentPanel_ = item.panel;
      cursor_ = LayoutCursor{};
    }
    item.x = cursor_.x;
    item.y = cursor_.y;
    const char* x = FindValue(block, "x");
    const char* y = FindValue(block, "y");
    if (x) item.x = TextToInt(x);
    if (y) item.y = TextToInt(y);
    item.placed = x || y;
    if (const char* w = FindValue(block, "w")) cursor_.labelWidth = TextToInt(w);
    if (const char* font = FindValue(block, "font")) fontName_ = font;
    item.vertical = VerticalAlignment(ValueOr(block, "valign", ""));
    item.horizontal = HorizontalAlignment(ValueOr(block, "halign", ""));
    if (!buildItems_) return;

    item.font = FindFont(item.name);
    UIWidgetPort* window = FindOrCreatePanelWindow(item.panel);
    if (!window) return;
    UIWidgetPort* widget = nullptr;
    if (std::strcmp(item.subtype, "button") == 0) {
      widget = BuildButton(block, item);
    } else if (std::strcmp(item.subtype, "select") == 0) {
      widget = BuildSelect(block, item, window);
    } else if (std::strcmp(item.subtype, "image") == 0) {
      widget = BuildImage(block);
    } else if (std::strcmp(item.subtype, "text") == 0) {
      widget = BuildText(block, item, window);
    }
    if (!widget) return;
    // Attached first, so that the alignment is taken within the panel window: aligned on a
    // screen wider than the window, the item would stand past the window's edge and widen it,
    // moving the window's other items off their places.
    widget->SetParent(window);
    if (item.vertical > 0 || item.horizontal > 0) {
      widget->SetAlignment(&engine_, item.horizontal, item.vertical);
    }
    const float height = item.font ? static_cast<float>(item.font->GetHeight()) : 1.0f;
    cursor_.y = plat::ToIntClamped(static_cast<float>(cursor_.y) + height * 1.5f + 10.0f);
  }

  // The font in force; an unknown name falls back to "smallfont" with a warning.
  FontPort* FindFont(const char* itemName) {
    if (FontPort* font = engine_.GetFont(fontName_.GetText())) return font;
    PrintConsoleWarning((String("menu item ") + itemName + ": unknown font '" + fontName_ +
                         "', using " + kDefaultFont)
                            .GetText());
    return engine_.GetFont(kDefaultFont);
  }

  UIWidgetPort* FindOrCreatePanelWindow(const char* panel) {
    const String title = String("menuwin-") + panel;
    if (UIWidgetPort* window = engine_.FindWindowByName(title.GetText(), nullptr)) return window;
    if (!Factories().createListWindow) {
      engine_.PrintError("loadmenu: menu windows cannot be built in this version");
      buildItems_ = false;
      return nullptr;
    }
    UIWidgetPort* window =
        Factories().createListWindow(title.GetText(), "", placement_.x, placement_.y,
                                     placement_.width, placement_.height, nullptr);
    if (!window) return nullptr;
    if (placement_.horizontal > 0 || placement_.vertical > 0) {
      window->SetAlignment(&engine_, placement_.horizontal, placement_.vertical);
    }
    window->SetDisabled(false);
    window->SetVisible(true);
    menu_->AddToPanel(window, panel);
    return window;
  }

  CommandEvent* NewChoiceMessage(UIWidgetPort* sender) {
    return new CommandEvent(kMenuChoiceCode, sender, kMenuMessageHops, engine_.GetId(), "", "", "",
                            "");
  }

  UIWidgetPort* BuildButton(ConfigBlock& block, const Item& item) {
    if (!item.font || !Factories().createButton) return nullptr;
    UIWidgetPort* widget =
        Factories().createButton(item.name, item.fullName, item.x, item.y, item.font);
    if (!widget) return nullptr;
    if (ButtonPort* button = widget->GetButtonPort()) {
      button->SetStyle(&engine_, ValueOr(block, "style", "button-rounded"));
      button->SetValueText(ValueOr(block, "value", ""));
      button->SetMessage(NewChoiceMessage(widget));
    }
    widget->SetVisible(true);
    widget->SetDisabled(false);
    widget->SetSoundIds(kHoverSound, kClickSound);
    if (item.placed) {
      cursor_.x = item.x;
      cursor_.y = item.y;
    }
    return widget;
  }

  UIWidgetPort* BuildSelect(ConfigBlock& block, const Item& item, UIWidgetPort* window) {
    if (!item.font || !Factories().createSelectWindow) return nullptr;
    UIWidgetPort* widget = Factories().createSelectWindow(item.fullName, item.font, 1.0f,
                                                          item.x + cursor_.labelWidth, item.y, 5);
    if (!widget) return nullptr;
    SelectWindowPort* select = widget->GetSelectWindowPort();
    const char* firstCaption = nullptr;
    if (select) {
      select->SetStyles(&engine_, ValueOr(block, "style", "select-rounded"),
                        ValueOr(block, "liststyle", "selectwindow"));
      for (const auto* node = block.FirstNode(); node; node = node->next) {
        if (std::strncmp(node->key.GetText(), "opt_", 4) != 0) continue;
        const char* caption = String::GetText(node->value);
        select->AddOption(node->key.GetText() + 4, caption);
        if (!firstCaption) firstCaption = caption;
      }
    }
    widget->SetName(item.name);
    if (select) select->SetMessage(NewChoiceMessage(widget));
    widget->SetSoundIds(kHoverSound, kClickSound);
    if (Factories().createTextWindow) {
      Factories().createTextWindow(window, item.fullName, select ? select->GetFont() : item.font,
                                   1.0f, item.x, item.y, cursor_.labelWidth);
    }
    if (select) select->SetSelectedText(InitialChoice(item.name, firstCaption).GetText());
    return widget;
  }

  // The console variable of the item's name, else the Engine symbol of that name, else the
  // first option's caption, else the empty text.
  String InitialChoice(const char* name, const char* firstCaption) {
    if (engine_.console && engine_.console->FindVariable(name)) {
      return engine_.console->GetVariableText(name);
    }
    if (engine_.FindIndex(name) >= 0) return engine_.GetText(name);
    return String(firstCaption ? firstCaption : "");
  }

  UIWidgetPort* BuildImage(ConfigBlock& block) {
    const char* file = FindValue(block, "filename");
    if (!file || !Factories().createImageWidget) return nullptr;
    const std::int32_t width = ScreenSize(ValueOr(block, "width", nullptr), 256);
    const std::int32_t height = ScreenSize(ValueOr(block, "height", nullptr), 256);
    RenderMaterial* picture = nullptr;
    if (engine_.renderer) {
      picture = engine_.renderer->CreateMaterial(file);
      picture->SetTexture(engine_.renderer->LoadTexture(file));
      if (TextToInt(ValueOr(block, "transparent", "")) > 0) picture->SetAlphaBlendMode(2);
    }
    UIWidgetPort* widget = Factories().createImageWidget(TextToInt(ValueOr(block, "x", "")),
                                                         TextToInt(ValueOr(block, "y", "")), width,
                                                         height, picture, nullptr);
    if (!widget) return nullptr;
    widget->SetVisible(true);
    widget->SetDisabled(false);
    return widget;
  }

  // A block of word-wrapped text: the "text" value, a campaign's description ("campaign"), or
  // the controls, one action a line: the key bindings ("bindings") and the keys the game
  // answers itself ("fixedkeys"). With "columns" the lines are shared out into that many
  // columns side by side, each the width's share.
  UIWidgetPort* BuildText(ConfigBlock& block, const Item& item, UIWidgetPort* window) {
    if (!item.font || !Factories().createTextWindow) return nullptr;
    std::string text = ValueOr(block, "text", "");
    if (const char* campaign = FindValue(block, "campaign")) {
      const String description =
          Factories().campaignDescription ? Factories().campaignDescription(campaign) : String("");
      if (description.GetLength() > 0) text = description.GetText();
    }
    std::vector<std::string> lines;
    if (FindValue(block, "bindings")) lines = DescribeActions(ListBoundActions(engine_));
    if (FindValue(block, "fixedkeys")) lines = DescribeActions(ListFixedKeys());
    const std::int32_t width = ScreenSize(FindValue(block, "width"), 400);
    const std::size_t columns =
        static_cast<std::size_t>(std::clamp(TextToInt(ValueOr(block, "columns", "1")), 1, 8));
    const std::size_t perColumn = (lines.size() + columns - 1) / columns;
    const std::int32_t columnWidth = width / static_cast<std::int32_t>(columns);
    // Every column but the last goes into the panel here; the caller places the last one.
    for (std::size_t column = 0; column + 1 < columns; ++column) {
      UIWidgetPort* widget = Factories().createTextWindow(
          window, JoinedLines(text, lines, column * perColumn, perColumn).c_str(), item.font, 1.0f,
          item.x + static_cast<std::int32_t>(column) * columnWidth, item.y,
          columnWidth - kColumnGap);
      if (widget) widget->SetParent(window);
      text.clear();
    }
    return Factories().createTextWindow(
        window, JoinedLines(text, lines, (columns - 1) * perColumn, perColumn).c_str(), item.font,
        1.0f, item.x + static_cast<std::int32_t>(columns - 1) * columnWidth, item.y,
        columns > 1 ? columnWidth - kColumnGap : width);
  }

  // The text, then lines [first, first + count), each on its own line.
  static std::string JoinedLines(std::string text, const std::vector<std::string>& lines,
                                 std::size_t first, std::size_t count) {
    for (std::size_t i = first; i < std::min(first + count, lines.size()); ++i) {
      text += (text.empty() ? "" : " <br> ") + lines[i];
    }
    return text;
  }

  // "xres" and "yres" are the screen's width and height; other texts are numbers.
  std::int32_t ScreenSize(const char* text, std::int32_t fallback) const {
    if (!text) return fallback;
    if (std::strcmp(text, "xres") == 0) return engine_.screenWidth;
    if (std::strcmp(text, "yres") == 0) return engine_.screenHeight;
    return TextToInt(text);
  }

  Engine& engine_;
  MenuPort* menu_ = nullptr;
  bool buildItems_ = false;  // false for a menu loaded before: its items are there already
  String menuName_{""};
  String music_{"paused"};
  String currentPanel_{""};
  String fontName_{kDefaultFont};
  LayoutCursor cursor_;
  PanelPlacement placement_;
};

}  // namespace

namespace console_commands {

void LoadMenu(Engine& engine, const ConsoleArguments& args, const char*) {
  MenuFileLoader(engine).Load(args.Get(1));
}

}  // namespace console_commands
