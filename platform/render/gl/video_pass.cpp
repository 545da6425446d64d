/*
 * Clears colour and depth, then maps the whole picture onto one quad taken from the pass's
 * rectangle, inside a layout drawing bracket.
 */
#include "platform/render/gl/video_pass.h"

#include "platform/render/gl/flat_batch.h"

namespace plat::render::gl {

void DrawVideoPass(Device& d, const Pass3D& pass, float layoutWidth, float layoutHeight) {
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The clear above has already run, so a pass with no picture still leaves black.
  if (!pass.videoFrame || layoutWidth <= 0.0f || layoutHeight <= 0.0f) return;
  BeginLayoutDrawing(d, layoutWidth, layoutHeight);
  {
    // The enclosing scope destroys the batch before EndLayoutDrawing runs.
    FlatBatch batch(d, d.layoutFlat, d.layoutSolid, true);
    FlatLook look;
    look.texture = pass.videoFrame.get();
    look.mode = 0;
    const float x0 = pass.videoX, y0 = pass.videoY;
    const float x1 = x0 + pass.videoW, y1 = y0 + pass.videoH;
    const Vector corners[4] = {Vector(x0, y0, 0.0f), Vector(x1, y0, 0.0f), Vector(x1, y1, 0.0f),
                               Vector(x0, y1, 0.0f)};
    // Paired with corners by index, clockwise from the top left.
    const float uv[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    AddQuad(batch.Begin(GL_TRIANGLES, look), corners, uv, look.color, look.alpha);
  }
  EndLayoutDrawing();
}

}  // namespace plat::render::gl
