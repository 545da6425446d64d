#include "platform/win/layout_view.h"

#include <algorithm>
#include <cmath>

namespace plat::win {
namespace {

// The layout coordinate of the centre of drawable pixel p on one axis.
int ToLayout(int p, int viewStart, int viewSize, int layoutSize) {
  if (viewSize <= 0 || layoutSize <= 0) return 0;
  const double l = (p + 0.5 - viewStart) * layoutSize / viewSize;
  return std::clamp(static_cast<int>(std::floor(l)), 0, layoutSize - 1);
}

}  // namespace

LayoutView FitLayout(int drawableW, int drawableH, int layoutW, int layoutH) {
  if (layoutW <= 0 || layoutH <= 0) return {0, 0, drawableW, drawableH};
  const double s =
      std::min(static_cast<double>(drawableW) / layoutW, static_cast<double>(drawableH) / layoutH);
  LayoutView v;
  v.w = std::max(1, static_cast<int>(std::lround(layoutW * s)));
  v.h = std::max(1, static_cast<int>(std::lround(layoutH * s)));
  v.x = (drawableW - v.w) / 2;
  v.y = (drawableH - v.h) / 2;
  return v;
}

void DrawableToLayout(const LayoutView& view, int layoutW, int layoutH, int px, int py, int& lx,
                      int& ly) {
  lx = ToLayout(px, view.x, view.w, layoutW);
  ly = ToLayout(py, view.y, view.h, layoutH);
}

}  // namespace plat::win
