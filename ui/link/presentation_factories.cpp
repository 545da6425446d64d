#include "ui/link/presentation_factories.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ports/factories.h"
#include "ui/link/engine_interface_host.h"
#include "ui/link/global_engine.h"
#include "ui/menus/menu.h"
#include "ui/widgets/button.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/list_window.h"
#include "ui/widgets/select_window.h"
#include "ui/widgets/text_window.h"

namespace {

// The menus made for each Engine (by object id): the Engine's named table does not own them,
// so they live here until the process ends.
std::map<std::int32_t, std::vector<std::unique_ptr<Menu>>>& Menus() {
  static std::map<std::int32_t, std::vector<std::unique_ptr<Menu>>> menus;
  return menus;
}

}  // namespace

void RegisterPresentationFactories(EngineFactories& factories) {
  factories.setGlobalEngine = [](Engine* engine) { SetGlobalEngine(engine); };
  factories.loadInterfaceDefinitions = [](Engine& engine, const char* fileName) {
    LoadInterfaceDefinitions(engine, fileName);
  };
  factories.loadInterfaceBlock = [](Engine& engine, ConfigBlock* block) {
    LoadInterfaceBlock(engine, block);
  };
  factories.createMenu = [](Engine& engine, const char* name) -> MenuPort* {
    auto& menus = Menus()[engine.GetId()];
    menus.push_back(std::make_unique<Menu>(engine, name));
    return menus.back().get();
  };
  factories.createListWindow = [](const char* title, const char* text, std::int32_t x,
                                  std::int32_t y, std::int32_t width, std::int32_t height,
                                  FontPort* font) -> UIWidgetPort* {
    return new ListWindow(title, text, x, y, width, height, font);
  };
  factories.createButton = [](const char* title, const char* caption, std::int32_t x,
                              std::int32_t y, FontPort* font) -> UIWidgetPort* {
    return new Button(title, caption, x, y, font);
  };
  factories.createSelectWindow = [](const char* text, FontPort* font, float scale, std::int32_t x,
                                    std::int32_t y, std::int32_t spacing) -> UIWidgetPort* {
    return new SelectWindow(text, font, scale, x, y, spacing);
  };
  factories.createTextWindow = [](UIWidgetPort* parent, const char* text, FontPort* font,
                                  float scale, std::int32_t x, std::int32_t y,
                                  std::int32_t width) -> UIWidgetPort* {
    return new TextWindow(AsUIWidget(parent), text, font, scale, x, y, width);
  };
  factories.createImageWidget = [](std::int32_t x, std::int32_t y, std::int32_t width,
                                   std::int32_t height, RenderImage* picture,
                                   FontPort* tooltipFont) -> UIWidgetPort* {
    return new ImageWidget(x, y, width, height, picture, tooltipFont);
  };
}
