// The seam between the renderer's CPU-side model and a back end that turns frames into pixels.
//
// A back end library registers a factory under its name with OV_RENDER_BACKEND(name, factory)
// in one of its source files, and makes its users link that file with
//   target_link_options(<lib> INTERFACE "LINKER:--undefined=ov_render_backend_<name>")
// so that a static library's registration is not dropped. Create_Halcyx3D_Interface picks the
// back end named by the options ("null" when headless); when it is not linked in, it falls back
// to another registered one with a warning on stderr.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/wintypes.h"
#include "platform/render/frame.h"

namespace plat::render {

struct ModeRequest {
  bool windowed = true;
  int width = 0, height = 0;  // layout size; also the window size asked for
  int bpp = 32;
  std::string title;
};

struct GlowSettings {
  float amount = 0.0f;
  float radius = 0.0f;
  int size = 0;
  bool enabled = false;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* Name() const = 0;

  // Opens or reconfigures the window; false when the window or its context cannot be made.
  virtual bool SetMode(const ModeRequest& mode) = 0;
  // Window focused and not minimised.
  virtual bool IsAppActive() const = 0;
  // Opaque, never null.
  virtual HWND GetWindowHandle() const = 0;

  // Draws the frame (3D passes in order, then the 2D items in order) and shows it.
  virtual void Present(const Frame& frame) = 0;
  // Draws the pass into face (0, or 0..5 of a cube target) of the target at its size. The back
  // end either writes the pixels into target.MutableData(face) (then MarkChanged) or keeps them
  // on the device and calls target.SetPixelsOnDevice(true), after which ReadBack is asked before
  // the pixels are read.
  virtual void RenderToTexture(const Pass3D& pass, RenderTexture& target, int face) = 0;
  virtual void ReadBack(RenderTexture& /*target*/) {}
  // A texture is being destroyed (free what the back end keeps for it).
  virtual void OnTextureDestroyed(const RenderTexture& /*texture*/) {}

  virtual void SetGlow(const GlowSettings& /*glow*/) {}
  // Whether videos are decoded into pictures (else they play by the clock only).
  virtual bool DecodesVideo() const { return false; }
  // Writes the last presented frame as a PNG; false when the back end cannot.
  virtual bool Screenshot(const std::string& /*path*/) { return false; }
  virtual void Shutdown() {}
};

using BackendFactory = std::unique_ptr<Backend> (*)();

// Registers a back end under a name (a later registration of the same name replaces it).
void RegisterBackend(const char* name, BackendFactory factory);
// The factory registered under the name, or null.
BackendFactory FindBackend(const std::string& name);
// The names registered, sorted.
std::string RegisteredBackendNames();

}  // namespace plat::render

#define OV_RENDER_BACKEND(name, factory)                                                     \
  extern "C" {                                                                               \
  int ov_render_backend_##name = 0;                                                          \
  }                                                                                          \
  namespace {                                                                                \
  const bool ov_render_backend_registered_##name =                                           \
      (::plat::render::RegisterBackend(#name, factory), ov_render_backend_##name = 1, true); \
  }
