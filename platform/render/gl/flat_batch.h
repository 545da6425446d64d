// Collects flat primitives that share a look (texture, blend mode, alpha reference) and draws
// each run of them in one call. Primitives are lists (points, lines or triangles), so runs can
// be joined. The runs' vertices reach the device in one upload when the batch is flushed (a
// fresh vertex store for every run cost a software driver as much as a small glyph's pixels),
// and a run sets only the state that differs from the run before it.
#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "platform/render/gl/blend.h"
#include "platform/render/gl/device.h"
#include "platform/render/gl/flat_stream.h"
#include "platform/render/halcyx3d.h"

namespace plat::render::gl {

// How an image (a material or a bare texture) is drawn on flat primitives.
struct FlatLook {
  const RenderTexture* texture = nullptr;
  Color color{1.0f, 1.0f, 1.0f};
  float alpha = 1.0f;  // (1 - transparency) x (1 - level), 0..1
  int mode = 1;
  int alphaRef = 0;
};

// The look of a material (null: untextured white in the given mode).
FlatLook LookOfMaterial(const RenderMaterial* material, int modeWithoutMaterial);
// The look of a bare texture: its tint and transparency, alpha from its pixels.
FlatLook LookOfTexture(const RenderTexture* texture);

class FlatBatch {
 public:
  // Draws runs with a texture with the first kind of program and runs without one with the
  // second, each run with its mode's program.
  FlatBatch(Device& device, FlatPrograms& textured, FlatPrograms& untextured, bool clampEdges)
      : device_(device), textured_(textured), untextured_(untextured), clampEdges_(clampEdges) {}
  ~FlatBatch() { Flush(); }
  FlatBatch(const FlatBatch&) = delete;
  FlatBatch& operator=(const FlatBatch&) = delete;

  // Vertices of a list primitive drawn with a look (its texture, mode and alpha reference).
  std::vector<FlatVertex>& Begin(GLenum primitive, const FlatLook& look);
  // Draws what was collected.
  void Flush();

 private:
  struct Run {
    GLenum primitive = GL_TRIANGLES;
    const RenderTexture* texture = nullptr;
    int mode = -1;
    int alphaRef = 0;
    std::size_t first = 0;  // in vertices_
  };

  Device& device_;
  FlatPrograms& textured_;
  FlatPrograms& untextured_;
  bool clampEdges_;
  std::vector<Run> runs_;
  std::vector<FlatVertex> vertices_;
};

// Puts the device's layout programs in place for 2D items in layout pixels: no depth test,
// culling or fog.
void BeginLayoutDrawing(Device& device, float layoutWidth, float layoutHeight);
// Ends it: blending off, no program in use.
void EndLayoutDrawing();

// Appends two triangles for a quad with corners in the order top-left, top-right, bottom-right,
// bottom-left and their texture coordinates.
void AddQuad(std::vector<FlatVertex>& out, const Vector (&corners)[4], const float (&uv)[4][2],
             const Color& color, float alpha);

}  // namespace plat::render::gl
