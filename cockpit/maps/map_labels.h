// How the maps draw target corners and name labels: one call per marking, in drawing order.
// The maps go through this hook so that tests can record the markings; by default it is the
// Engine's map-label drawing.
#pragma once

#include "platform/math/math.h"

class WorldObject;
class FontPort;
class RenderMaterial;

struct MapLabel {
  Vector2D anchor;  // the object's screen point
  Vector2D label;   // where the label goes
  float size = 0.0f;
  WorldObject* object = nullptr;
  FontPort* font = nullptr;          // none: corners only
  RenderMaterial* corner = nullptr;  // none: label only
  Color color;
  bool details = false;  // the hovered marking: distance and bars too
};

using MapLabelDrawer = void (*)(const MapLabel& label);

// The drawer in use (null: the Engine's).
void SetMapLabelDrawer(MapLabelDrawer drawer);
void DrawMapLabel(const MapLabel& label);
