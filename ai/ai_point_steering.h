// The steering of the plain orders that fly to a point (fly to, area patrol): the craft turns
// toward the point at its turn rate with the throttle at 0, and once its nose is within 0.1 rad
// of the point flies at the given throttle with its velocity held along its nose, still turning
// to keep the nose on the point.
#pragma once

#include "core/position.h"

class Craft;

void SteerTowardPoint(Craft& craft, const Position& target, float throttle, float dt);
