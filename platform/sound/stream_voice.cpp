#include "platform/sound/stream_voice.h"

#include <AL/al.h>

#include <algorithm>

#include "platform/sound/decoder.h"
#include "platform/sound/pcm_peaks.h"
#include "platform/sound/sound.h"

namespace plat::sound {
namespace detail {
namespace {

// Never destroyed, like the device (see device.cpp).
std::vector<StreamVoice*>& Voices() {
  static auto* voices = new std::vector<StreamVoice*>();
  return *voices;
}

ALint SourceInt(unsigned source, ALenum what) {
  ALint value = 0;
  alGetSourcei(source, what, &value);
  return value;
}

}  // namespace

StreamVoice::StreamVoice() { Voices().push_back(this); }

StreamVoice::~StreamVoice() {
  FreeBuffers();
  std::erase(Voices(), this);
}

bool StreamVoice::Attach(unsigned source, Decoder& decoder, int chunkMs) {
  Detach();
  if (buffers_.empty()) {
    ALuint ids[kChunksAhead] = {};
    alGetError();
    alGenBuffers(kChunksAhead, ids);
    if (alGetError() != AL_NO_ERROR) return false;
    buffers_.assign(ids, ids + kChunksAhead);
  }
  source_ = source;
  decoder_ = &decoder;
  chunkFrames_ =
      std::max<std::int64_t>(1, static_cast<std::int64_t>(decoder.Rate()) * chunkMs / 1000);
  decoded_ = false;
  playing_ = false;
  free_ = buffers_;
  queuedPeaks_.clear();
  stalled_ = false;
  alSourceRewind(source_);
  alSourcei(source_, AL_BUFFER, 0);
  alSourcei(source_, AL_LOOPING, AL_FALSE);
  Service();
  return true;
}

void StreamVoice::Detach() {
  if (source_ != 0) {
    alSourceRewind(source_);
    alSourcei(source_, AL_BUFFER, 0);
  }
  source_ = 0;
  decoder_ = nullptr;
  playing_ = false;
  free_ = buffers_;
  queuedPeaks_.clear();
}

void StreamVoice::Play() {
  if (source_ == 0) return;
  playing_ = true;
  // Playing a playing source would start its queue over.
  if (SourceInt(source_, AL_SOURCE_STATE) != AL_PLAYING &&
      SourceInt(source_, AL_BUFFERS_QUEUED) > 0) {
    alSourcePlay(source_);
    stalled_ = false;
  }
}

void StreamVoice::Pause() {
  if (source_ == 0) return;
  playing_ = false;
  alSourcePause(source_);
}

bool StreamVoice::Fill(unsigned buffer) {
  const int channels = decoder_->Channels();
  pcm_.resize(static_cast<std::size_t>(chunkFrames_) * channels);
  std::int64_t have = 0;
  bool rewound = false;
  while (have < chunkFrames_) {
    const std::int64_t got = decoder_->Read(pcm_.data() + have * channels, chunkFrames_ - have);
    have += got;
    if (got > 0) rewound = false;
    if (have == chunkFrames_) break;
    // At the end: a looping voice starts over (once per empty read, so an empty file ends).
    if (!loop_ || rewound || !decoder_->Seek(0)) {
      decoded_ = true;
      break;
    }
    rewound = true;
  }
  if (have == 0) return false;
  queuedPeaks_.push_back(PeakOf(std::span<const std::int16_t>(pcm_).first(
      static_cast<std::size_t>(have) * static_cast<std::size_t>(channels))));
  alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm_.data(),
               static_cast<ALsizei>(have * channels * sizeof(std::int16_t)), decoder_->Rate());
  return true;
}

void StreamVoice::Service() {
  if (source_ == 0) return;
  // A stopped source has played everything queued on it, unless the queue was refilled while
  // it stood (a paused voice that had run dry).
  const ALint state = SourceInt(source_, AL_SOURCE_STATE);
  ALint done = SourceInt(source_, AL_BUFFERS_PROCESSED);
  if (state == AL_STOPPED) done = stalled_ ? 0 : SourceInt(source_, AL_BUFFERS_QUEUED);
  for (; done > 0; --done) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    free_.push_back(buffer);
    if (!queuedPeaks_.empty()) queuedPeaks_.pop_front();
  }
  while (!free_.empty() && !decoded_) {
    const ALuint buffer = free_.back();
    if (!Fill(buffer)) break;
    free_.pop_back();
    alSourceQueueBuffers(source_, 1, &buffer);
    if (state == AL_STOPPED) stalled_ = true;
  }
  // A source that ran dry between two services goes on where it stopped.
  if (playing_ && stalled_) Play();
}

void StreamVoice::SetLoop(bool loop) {
  loop_ = loop;
  // Looping switched on after the last chunk was decoded: go on from the start.
  if (loop && decoded_ && decoder_ && decoder_->Seek(0)) decoded_ = false;
}

bool StreamVoice::Finished() const {
  if (source_ == 0 || !decoded_) return false;
  return SourceInt(source_, AL_BUFFERS_QUEUED) == 0 ||
         (SourceInt(source_, AL_SOURCE_STATE) == AL_STOPPED && !stalled_);
}

float StreamVoice::PeakAhead() const {
  float peak = 0.0f;
  for (float p : queuedPeaks_) peak = std::max(peak, p);
  return peak;
}

void StreamVoice::FreeBuffers() {
  Detach();
  if (!buffers_.empty()) {
    std::vector<ALuint> ids(buffers_.begin(), buffers_.end());
    alDeleteBuffers(static_cast<ALsizei>(ids.size()), ids.data());
  }
  buffers_.clear();
  free_.clear();
}

}  // namespace detail

void ServiceStreams() {
  for (detail::StreamVoice* voice : detail::Voices()) voice->Service();
}

}  // namespace plat::sound
