/*
 * Passes each marking to the installed drawer, which then replaces the Engine's drawing entirely,
 * or else to the Engine; with neither of them, nothing is drawn.
 */
#include "cockpit/maps/map_labels.h"

#include "engine/core/engine.h"
#include "objects/world_object.h"

namespace {

MapLabelDrawer gMapLabelDrawer = nullptr;

}  // namespace

void SetMapLabelDrawer(MapLabelDrawer drawer) { gMapLabelDrawer = drawer; }

void DrawMapLabel(const MapLabel& label) {
  if (gMapLabelDrawer) {
    gMapLabelDrawer(label);
    return;
  }
  if (gEngine) {
    gEngine->DrawObjectLabels(label.anchor.x, label.anchor.y, label.label.x, label.label.y,
                              label.size, label.object, label.font, label.corner, label.color,
                              label.details);
  }
}
