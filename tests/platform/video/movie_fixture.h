// Small movies written with the movie tool's encoder for the player's tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace video_test {

inline constexpr int kRate = 44100;
inline constexpr int kFrames = 10;
// The solid colour of each picture of the test movie.
inline constexpr std::uint32_t kColors[kFrames] = {
    0xFFE02020u, 0xFF20E020u, 0xFF2020E0u, 0xFFE0E020u, 0xFF20E0E0u,
    0xFFE020E0u, 0xFFF0F0F0u, 0xFF808080u, 0xFFF08020u, 0xFF6020A0u};

// A folder removed afterwards.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

 private:
  std::filesystem::path dir_;
};

// 64 x 48 at 10 pictures a second: kFrames pictures of kColors, over one second of a 1 kHz
// stereo tone (when sound is asked for).
std::string WriteColourMovie(const std::string& path, bool pictures = true, bool sound = true);
// One second (10 pictures) of a still picture of w x h pixels, without sound.
std::string WriteStillMovie(const std::string& path, int w, int h,
                            const std::vector<std::uint32_t>& picture);
// One uncompressed picture of w x h.
std::string WriteRawMovie(const std::string& path, int w, int h);

// Every channel of a within tolerance of b.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance);

}  // namespace video_test
