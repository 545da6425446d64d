// The memory of world objects (WorldObject and every class built on it): the process's line
// arena, where the models that draw objects lie in stretches of their own
// (platform/win/line_arena.h).
#pragma once

#include "platform/win/line_arena.h"

namespace object_arena = plat::line_arena;
