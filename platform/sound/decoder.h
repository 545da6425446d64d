// Inside the sound layer: sound files (WAV, OGG Vorbis, FLAC, and MP3 where the installed
// libsndfile reads it) decoded to interleaved 16-bit PCM.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound/sound_limits.h"

namespace plat::sound::detail {

enum class OpenStatus { Ok, NotFound, BadFormat };

// The first loop of a WAV "smpl" chunk, in frames: start included, end excluded.
struct LoopRegion {
  std::int64_t start = 0;
  std::int64_t end = 0;
};

class Decoder {
 public:
  enum class Layout { Keep, Mono };  // Keep: mono stays mono, more channels give stereo

  // Opens a game path ("sound\\music\\a.ogg"); null with the reason when it cannot. A file
  // whose header is out of the sound limits (sound_limits.h) or claims more frames than the
  // file holds is refused as BadFormat, with a line on stderr.
  static std::unique_ptr<Decoder> Open(const std::string& path, Layout layout, OpenStatus* status);
  ~Decoder();
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  int Channels() const { return outChannels_; }
  int Rate() const { return rate_; }
  std::int64_t Frames() const { return frames_; }
  // The loop of the "smpl" chunk when it lies inside the sound.
  std::optional<LoopRegion> Loop() const { return loop_; }

  // Reads up to frames frames; returns how many were read (0 at the end).
  std::int64_t Read(std::int16_t* out, std::int64_t frames);
  bool Seek(std::int64_t frame);
  // Every remaining frame.
  std::vector<std::int16_t> ReadAll();

 private:
  Decoder(void* file, int fileChannels, int outChannels, int rate, std::int64_t frames);

  void* file_;  // SNDFILE
  int fileChannels_;
  int outChannels_;
  int rate_;
  std::int64_t frames_;
  std::optional<LoopRegion> loop_;
  std::vector<std::int16_t> scratch_;
};

}  // namespace plat::sound::detail
