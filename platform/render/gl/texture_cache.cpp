/*
 * Mirrors each RenderTexture in GL, one GL texture for every face of every frame, and uploads
 * again when the size, layout or revision differs from what was last sent. Lookups and render
 * targets both pass through Prepare, which does that check. For a render target the pixels flow
 * back: draw into TargetFramebuffer, call MarkRendered, then ReadBack copies the marked faces to
 * the CPU store. Entries are keyed by the texture object's address, so Forget has to run before
 * that object goes away.
 */
#include "platform/render/gl/texture_cache.h"

#include <algorithm>

#include "platform/render/gl/framebuffer.h"
#include "platform/render/gl/mip_chain.h"

namespace plat::render::gl {

namespace {

// Counts the halvings of the longer side down to 1, plus the base: 256x64 gives 9 levels, 5x3
// gives 3 (5, 2, 1).
int MipLevelsFor(int w, int h) {
  int levels = 1;
  for (int side = std::max(w, h); side > 1; side /= 2) ++levels;
  return levels;
}

// A wantedLevels of 0 or less asks for the full chain, and larger requests are cut to it. The
// texture is left bound on the active unit.
void Upload(GLuint tex, int w, int h, const std::uint32_t* pixels, int wantedLevels) {
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
  const int full = MipLevelsFor(w, h);
  const int levels = wantedLevels <= 0 ? full : std::min(wantedLevels, full);
  // Without this limit GL would expect levels down to 1x1, and a shorter chain would be incomplete
  // under a mipmapping filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  std::vector<std::uint32_t> level;
  for (int i = 1; i < levels; ++i) {
    // w and h still describe the previous level here, so they are halved only afterwards. The
    // floor of 1 carries narrow images to the end: 8x2, 4x1, 2x1, 1x1.
    level = HalfSizeImage(i == 1 ? pixels : level.data(), w, h);
    w = std::max(w / 2, 1);
    h = std::max(h / 2, 1);
    glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 level.data());
  }
}

}  // namespace

// Callers check for a positive size first. A change of shape replaces the GL objects; a change of
// revision only uploads into them.
TextureCache::Entry& TextureCache::Prepare(const RenderTexture& t) {
  Entry& e = entries_[&t];
  const int faces = t.IsCube() ? 6 : 1;
  const int frames = std::max(t.GetFrameCount(), 1);
  if (e.width != t.GetWidth() || e.height != t.GetHeight() || e.faces != faces ||
      e.frames != frames || e.textures.empty()) {
    // The framebuffers and depth buffer go too, as they belong to the old textures and size.
    Release(e);
    e.width = t.GetWidth();
    e.height = t.GetHeight();
    e.faces = faces;
    e.frames = frames;
    e.textures.resize(static_cast<std::size_t>(faces * frames));
    glGenTextures(static_cast<GLsizei>(e.textures.size()), e.textures.data());
    e.framebuffers.assign(static_cast<std::size_t>(faces), 0);
    e.onDevice.assign(static_cast<std::size_t>(faces), false);
    e.revision = 0;
  }
  if (e.revision != t.GetRevision()) {
    // Render targets are drawn into and sampled at one level; other textures get their chain.
    const int levels = t.IsRenderTarget() ? 1 : t.GetMipLevels();
    for (int frame = 0; frame < frames; ++frame) {
      for (int face = 0; face < faces; ++face) {
        // Faces of one frame lie together: in a cube, face 3 of frame 2 is texture 15.
        Upload(e.textures[static_cast<std::size_t>(frame * faces + face)], e.width, e.height,
               t.Data(face, frame), levels);
      }
    }
    // The upload has overwritten anything drawn on the device, so there is nothing left to read
    // back.
    std::fill(e.onDevice.begin(), e.onDevice.end(), false);
    e.revision = t.GetRevision();
  }
  return e;
}

// Returns 0 for an empty texture. For a cube this is face 0 of the current frame.
GLuint TextureCache::Get(const RenderTexture& t, std::uint32_t nowMs) {
  if (t.GetWidth() <= 0 || t.GetHeight() <= 0) return 0;
  Entry& e = Prepare(t);
  const int frame = std::clamp(t.FrameAt(nowMs), 0, e.frames - 1);
  return e.textures[static_cast<std::size_t>(frame * e.faces)];
}

// Faces come from frame 0 whatever the time; a face out of range gives 0.
GLuint TextureCache::GetFace(const RenderTexture& t, int face) {
  if (t.GetWidth() <= 0 || t.GetHeight() <= 0) return 0;
  Entry& e = Prepare(t);
  return face >= 0 && face < e.faces ? e.textures[static_cast<std::size_t>(face)] : 0;
}

// Any pending CPU pixels are uploaded first, so drawing starts from the current image. All faces
// share one depth buffer, which therefore still holds the previous face's depths until it is
// cleared.
GLuint TextureCache::TargetFramebuffer(RenderTexture& t, int face) {
  if (t.GetWidth() <= 0 || t.GetHeight() <= 0) return 0;
  Entry& e = Prepare(t);
  if (face < 0 || face >= e.faces) return 0;
  if (!e.depth) e.depth = MakeDepthBuffer(e.width, e.height);
  GLuint& fbo = e.framebuffers[static_cast<std::size_t>(face)];
  if (!fbo) fbo = MakeFramebuffer(e.textures[static_cast<std::size_t>(face)], e.depth);
  return fbo;
}

void TextureCache::MarkRendered(RenderTexture& t, int face) {
  auto it = entries_.find(&t);
  if (it == entries_.end() || face < 0 || face >= it->second.faces) return;
  it->second.onDevice[static_cast<std::size_t>(face)] = true;
  // Taking over the current revision stops the next Prepare from uploading the CPU pixels over the
  // picture just drawn.
  it->second.revision = t.GetRevision();
  t.SetPixelsOnDevice(true);
}

// Copies only faces marked as rendered and clears each mark, so a repeated call reads nothing. The
// read framebuffer ends up as 0.
void TextureCache::ReadBack(RenderTexture& t) {
  auto it = entries_.find(&t);
  if (it == entries_.end()) return;
  Entry& e = it->second;
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  for (int face = 0; face < e.faces; ++face) {
    const GLuint fbo = e.framebuffers[static_cast<std::size_t>(face)];
    if (!e.onDevice[static_cast<std::size_t>(face)] || !fbo) continue;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    // Row 0 of every framebuffer holds the image's top row, as the pixel store does.
    glReadPixels(0, 0, e.width, e.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 t.MutableData(face));
    e.onDevice[static_cast<std::size_t>(face)] = false;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

void TextureCache::Forget(const RenderTexture& t) {
  auto it = entries_.find(&t);
  if (it == entries_.end()) return;
  Release(it->second);
  entries_.erase(it);
}

void TextureCache::Clear() {
  for (auto& [t, e] : entries_) Release(e);
  entries_.clear();
}

// Leaves the recorded size alone; the empty texture list is what makes Prepare build the entry
// anew.
void TextureCache::Release(Entry& e) {
  for (GLuint fbo : e.framebuffers) {
    if (fbo) glDeleteFramebuffers(1, &fbo);
  }
  if (!e.textures.empty()) {
    glDeleteTextures(static_cast<GLsizei>(e.textures.size()), e.textures.data());
  }
  if (e.depth) glDeleteRenderbuffers(1, &e.depth);
  e.textures.clear();
  e.framebuffers.clear();
  e.onDevice.clear();
  e.depth = 0;
}

}  // namespace plat::render::gl
