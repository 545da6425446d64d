// Movie files, as a scene plays them: the bytes opened as a movie, its pictures decoded in step
// with a clock of 100 ms steps and scaled into a small layout, its sound mixed on a loopback
// device; then probed again as the back end that draws nothing does.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/support/fuzz_files.h"
#include "platform/sound/fmod3.h"
#include "platform/sound/sound.h"
#include "platform/video/player.h"
#include "platform/win/options.h"

namespace {

constexpr int kRate = 22050;
constexpr int kLayoutW = 160, kLayoutH = 120;
constexpr int kSteps = 30;
constexpr std::uint32_t kStepMs = 100;
const char* const kPath = "movies\\fuzz.avi";

void Play() {
  static std::vector<std::uint32_t> pixels(kLayoutW * kLayoutH);
  static std::vector<float> stereo(2 * kRate * kStepMs / 1000);
  plat::video::Player player;
  if (!player.Open(kPath)) return;
  // The picture fitted into the layout with its aspect kept, as the scene draws it.
  const double scale = std::min(static_cast<double>(kLayoutW) / player.GetWidth(),
                                static_cast<double>(kLayoutH) / player.GetHeight());
  const int w = std::clamp(static_cast<int>(player.GetWidth() * scale), 1, kLayoutW);
  const int h = std::clamp(static_cast<int>(player.GetHeight() * scale), 1, kLayoutH);
  for (int step = 0; step < kSteps && player.IsPlaying(); ++step) {
    if (player.Advance(step * kStepMs)) player.CopyFrame(pixels.data(), w, h);
    plat::sound::Render(stereo.data(), static_cast<int>(stereo.size() / 2));
  }
  player.Stop();
}

void Probe() {
  plat::video::Player player;
  if (!player.Open(kPath, plat::video::Player::Mode::ClockOnly)) return;
  player.Advance(0);
  player.Advance(player.GetDuration());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    fuzz::GameFolder();
    plat::CurrentOptions().audio = "default";
    plat::sound::OpenLoopback(kRate);
    return FSOUND_Init(kRate, 8, 0) != 0;
  }();
  if (!ready) return 0;
  fuzz::WriteGameFile("movies/fuzz.avi", data, size);
  Play();
  Probe();
  return 0;
}
