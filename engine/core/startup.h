// Game start-up (InitGame) and the objects it makes for the main loop and the game code.
#pragma once

#include <cstdint>

#include "core/string.h"

class IHalcyx3D;
class RenderScene;
class RenderTexture;
class RenderMaterial;
class DimensionPort;

struct StartupObjects {
  IHalcyx3D* renderer = nullptr;
  std::int32_t consoleScreen = -1;
  std::int32_t gameScreen = -1;
  std::int32_t emptyScreen = -1;
  std::int32_t killedScreen = -1;    // the death menu's screen
  RenderScene* menuScene = nullptr;  // the menu background
  // Line textures and materials of "gradient-cone64.bmp", "line2.bmp" (the line list's) and
  // "line3.bmp" (the game frame's own lines).
  RenderTexture* lineTextures[3] = {};
  RenderMaterial* lineMaterials[3] = {};
  DimensionPort* defaultDimension = nullptr;  // "dimension-default"
  RenderScene* worldScene = nullptr;  // the default world's scene; every star system adopts it
  std::int32_t debugSwitch = 0;       // "sys_debug"
};
extern StartupObjects gStartup;

inline constexpr const char* kGameTitle = "Orvalon: Vessen";

// " v0.9b :: " build date and time, then " :: " and the processor family the program is built
// for (left out, with its separator, when the target is none of the known families).
String BuildVersionText();

// Creates the Engine and its window, the screens, scenes and line materials, the default
// world and the action callback, then runs "autoexec.cfg" and after its lines those of the
// --exec options.
void InitGame();
