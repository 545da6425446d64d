// Float to int without undefined behaviour, for every value that data can set (sizes, positions,
// widths, times): NaN gives 0, values beyond the int range clamp to its ends.
#pragma once

#include <cmath>
#include <limits>

namespace plat {

inline int ToIntClamped(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

}  // namespace plat
