// Where the layout (the W x H layout pixels the game draws in) appears in the window's drawable
// area: scaled to fit with its aspect kept and centred, black bars beside it. The picture and the
// pointer both go through this one transform, so the game's cursor sits under the pointer.
#pragma once

namespace plat::win {

// A rectangle in drawable pixels, (0,0) top-left.
struct LayoutView {
  int x = 0, y = 0, w = 0, h = 0;
};

// The layout fitted into a drawable area; the whole area for a layout of no size.
LayoutView FitLayout(int drawableW, int drawableH, int layoutW, int layoutH);

// A drawable pixel (px, py) to the layout pixel under it, clamped to the layout.
void DrawableToLayout(const LayoutView& view, int layoutW, int layoutH, int px, int py, int& lx,
                      int& ly);

}  // namespace plat::win
