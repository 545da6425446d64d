// A count of the changes that can move the leader an AI mind takes from its awareness list: a
// craft leaving a world's table (or a world emptied), a craft's rank or affiliation, an
// affiliation's allies. While the count stands still, a mind weighs a craft it becomes aware of
// (or forgets) alone instead of walking its whole list again.
#pragma once

#include <cstdint>

inline std::uint64_t gCraftRelationsEpoch = 0;

inline void NoteCraftRelationsChange() { ++gCraftRelationsEpoch; }
