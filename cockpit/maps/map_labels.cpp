#include "cockpit/maps/map_labels.h"

#include "engine/core/engine.h"

namespace {

MapLabelDrawer gDrawer = nullptr;

}  // namespace

void SetMapLabelDrawer(MapLabelDrawer drawer) { gDrawer = drawer; }

void DrawMapLabel(const MapLabel& label) {
  if (gDrawer) {
    gDrawer(label);
    return;
  }
  // SEAM: the Engine's map-label drawing arrives with the HUD labels.
}
