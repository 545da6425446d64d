// Movie files, as a scene plays them: the bytes opened as a movie, its pictures decoded in step
// with a clock of 100 ms steps and scaled to a small picture, its sound mixed on a loopback
// device; then probed again as the back end that draws nothing does.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/support/fuzz_files.h"
#include "fuzz/support/fuzz_sound.h"
#include "platform/sound/sound.h"
#include "platform/video/player.h"

namespace {

constexpr int kRate = 22050;
constexpr int kFrameW = 160, kFrameH = 120;  // the size pictures are scaled to
constexpr int kSteps = 30;
constexpr std::uint32_t kStepMs = 100;
const char* const kPath = "movies\\fuzz.avi";

void Play() {
  static std::vector<std::uint32_t> pixels(kFrameW * kFrameH);
  static std::vector<float> stereo(2 * kRate * kStepMs / 1000);
  plat::video::Player player;
  if (!player.Open(kPath)) return;
  for (int step = 0; step < kSteps && player.IsPlaying(); ++step) {
    if (player.Advance(step * kStepMs)) player.CopyFrame(pixels.data(), kFrameW, kFrameH);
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
  if (!fuzz::OpenLoopbackSound(kRate)) return 0;
  fuzz::WriteGameFile("movies/fuzz.avi", data, size);
  Play();
  Probe();
  return 0;
}
