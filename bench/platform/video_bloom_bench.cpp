// The OpenGL back end offscreen: a 640 x 480 movie decoded, scaled and uploaded frame by frame
// (frames per second), and the bloom pass at 1024 x 768 (a frame with the glow on and off; the
// bloom costs the difference).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/halcyx3d.h"
#include "platform/render/inspect.h"
#include "platform/win/clock.h"
#include "platform/win/options.h"
#include "tools/movie_writer.h"

namespace {

struct GlRenderer {
  GlRenderer(int w, int h) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    plat::CurrentOptions().renderer = "gl";
    plat::SetClock(&clock);
    r = Create_Halcyx3D_Interface(1);
    plat::render::MutableFrameLog(r).capacity = 1;
    ok = r->SetWindowedMode(w, h, "bench");
    scene = r->CreateScene();
  }
  ~GlRenderer() {
    r->Release(1);
    plat::SetClock(nullptr);
  }
  plat::ManualClock clock{1000};
  IHalcyx3D* r = nullptr;
  RenderScene* scene = nullptr;
  bool ok = false;
};

// Two seconds of a 640 x 480 movie whose pictures change everywhere from frame to frame.
std::string WriteBenchMovie() {
  const auto path = std::filesystem::temp_directory_path() /
                    ("ov_bench_movie_" + std::to_string(getpid()) + ".avi");
  assets::MovieSpec spec;
  spec.sound = false;
  assets::MovieWriter writer;
  writer.Open(path.string(), spec);
  std::vector<std::uint32_t> pixels(640 * 480);
  for (int f = 0; f < 50; ++f) {
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        const auto v = static_cast<std::uint32_t>((x * 3 + y * 2 + f * 7) & 0xFF);
        pixels[static_cast<std::size_t>(y) * 640 + x] =
            0xFF000000u | (v << 16) | ((255 - v) << 8) | (v ^ 0x5A);
      }
    }
    writer.WriteFrame(pixels.data());
  }
  writer.Close();
  return path.string();
}

void BM_MovieDecodeScaleUpload640x480(benchmark::State& state) {
  const std::string movie = WriteBenchMovie();
  GlRenderer gl(640, 480);
  if (!gl.ok) {
    state.SkipWithError("no OpenGL 3.3 context offscreen");
    return;
  }
  for (auto _ : state) {
    if (!gl.scene->IsVideoPlaying()) gl.scene->PlayVideo(movie.c_str());
    gl.clock.Advance(40);  // one picture at 25 per second
    gl.scene->Render();
    gl.scene->EndFrame();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  std::filesystem::remove(movie);
}
BENCHMARK(BM_MovieDecodeScaleUpload640x480)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Frame1024x768WithGlow(benchmark::State& state) {
  GlRenderer gl(1024, 768);
  if (!gl.ok) {
    state.SkipWithError("no OpenGL 3.3 context offscreen");
    return;
  }
  gl.r->SetGlow(1.0f, 5.0f, 256, static_cast<int>(state.range(0)));
  // A glowing quad over the whole view.
  RenderModel* m = gl.r->CreateModel();
  RenderMesh* mesh = m->AddMesh("quad");
  auto g = std::make_shared<RenderGeometry>(4, 2);
  Halcyx3D_Vertex* v = g->GetVertices();
  const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 4; ++i) {
    v[i].position = {corners[i][0] * 30.0f, corners[i][1] * 30.0f, 0.0f};
    v[i].u = (corners[i][0] + 1) * 0.5f;
    v[i].v = (1 - corners[i][1]) * 0.5f;
  }
  Halcyx3D_Face* f = g->GetFaces();
  f[0] = {{3, 2, 1}, {}};
  f[1] = {{3, 1, 0}, {}};
  mesh->SetGeometry(g.get());
  RenderMaterial* mat = gl.r->CreateMaterial("glowing");
  RenderTexture* glow = gl.r->CreateTexture(64, 64);
  std::vector<std::uint32_t> dots(64 * 64);
  for (int i = 0; i < 64 * 64; ++i) dots[i] = (i % 37 == 0) ? 0xFFFFFFFFu : 0xFF000000u;
  glow->SetPixels(dots.data());
  mat->SetGlowTexture(glow, 1.0f);
  mesh->SetMaterial(mat);
  m->SetPosition({0, 0, 20});
  gl.scene->AddItem(m);
  for (auto _ : state) {
    gl.scene->Render();
    gl.scene->EndFrame();
  }
}
BENCHMARK(BM_Frame1024x768WithGlow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
