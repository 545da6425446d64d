// The mix's headroom (fmod3_state.h): OpenAL adds the sources up and clips (or its limiter
// squeezes) what passes full scale, so the game keeps the sum of their peaks below it.
#include <AL/al.h>

#include <algorithm>

#include "platform/sound/fmod3_state.h"
#include "platform/sound/pcm_peaks.h"

namespace plat::sound::fmod {
namespace {

// The mix's peak is kept 1 dB below full scale: room for the resampler's overshoot when a
// sound plays at another pitch.
constexpr float kCeiling = 0.89f;

struct Sides {
  float left = 0.0f;
  float right = 0.0f;
};

// The most of a channel's sound that reaches each output, as OpenAL's stereo panning places it,
// with some room. A mono 2D sound at x (-1 left .. 1 right) gives one side 1.0 when it is on that
// side, 0.6 in the middle and none from the other end: 0.8 x (1 -+ x), at most 1.0, bounds it.
// A stereo 2D sound's channels stand 30 degrees either side of x: both reach an output at 1.0
// in all from the middle, up to 2.0 from its side. A 3D sound's place changes without a call
// here: the most of any place, 1.0 (its distance only lowers it).
Sides PanGains(const Channel& c, int channels) {
  if (c.is3D) return {1.0f, 1.0f};
  const float x = PanPosition(c.pan);
  if (channels == 1) return {std::min(1.0f, 0.8f * (1.0f - x)), std::min(1.0f, 0.8f * (1.0f + x))};
  return {std::min(2.0f, 1.1f + 2.0f * std::max(0.0f, -x)),
          std::min(2.0f, 1.1f + 2.0f * std::max(0.0f, x))};
}

// What the channel can still play, 0..1 before its volume: from its sound's position on.
float PeakAhead(const Channel& c) {
  if (c.stream) return c.stream->voice.PeakAhead();
  const FSOUND_SAMPLE& s = *c.sample;
  if (s.peaksToEnd.empty()) return 0.0f;
  ALint offset = 0;
  alGetSourcei(c.source, AL_SAMPLE_OFFSET, &offset);
  const auto block = std::min<std::size_t>(
      static_cast<std::size_t>(std::max(offset, 0)) / detail::kPeakBlockFrames,
      s.peaksToEnd.size() - 1);
  const float ahead = s.peaksToEnd[block];
  return c.loopMode == FSOUND_LOOP_NORMAL ? std::max(ahead, s.loopPeak) : ahead;
}

Sides LoadOf(const Channel& c) {
  if (!c.active || (!c.stream && !c.sample)) return {};
  const int channels = c.stream ? c.stream->decoder->Channels() : c.sample->channels;
  const float level = c.volume / 255.0f * PeakAhead(c);
  const Sides pan = PanGains(c, channels);
  return {level * pan.left, level * pan.right};
}

// The mix gain's part that keeps the louder output under the ceiling.
void ApplyScale() {
  State& s = S();
  const float loudest = std::max(s.loadLeft, s.loadRight) * detail::kMixGain;
  const float wanted = loudest > kCeiling ? kCeiling / loudest : 1.0f;
  if (wanted == s.mixScale) return;
  s.mixScale = wanted;
  alListenerf(AL_GAIN, detail::kMixGain * wanted);
}

}  // namespace

void Admit(Channel& channel) {
  State& s = S();
  const Sides load = LoadOf(channel);
  s.loadLeft += load.left - channel.loadLeft;
  s.loadRight += load.right - channel.loadRight;
  channel.loadLeft = load.left;
  channel.loadRight = load.right;
  // Only ever down here, before the channel is heard so: back up at the next Rebalance.
  if (std::max(s.loadLeft, s.loadRight) * detail::kMixGain * s.mixScale > kCeiling) ApplyScale();
}

void Rebalance() {
  State& s = S();
  s.loadLeft = 0.0f;
  s.loadRight = 0.0f;
  for (int i = 0; i < s.channelCount; ++i) {
    Channel& c = s.channels[static_cast<std::size_t>(i)];
    const Sides load = LoadOf(c);
    c.loadLeft = load.left;
    c.loadRight = load.right;
    s.loadLeft += load.left;
    s.loadRight += load.right;
  }
  ApplyScale();
}

}  // namespace plat::sound::fmod
