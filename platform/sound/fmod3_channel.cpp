// FSOUND channels: handles, playing, stopping and the per-channel controls.
#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/sound/fmod3_state.h"

namespace plat::sound::fmod {
namespace {

constexpr int kIndexBits = 12;
constexpr unsigned kMaxSerial = (1u << (31 - kIndexBits)) - 1;  // keeps handles positive

ALint SourceState(unsigned source) {
  ALint state = AL_INITIAL;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state;
}

// A 2D sound sits on the frontal half-circle: its x is linear in the pan, so a pan computed as
// 0.5 + 0.5 * (right . direction) lands on the direction's own bearing. Stereo sounds move both
// of their channels with it.
void ApplyPan(const Channel& c) {
  const float x = PanPosition(c.pan);
  alSource3f(c.source, AL_POSITION, x, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - x * x)));
  constexpr float kSpread = std::numbers::pi_v<float> / 6;
  constexpr float kSide = std::numbers::pi_v<float> / 2;
  const float bearing = std::asin(x);  // positive to the right
  const float angles[2] = {std::clamp(kSpread - bearing, -kSide, kSide),
                           std::clamp(-kSpread - bearing, -kSide, kSide)};
  alSourcefv(c.source, AL_STEREO_ANGLES, angles);
  alGetError();  // AL_EXT_STEREO_ANGLES may be missing: mono sounds do not need it
}

}  // namespace

int HandleOf(const Channel& channel) {
  const auto index = static_cast<int>(&channel - S().channels.data());
  return static_cast<int>(channel.serial << kIndexBits) | index;
}

Channel* Find(int handle) {
  State& s = S();
  if (!s.initialised) return Fail<Channel*>(FMOD_ERR_UNINITIALIZED, nullptr);
  if (handle < 0) return Fail<Channel*>(FMOD_ERR_INVALID_PARAM, nullptr);
  const int index = handle & ((1 << kIndexBits) - 1);
  const unsigned serial = static_cast<unsigned>(handle) >> kIndexBits;
  if (index >= s.channelCount) return Fail<Channel*>(FMOD_ERR_INVALID_PARAM, nullptr);
  Channel& c = s.channels[index];
  if (serial != 0 && serial != c.serial) return Fail<Channel*>(FMOD_ERR_INVALID_PARAM, nullptr);
  return &c;
}

bool Refresh(Channel& c) {
  if (!c.active) return false;
  const bool ended =
      c.stream ? c.stream->voice.Finished() : !c.paused && SourceState(c.source) == AL_STOPPED;
  if (ended) Halt(c);
  return c.active;
}

void Halt(Channel& c) {
  if (c.stream) {
    c.stream->voice.Detach();
    c.stream->channel = -1;
    c.stream = nullptr;
  } else if (c.source != 0) {
    alSourceStop(c.source);
  }
  c.active = false;
  c.paused = false;
}

Channel* Take(int handle) {
  State& s = S();
  Channel* c = nullptr;
  bool keepSerial = false;
  if (handle == FSOUND_FREE) {
    for (int i = 0; i < s.channelCount && !c; ++i) {
      if (!Refresh(s.channels[i])) c = &s.channels[i];
    }
    if (!c) return Fail<Channel*>(FMOD_ERR_CHANNEL_ALLOC, nullptr);
  } else {
    c = Find(handle);
    if (!c) return nullptr;
    keepSerial = handle >= (1 << kIndexBits);
  }
  Halt(*c);
  if (c->source == 0) c->source = detail::NewSource();
  if (c->source == 0) return Fail<Channel*>(FMOD_ERR_CHANNEL_ALLOC, nullptr);
  alSourcei(c->source, AL_BUFFER, 0);
  if (!keepSerial) c->serial = c->serial >= kMaxSerial ? 1 : c->serial + 1;
  c->sample = nullptr;
  c->volume = 255;
  c->pan = 128;
  return c;
}

void Start(Channel& c, bool paused) {
  const ALuint src = c.source;
  alSourcef(src, AL_GAIN, c.volume / 255.0f);
  alSourcef(src, AL_PITCH, 1.0f);
  alSource3f(src, AL_VELOCITY, 0, 0, 0);
  if (c.is3D) {
    alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcef(src, AL_ROLLOFF_FACTOR, 1.0f);
    alSourcef(src, AL_REFERENCE_DISTANCE, c.sample->minDistance);
    alSourcef(src, AL_MAX_DISTANCE, c.sample->maxDistance);
    alSource3f(src, AL_POSITION, 0, 0, 0);
  } else {
    alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(src, AL_ROLLOFF_FACTOR, 0.0f);
    ApplyPan(c);
  }
  c.active = true;
  c.paused = paused;
  // Counted in while paused too: unpausing it makes no room.
  Admit(c);
  if (paused) return;
  if (c.stream) {
    c.stream->voice.Play();
  } else {
    alSourcePlay(src);
  }
}

}  // namespace plat::sound::fmod

using namespace plat::sound::fmod;

int FSOUND_PlaySoundEx(int channel, FSOUND_SAMPLE* sample, FSOUND_DSPUNIT*, signed char paused) {
  if (!S().initialised) return Fail(FMOD_ERR_UNINITIALIZED, -1);
  FSOUND_SAMPLE* s = LiveSample(sample);
  if (!s) return Fail(FMOD_ERR_INVALID_PARAM, -1);
  Channel* c = Take(channel);
  if (!c) return -1;
  c->sample = s;
  c->is3D = (s->mode & FSOUND_HW3D) != 0;
  c->rate = s->rate;
  c->loopMode = (s->mode & FSOUND_LOOP_NORMAL) ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF;
  alSourcei(c->source, AL_BUFFER, static_cast<ALint>(s->buffer));
  alSourcei(c->source, AL_LOOPING, c->loopMode == FSOUND_LOOP_NORMAL ? AL_TRUE : AL_FALSE);
  Start(*c, paused != 0);
  return HandleOf(*c);
}

signed char FSOUND_StopSound(int channel) {
  Channel* c = Find(channel);
  if (!c) return FALSE;
  Halt(*c);
  return TRUE;
}

signed char FSOUND_IsPlaying(int channel) {
  Channel* c = Find(channel);
  return c && Refresh(*c) ? TRUE : FALSE;
}

signed char FSOUND_SetPaused(int channel, signed char paused) {
  Channel* c = Find(channel);
  if (!c || !Refresh(*c)) return FALSE;
  const bool pause = paused != 0;
  if (pause == c->paused) return TRUE;
  c->paused = pause;
  if (c->stream) {
    pause ? c->stream->voice.Pause() : c->stream->voice.Play();
  } else {
    pause ? alSourcePause(c->source) : alSourcePlay(c->source);
  }
  return TRUE;
}

signed char FSOUND_SetVolume(int channel, int volume) {
  Channel* c = Find(channel);
  if (!c || c->source == 0) return FALSE;
  c->volume = std::clamp(volume, 0, 255);
  Admit(*c);
  alSourcef(c->source, AL_GAIN, c->volume / 255.0f);
  return TRUE;
}

signed char FSOUND_SetPan(int channel, int pan) {
  Channel* c = Find(channel);
  if (!c || c->source == 0) return FALSE;
  c->pan = std::clamp(pan, 0, 255);
  if (!c->is3D) {
    Admit(*c);
    ApplyPan(*c);
  }
  return TRUE;
}

signed char FSOUND_SetFrequency(int channel, int hz) {
  Channel* c = Find(channel);
  if (!c || c->source == 0) return FALSE;
  if (hz <= 0) return Fail<signed char>(FMOD_ERR_INVALID_PARAM, FALSE);
  alSourcef(c->source, AL_PITCH, std::min(255.0f, static_cast<float>(hz) / c->rate));
  return TRUE;
}

unsigned int FSOUND_GetLoopMode(int channel) {
  Channel* c = Find(channel);
  return c && c->source != 0 ? c->loopMode : 0u;
}

signed char FSOUND_SetLoopMode(int channel, unsigned int loopMode) {
  Channel* c = Find(channel);
  if (!c || c->source == 0) return FALSE;
  if (!(loopMode & (FSOUND_LOOP_OFF | FSOUND_LOOP_NORMAL))) {
    return Fail<signed char>(FMOD_ERR_INVALID_PARAM, FALSE);
  }
  c->loopMode = (loopMode & FSOUND_LOOP_NORMAL) ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF;
  const bool loop = c->loopMode == FSOUND_LOOP_NORMAL;
  Admit(*c);
  if (c->stream) {
    c->stream->voice.SetLoop(loop);
  } else {
    alSourcei(c->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
  return TRUE;
}

signed char FSOUND_3D_SetAttributes(int channel, const float* pos, const float* vel) {
  Channel* c = Find(channel);
  if (!c || c->source == 0) return FALSE;
  if (!c->is3D) return Fail<signed char>(FMOD_ERR_INVALID_PARAM, FALSE);
  const auto finite = [](const float* v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
  };
  if ((pos && !finite(pos)) || (vel && !finite(vel))) {
    return Fail<signed char>(FMOD_ERR_INVALID_PARAM, FALSE);
  }
  float v[3];
  if (pos) {
    ToOpenAl(pos, v);
    alSourcefv(c->source, AL_POSITION, v);
  }
  if (vel) {
    ToOpenAl(vel, v);
    alSourcefv(c->source, AL_VELOCITY, v);
  }
  return TRUE;
}
