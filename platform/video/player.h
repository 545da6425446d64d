// Movies: a file's pictures decoded in step with the layer clock, its sound track played through
// the audio core. The clock is the master: a picture shows once its time has come, pictures that
// fell behind are skipped, and sound is decoded ahead of the clock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace plat::video {

// The largest picture side accepted (the renderer's texture limit).
inline constexpr int kMaxFrameSide = 16384;
// The most pixels a picture may have, as for images (8192 x 8192): larger ones are not decoded,
// not even while the file is probed.
inline constexpr long long kMaxFramePixels = 64ll * 1024 * 1024;

class Player {
 public:
  // Decode: pictures and sound. ClockOnly: the file is only probed; it plays for its duration
  // with nothing decoded (the back end that draws nothing).
  enum class Mode { Decode, ClockOnly };

  Player();
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Opens a game path and starts the movie. False, and not playing, for a missing or unreadable
  // file, one without a picture stream, or pictures of zero size or beyond kMaxFrameSide.
  bool Open(const std::string& path, Mode mode = Mode::Decode);
  // Brings the movie to the layer clock's time (the first call after Open is the movie's
  // start). True when a new picture is ready for CopyFrame.
  bool Advance(std::uint32_t nowMs);
  // The current picture scaled to w x h pixels (0xAARRGGBB, top row first); false when there is
  // none.
  bool CopyFrame(std::uint32_t* pixels, int w, int h);
  // False once the movie ended, failed to decode or was stopped.
  bool IsPlaying() const;
  // Ends the movie: its sound stops at once and the decoders are freed.
  void Stop();
  // The file's duration in milliseconds (0 when unknown).
  std::uint32_t GetDuration() const;
  // The picture size of the open file.
  int GetWidth() const;
  int GetHeight() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat::video
