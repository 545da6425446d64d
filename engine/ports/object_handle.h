// A pair of 32-bit integers naming an object in its world: object id and object-table index,
// -1/-1 for none.
#pragma once

#include <cstdint>

struct ObjectHandle {
  std::int32_t id = -1;
  std::int32_t index = -1;
};
