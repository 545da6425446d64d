// A count of the changes that move what the worlds' spatial queries see: a model placed, scaled
// or given other meshes, an object's list of models, an object made a world object or
// navigable, a world's object table. A world's spatial index and list of places are rebuilt
// before a query when the count has moved on since they were built.
#pragma once

#include <cstdint>

#include "object/type_codes.h"

inline std::uint64_t gPlacementEpoch = 0;
// The same count without the models placed or scaled: it moves on when an object's list of
// models or a world's table may have changed, so that which table entries have models stays
// known while the models move every frame.
inline std::uint64_t gModelListEpoch = 0;

// A change made by (or to the models of) an object of that type code. Shots never join a
// world's table, so their models do not count.
inline void NotePlacementChange(std::int32_t typeCode = kTypePlainWorldObject) {
  if (typeCode == kTypeShot) return;
  ++gPlacementEpoch;
  ++gModelListEpoch;
}
// A model of an object of that type code placed or scaled: the list of models is the same.
inline void NoteModelPlaced(std::int32_t typeCode) {
  if (typeCode != kTypeShot) ++gPlacementEpoch;
}
