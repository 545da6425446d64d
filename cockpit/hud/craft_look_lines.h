// The memory that the HUD's marks read of a craft on its own, beyond the line of its flags:
// the passes over a world's objects reach thousands of crafts, none of them in the cache, and
// ask for these lines some places ahead.
#pragma once

#include "craft/craft.h"
#include "world/prefetch_ahead.h"

// Asks for the craft record's start (its class, which every virtual call reads) and its place
// and view: what tells whether the craft shows on the screen.
inline void PrefetchCraftPlace(Craft& craft) {
  prefetch_ahead::Line(&craft);
  prefetch_ahead::Line(&craft.GetPositionRef());
}

// The craft's place, then its sensor signature and its side.
inline void PrefetchCraftLook(Craft& craft) {
  PrefetchCraftPlace(craft);
  prefetch_ahead::Line(&craft.visualRange);
  prefetch_ahead::Line(&craft.currentAffiliation);
}
