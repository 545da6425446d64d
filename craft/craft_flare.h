// A flare of a craft: a light at a named point of its model, its settings read once with the
// craft's specification and shared by the craft's copies.
#pragma once

#include <string>

#include "objects/light.h"

struct CraftFlare {
  std::string point;  // the model point's name
  PointLightSettings light;
};
