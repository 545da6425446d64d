// The difference of two positions as floats, per axis, without building the normalised
// difference first (the hot paths measure it for every object every frame): in world units
// (cells x 10000 + offset) or in cell units (cells + offset / 10000).
#pragma once

#include <cstdint>

#include "core/position.h"
#include "platform/math/math.h"

inline double AxisDifference(const PositionAxis& a, const PositionAxis& b) {
  // Wrapping cell arithmetic, as the normalised subtraction does.
  const auto cells = static_cast<std::int64_t>(static_cast<std::uint64_t>(a.cells) -
                                               static_cast<std::uint64_t>(b.cells));
  return static_cast<double>(cells) * PositionAxis::kCellSize + (a.offset - b.offset);
}

inline Vector WorldUnitsBetween(const Position& a, const Position& b) {
  return Vector(static_cast<float>(AxisDifference(a.x, b.x)),
                static_cast<float>(AxisDifference(a.y, b.y)),
                static_cast<float>(AxisDifference(a.z, b.z)));
}

inline Vector CellUnitsBetween(const Position& a, const Position& b) {
  constexpr double kCell = PositionAxis::kCellSize;
  return Vector(static_cast<float>(AxisDifference(a.x, b.x) / kCell),
                static_cast<float>(AxisDifference(a.y, b.y) / kCell),
                static_cast<float>(AxisDifference(a.z, b.z) / kCell));
}
