// The player craft's wingmen: the top-level active crafts of the current world that it leads.
#pragma once

#include "cockpit/cockpit_state.h"
#include "craft/craft.h"
#include "world/dimension.h"

// Visits the wingmen in table order.
template <class Visit>
void ForEachWingman(const Craft& player, Visit visit) {
  Dimension* world = CurrentDimension;
  if (!world) return;
  for (std::int32_t i = 0; i < world->GetTableCount(); ++i) {
    Craft* craft = AsCraftObject(world->GetObjectAt(i));
    if (craft && craft->active && !craft->GetParent() &&
        craft->wingCommander.id == player.GetId()) {
      visit(*craft);
    }
  }
}
