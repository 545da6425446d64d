// The OpenGL 3.3 core back end: draws presented frames into an off-screen image the size of the
// window's drawable area (the layout letterboxed into it), shows it, and keeps it for
// screenshots. Render targets are drawn into their own framebuffers. Each 3D pass of a frame
// gets its bloom (bloom.h) as SetGlow last said.
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <optional>
#include <vector>

#include "platform/render/backend.h"
#include "platform/render/gl/device.h"
#include "platform/render/gl/framebuffer.h"
#include "platform/render/gl/overlay.h"
#include "platform/render/gl/pass_drawer.h"
#include "platform/render/gl/video_pass.h"
#include "platform/render/image_codec.h"
#include "platform/win/clock.h"
#include "platform/win/layout_view.h"
#include "platform/win/window.h"

namespace plat::render::gl {

namespace {

void Clear(const Color& c) {
  glClearColor(c.r, c.g, c.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

// Clears a rectangle of the current framebuffer (dw x dh, just cleared to black) to a colour.
// A clear cut by the scissor is drawn as a rectangle by the driver (a software rasteriser
// compiles a shader for it and shades every pixel): black needs none, the whole area no scissor.
void ClearRect(const win::LayoutView& r, int dw, int dh, const Color& c) {
  if (c.r <= 0.0f && c.g <= 0.0f && c.b <= 0.0f) return;
  const bool whole = r.x <= 0 && r.y <= 0 && r.x + r.w >= dw && r.y + r.h >= dh;
  if (!whole) {
    glScissor(r.x, r.y, r.w, r.h);
    glEnable(GL_SCISSOR_TEST);
  }
  Clear(c);
  glDisable(GL_SCISSOR_TEST);
}

class GlBackend : public Backend {
 public:
  ~GlBackend() override { Shutdown(); }
  const char* Name() const override { return "gl"; }

  bool SetMode(const ModeRequest& mode) override {
    win::Window& w = win::GetWindow();
    if (!w.Open(mode.width, mode.height, mode.title.c_str(), !mode.windowed, true)) {
      // A window that could not change keeps its context and what was built in it.
      if (!Ready()) Abandon();
      return false;
    }
    if (!Ready()) {
      Abandon();
      context_ = w.GetGLContext();
      if (epoxy_gl_version() < 33) {
        std::fprintf(stderr, "renderer: OpenGL 3.3 is needed, the driver gives %d.%d\n",
                     epoxy_gl_version() / 10, epoxy_gl_version() % 10);
        CloseWindow();
        return false;
      }
      if (!device_.Init()) {
        CloseWindow();
        return false;
      }
      deviceReady_ = true;
    }
    layoutW_ = mode.width;
    layoutH_ = mode.height;
    return true;
  }

  bool IsAppActive() const override { return win::GetWindow().IsActive(); }
  bool DecodesVideo() const override { return true; }
  void SetGlow(const GlowSettings& glow) override { glow_ = glow; }
  HWND GetWindowHandle() const override { return win::GetWindow().GetHandle(); }

  void Present(const Frame& frame) override {
    if (!Ready()) return;
    win::Window& w = win::GetWindow();
    int dw = 0, dh = 0;
    w.GetDrawableSize(dw, dh);
    if (!image_.Ensure(dw, dh)) return;
    device_.nowMs = GetClock().NowMs();

    glBindFramebuffer(GL_FRAMEBUFFER, image_.Id());
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, dw, dh);
    Clear(Color(0.0f, 0.0f, 0.0f));
    // The same transform maps the pointer into the layout (win::Window::GetPointerInLayout).
    const win::LayoutView v = win::FitLayout(dw, dh, layoutW_, layoutH_);
    const float lw = static_cast<float>(layoutW_), lh = static_cast<float>(layoutH_);
    // Under a cover of the whole layout (a screen fade at its start) nothing drawn before it
    // shows. A frame that ends with one is one colour there: it is cleared, in the image and in
    // the window, instead of drawn and copied.
    const std::optional<std::size_t> cover = LastCover(frame.items, lw, lh);
    const std::optional<Color> solid = cover && *cover + 1 == frame.items.size()
                                           ? std::optional(CoverColor(frame.items[*cover]))
                                           : std::nullopt;
    // Else the world's background colour when the frame has a 3D pass, else the opener's.
    ClearRect(v, dw, dh,
              solid                  ? *solid
              : frame.passes.empty() ? frame.clearColor
                                     : frame.passes.front().background);
    if (!solid) DrawLayout(frame, v, lw, lh, cover);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, dw, dh);
    if (solid) {
      // The window's rows count from its bottom.
      Clear(Color(0.0f, 0.0f, 0.0f));
      ClearRect({v.x, dh - v.y - v.h, v.w, v.h}, dw, dh, *solid);
    } else {
      // Row 0 of the image is its top row; the window's is its bottom one. The image is drawn
      // rather than blitted: the driver's blit brings shaders of its own, which a software
      // rasteriser compiles anew in every run before the first frame shows.
      device_.bloom.DrawUpsideDown(image_.ColorTexture());
    }
    SDL_GL_SwapWindow(w.GetSDLWindow());
    device_.geometry.Sweep();
    presented_ = true;
  }

  void RenderToTexture(const Pass3D& pass, RenderTexture& target, int face) override {
    // Without a window (no mode set yet) there is nothing to draw with: the target keeps its
    // pixels.
    const GLuint fbo = Ready() ? device_.textures.TargetFramebuffer(target, face) : 0;
    if (!fbo) return;
    device_.nowMs = GetClock().NowMs();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, target.GetWidth(), target.GetHeight());
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Clear(pass.background);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    DrawPass(device_, pass);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    device_.textures.MarkRendered(target, face);
  }

  void ReadBack(RenderTexture& target) override {
    if (Ready()) device_.textures.ReadBack(target);
  }

  void OnTextureDestroyed(const RenderTexture& texture) override {
    if (Ready()) device_.textures.Forget(texture);
  }

  bool Screenshot(const std::string& path) override {
    if (!Ready() || !presented_) return false;
    const int w = image_.Width(), h = image_.Height();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, image_.Id());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    for (std::uint32_t& p : pixels) p |= 0xFF000000u;
    if (!WritePng(path, w, h, pixels.data())) {
      std::fprintf(stderr, "renderer: cannot write the screenshot %s\n", path.c_str());
      return false;
    }
    return true;
  }

  void Shutdown() override {
    if (Ready()) {
      device_.Destroy();
      image_.Destroy();
    }
    CloseWindow();
  }

 private:
  // The frame's 3D passes and 2D items into the image's layout rectangle v; under a cover
  // (LastCover) only the items from it on.
  void DrawLayout(const Frame& frame, const win::LayoutView& v, float lw, float lh,
                  std::optional<std::size_t> cover) {
    glViewport(v.x, v.y, v.w, v.h);
    glScissor(v.x, v.y, v.w, v.h);
    glEnable(GL_SCISSOR_TEST);
    // The image stays opaque: blending never writes its alpha.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    for (std::size_t i = 0; !cover && i < frame.passes.size(); ++i) {
      const Pass3D& pass = frame.passes[i];
      if (pass.video) {
        DrawVideoPass(device_, pass, lw, lh);
      } else {
        DrawPass(device_, pass);
        device_.bloom.Apply(device_, pass, glow_);
      }
    }
    DrawOverlay(device_, frame, lw, lh, cover.value_or(0));
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
  }

  // The context this back end built its objects in is open and current.
  bool Ready() {
    const win::Window& w = win::GetWindow();
    if (!deviceReady_ || !context_ || w.GetGLContext() != context_) return false;
    if (SDL_GL_GetCurrentContext() != context_) {
      SDL_GL_MakeCurrent(w.GetSDLWindow(), static_cast<SDL_GLContext>(context_));
    }
    return true;
  }

  // The context is gone: forget its objects without touching it.
  void Abandon() {
    device_ = Device();
    image_ = FrameBuffer();
    deviceReady_ = false;
    presented_ = false;
    context_ = nullptr;
  }

  void CloseWindow() {
    if (context_ && win::GetWindow().GetGLContext() == context_) win::GetWindow().Close();
    Abandon();
  }

  Device device_;
  FrameBuffer image_;
  void* context_ = nullptr;
  bool deviceReady_ = false;
  bool presented_ = false;
  int layoutW_ = 0, layoutH_ = 0;
  GlowSettings glow_;
};

std::unique_ptr<Backend> CreateGlBackend() { return std::make_unique<GlBackend>(); }

}  // namespace

}  // namespace plat::render::gl

OV_RENDER_BACKEND(gl, plat::render::gl::CreateGlBackend)
