// The constructors and entry points of the higher subsystems that the engine calls. Each
// higher layer fills its members at start-up (app/main.cpp registers them before GameMain); a
// member left empty means that subsystem is not built yet, and the engine skips the step.
#pragma once

#include <cstdint>
#include <functional>

#include "core/config_block.h"
#include "platform/math/math.h"

class Engine;
class zObject;
class FontPort;
class UIWidgetPort;
class MenuPort;
class RenderImage;
class DimensionPort;
class GalaxyPort;
class WorldObjectPort;
class WorldSimObjectPort;
class AIMindPort;

struct EngineFactories {
  // Presentation: the global Engine of the widgets, interface definitions, menu widgets.
  std::function<void(Engine*)> setGlobalEngine;
  std::function<void(Engine&, const char* fileName)> loadInterfaceDefinitions;
  std::function<void(Engine&, ConfigBlock* block)> loadInterfaceBlock;
  std::function<MenuPort*(Engine&, const char* name)> createMenu;
  std::function<UIWidgetPort*(const char* title, const char* text, std::int32_t x, std::int32_t y,
                              std::int32_t width, std::int32_t height, FontPort* font)>
      createListWindow;
  std::function<UIWidgetPort*(const char* title, const char* caption, std::int32_t x,
                              std::int32_t y, FontPort* font)>
      createButton;
  std::function<UIWidgetPort*(const char* text, FontPort* font, float scale, std::int32_t x,
                              std::int32_t y, std::int32_t spacing)>
      createSelectWindow;
  std::function<UIWidgetPort*(UIWidgetPort* parent, const char* text, FontPort* font, float scale,
                              std::int32_t x, std::int32_t y, std::int32_t width)>
      createTextWindow;
  std::function<UIWidgetPort*(std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height, RenderImage* picture, FontPort* tooltipFont)>
      createImageWidget;

  // World: a dimension (name, text, and the sizes 5000, 50, 128) and the galaxy.
  std::function<DimensionPort*(const char* name, const char* text, std::int32_t objects,
                               std::int32_t pools, std::int32_t markers)>
      createDimension;
  std::function<GalaxyPort*()> createGalaxy;

  // World objects: the render and object console variables, objects from configuration.
  std::function<void(Engine&)> registerObjectSettings;
  std::function<WorldObjectPort*(const char* name, const char* configReference)>
      createWorldObjectFromConfig;
  std::function<WorldObjectPort*(const char* name, const char* configReference)> createPlanet;
  std::function<zObject*(zObject* source)> cloneObject;

  // Crafts.
  std::function<WorldObjectPort*(const char* name, const char* configReference)> createCraft;

  // Factions, AI and world simulation.
  std::function<void(Engine*)> worldSimSetEngine;
  std::function<WorldSimObjectPort*()> createAffiliationManager;
  std::function<void(Engine&)> resetAffiliations;
  std::function<AIMindPort*(WorldObjectPort* craft)> createAIMind;

  // Campaigns and missions.
  std::function<void(Engine&, const char* campaign, const char* saveFile)> loadCampaign;
  std::function<void(Engine&, const char* mission)> loadMission;
  std::function<void(Engine&, const char* eventName)> sendObjectiveEvent;
  // The "description" of a campaign file, for the menus; empty when it has none.
  std::function<String(const char* campaign)> campaignDescription;

  // Cockpit: its start (with the default world, before the start-up commands run), the
  // player-action dispatcher, the game frame (returns frames per second) and the death menu
  // (null until the game has built it).
  std::function<void(DimensionPort* defaultWorld)> startCockpit;
  std::function<void(std::int32_t action, std::int32_t value1, std::int32_t value2)>
      performPlayerAction;
  std::function<float(std::uint32_t milliseconds)> runGameFrame;
  std::function<UIWidgetPort*()> deathMenu;
};

// The one registry; app/main.cpp fills it before GameMain, tests fill and reset it.
EngineFactories& Factories();
