// A craft's floating name label: the craft's name drawn on the screen beside the craft while it
// is in view, optionally on a plate. Crafts whose configuration has no "name-*" key have none.
#pragma once

#include <cstdint>

#include "core/config_block.h"
#include "core/string.h"
#include "platform/math/math.h"

class Engine;
class FontPort;
class RenderMaterial;
class WorldObject;

struct CraftNameLabel {
  bool shown = false;             // some "name-*" key was given
  String fontName{"arial"};       // "name-font"
  float fontSize = 1.0f;          // "name-fontsize": the text's scale
  Color color{1.0f, 1.0f, 1.0f};  // "name-color"
  bool plate = false;             // "name-bgcolor" was given
  Color plateColor{0.0f, 0.0f, 0.0f};
  String materialName{""};                 // "name-material": the plate's picture
  std::int32_t blendMode = -1;             // "name-blendmode" (alpha blend keyword; -1 unset)
  float offsetX = 0.0f, offsetY = -24.0f;  // "name-x", "name-y": pixels from the craft's centre

  // Reads the eight keys of the craft's configuration block.
  void Read(ConfigBlock* block);
  // Draws the label of the craft for this frame, when the craft is in front of the camera and
  // nearer than a thousand times its radius; not for the Engine's player craft.
  void Draw(Engine& engine, WorldObject& craft);

 private:
  FontPort* font_ = nullptr;            // looked up by name on first drawing
  RenderMaterial* material_ = nullptr;  // the plate's material (blend mode applied once)
  bool resolved_ = false;
};
