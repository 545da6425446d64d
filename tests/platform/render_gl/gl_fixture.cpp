#include "gl_fixture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/fs/fs.h"
#include "platform/render/inspect.h"
#include "tests/support/test_paths.h"

void GlRenderTest::SetUp() {
  // Always SDL's offscreen driver (CI sets it too): the same images and desktop size
  // (1024 x 768) on every machine, with or without a display.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  savedOptions_ = plat::CurrentOptions();
  plat::Options& o = plat::CurrentOptions();
  o.renderer = "gl";
  o.headless = false;
  o.screenshot.clear();
  o.exitAfterFrames = 0;
  savedDir_ = plat::fs::CurrentDirectory();
  ASSERT_TRUE(plat::fs::SetCurrentDirectory(testpaths::TestData() + "/render_gl"));
  plat::fs::ClearCache();
  plat::SetClock(&clock_);
  r_ = Create_Halcyx3D_Interface(1);
  ASSERT_STREQ(plat::render::BackendName(r_), "gl");
  if (!r_->SetWindowedMode(kWidth, kHeight, "render_gl test")) {
    GTEST_SKIP() << "SDL's offscreen video driver gives no OpenGL 3.3 core context on this "
                    "machine: the OpenGL back end's tests are skipped";
  }
  scene_ = r_->CreateScene();
}

void GlRenderTest::TearDown() {
  if (r_) r_->Release(1);
  r_ = nullptr;
  plat::SetClock(nullptr);
  plat::fs::SetCurrentDirectory(savedDir_);
  plat::fs::ClearCache();
  plat::CurrentOptions() = savedOptions_;
}

std::string GlRenderTest::OutPath(const std::string& name) {
  return (std::filesystem::path(testpaths::BuildDir() + "/tests/platform/render_gl") / name)
      .string();
}

plat::render::Image GlRenderTest::Present() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string("shot_") + info->test_suite_name() + "_" + info->name();
  std::replace(name.begin(), name.end(), '/', '_');
  const std::string path = OutPath(name + ".png");
  std::filesystem::remove(path);
  plat::Options& o = plat::CurrentOptions();
  o.screenshot = path;
  o.screenshotFrame = static_cast<int>(plat::render::GetFrameLog(r_).presented) + 1;
  scene_->EndFrame();
  o.screenshot.clear();

  std::ifstream f(path, std::ios::binary);
  std::stringstream bytes;
  bytes << f.rdbuf();
  std::string error;
  auto img = plat::render::DecodeImage(bytes.str(), &error);
  std::filesystem::remove(path);
  if (!img) {
    ADD_FAILURE() << "no screenshot was written to " << path << ": " << error;
    return {};
  }
  return *img;
}

plat::render::Image GlRenderTest::ShownInWindow(int w, int h) {
  plat::render::Image shown{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h)};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_FRONT);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, shown.pixels.data());
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // The window's rows count from its bottom; the screenshot's alpha is opaque.
  for (int y = 0; y < h / 2; ++y) {
    std::swap_ranges(shown.pixels.begin() + static_cast<std::ptrdiff_t>(y) * w,
                     shown.pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * w,
                     shown.pixels.begin() + static_cast<std::ptrdiff_t>(h - 1 - y) * w);
  }
  for (std::uint32_t& p : shown.pixels) p |= 0xFF000000u;
  return shown;
}

RenderModel* GlRenderTest::LoadModel(const char* file, const Vector& position, float scale) {
  RenderModel* m = r_->CreateModel();
  EXPECT_TRUE(m->Load(file)) << file;
  m->SetPosition(position);
  m->SetScale(Scale(scale, scale, scale));
  scene_->AddItem(m);
  return m;
}

RenderMaterial* GlRenderTest::Unlit(RenderMaterial* m, const Color& c) {
  m->SetColor(Color(0.0f, 0.0f, 0.0f));
  m->SetBColor(c);
  return m;
}

Rgb Channels(std::uint32_t p) {
  return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
          static_cast<int>(p & 0xFF)};
}

Rgb PixelAt(const plat::render::Image& img, int x, int y) {
  if (x < 0 || y < 0 || x >= img.width || y >= img.height) return {-1000, -1000, -1000};
  return Channels(img.pixels[static_cast<std::size_t>(y) * img.width + x]);
}

long CountDiffering(const plat::render::Image& a, const plat::render::Image& b) {
  if (a.width != b.width || a.height != b.height) {
    return std::max(a.pixels.size(), b.pixels.size());
  }
  long differing = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) differing += a.pixels[i] != b.pixels[i];
  return differing;
}

::testing::AssertionResult Near(const Rgb& got, const Rgb& want, int tolerance) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r << ", "
         << want.g << ", " << want.b << ") within " << tolerance;
}
