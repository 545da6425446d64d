#include "platform/sound/pcm_voice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "platform/sound/sound.h"

namespace plat::sound {

namespace {

// Buffers on one source at most; what comes beyond is dropped (the owner queues well ahead of
// the clock, never this far).
constexpr std::size_t kMaxBuffers = 256;

ALint SourceInt(unsigned source, ALenum what) {
  ALint value = 0;
  alGetSourcei(source, what, &value);
  return value;
}

int MixingRate() {
  ALCcontext* context = alcGetCurrentContext();
  ALCdevice* device = context ? alcGetContextsDevice(context) : nullptr;
  ALCint rate = 0;
  if (device) alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
  return rate > 0 ? rate : 44100;
}

}  // namespace

PcmVoice::~PcmVoice() { Stop(); }

bool PcmVoice::Start(int channels) {
  Stop();
  if (!IsDeviceOpen() || channels < 1 || channels > 2) return false;
  if (!detail::AcquireDevice(*this, 44100, 0)) return false;
  source_ = detail::NewSource();
  if (source_ == 0) {
    detail::ReleaseDevice(*this);
    return false;
  }
  rate_ = MixingRate();
  channels_ = channels;
  // Not placed in the world: the sound plays as it was mixed.
  alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcei(source_, AL_LOOPING, AL_FALSE);
  return true;
}

void PcmVoice::Queue(const std::int16_t* pcm, int frames) {
  if (source_ == 0 || !pcm || frames <= 0) return;
  Service();
  ALuint buffer = 0;
  if (!free_.empty()) {
    buffer = free_.back();
    free_.pop_back();
  } else {
    if (owned_.size() >= kMaxBuffers) return;
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return;
    owned_.push_back(buffer);
  }
  alBufferData(buffer, channels_ == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm,
               static_cast<ALsizei>(frames) * channels_ * static_cast<ALsizei>(sizeof(*pcm)),
               rate_);
  alSourceQueueBuffers(source_, 1, &buffer);
  queuedFrames_.push_back(frames);
  if (SourceInt(source_, AL_SOURCE_STATE) != AL_PLAYING) alSourcePlay(source_);
}

int PcmVoice::QueuedMs() const {
  if (source_ == 0 || rate_ <= 0) return 0;
  long long frames = 0;
  for (int f : queuedFrames_) frames += f;
  frames -= SourceInt(source_, AL_SAMPLE_OFFSET);
  return static_cast<int>(std::max(0LL, frames) * 1000 / rate_);
}

void PcmVoice::Service() {
  if (source_ == 0) return;
  for (ALint done = SourceInt(source_, AL_BUFFERS_PROCESSED); done > 0; --done) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    free_.push_back(buffer);
    if (!queuedFrames_.empty()) queuedFrames_.erase(queuedFrames_.begin());
  }
  // Ran dry and was fed again: go on.
  if (!queuedFrames_.empty() && SourceInt(source_, AL_SOURCE_STATE) != AL_PLAYING) {
    alSourcePlay(source_);
  }
}

void PcmVoice::Stop() {
  if (source_ == 0) return;
  FreeObjects();
  detail::ReleaseDevice(*this);
}

void PcmVoice::FreeObjects() {
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);
  detail::DeleteSource(source_);
  if (!owned_.empty()) alDeleteBuffers(static_cast<ALsizei>(owned_.size()), owned_.data());
  source_ = 0;
  rate_ = 0;
  channels_ = 0;
  owned_.clear();
  free_.clear();
  queuedFrames_.clear();
}

void PcmVoice::OnDeviceClosing() {
  if (source_ != 0) FreeObjects();
}

}  // namespace plat::sound
