// Objects the crafts share for the whole run (device prototypes, weapon-group records, the
// hyperspace cloud): the Engine's tables only name them, so they are kept here, reachable.
#pragma once

#include <vector>

#include "object/zobject.h"

template <class T>
T* KeepForRun(T* object) {
  static auto* kept = new std::vector<zObject*>();
  kept->push_back(object);
  return object;
}
