// Inside the sound layer: a decoder played through one source in chunks kept a few ahead. Every
// live voice is refilled by plat::sound::ServiceStreams.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace plat::sound::detail {

class Decoder;

class StreamVoice {
 public:
  static constexpr int kChunksAhead = 4;

  StreamVoice();
  ~StreamVoice();
  StreamVoice(const StreamVoice&) = delete;
  StreamVoice& operator=(const StreamVoice&) = delete;

  // Queues the first chunks (chunkMs each) from the decoder's position onto the source; neither
  // is owned. The voice stays paused until Play. False when no buffers can be made.
  bool Attach(unsigned source, Decoder& decoder, int chunkMs);
  // Stops the source and takes every buffer off it.
  void Detach();
  bool Attached() const { return source_ != 0; }

  void Play();
  void Pause();
  void SetLoop(bool loop);
  // Takes played chunks back, decodes new ones and restarts a source that ran dry.
  void Service();
  // Every frame was decoded and played (never for a looping voice).
  bool Finished() const;
  // The device is closing: detach and delete the buffers.
  void FreeBuffers();
  // The loudest sample (0..1) of the chunks on the source: what it plays next. A chunk decoded
  // later joins behind them.
  float PeakAhead() const;

 private:
  bool Fill(unsigned buffer);

  unsigned source_ = 0;
  Decoder* decoder_ = nullptr;
  std::vector<unsigned> buffers_;
  std::vector<unsigned> free_;
  std::vector<std::int16_t> pcm_;
  std::deque<float> queuedPeaks_;  // of each chunk on the source, oldest first
  std::int64_t chunkFrames_ = 0;
  bool loop_ = false;
  bool playing_ = false;
  bool decoded_ = false;  // the decoder has nothing more to give
  bool stalled_ = false;  // chunks were queued on the source after it ran dry
};

}  // namespace plat::sound::detail
