// Inside the sound layer: the state behind the FSOUND calls.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/sound/decoder.h"
#include "platform/sound/device.h"
#include "platform/sound/fmod3.h"
#include "platform/sound/stream_voice.h"

struct FSOUND_SAMPLE {
  unsigned buffer = 0;  // OpenAL buffer
  unsigned length = 0;  // frames
  int rate = 0;
  unsigned mode = 0;
  int loopStart = 0;
  int loopEnd = 0;  // last frame of the loop
  float minDistance = 1.0f;
  float maxDistance = 1000000000.0f;
  int channels = 1;
  // The loudest sample from each block to the end (pcm_peaks.h), and of the part that repeats
  // when the sound loops (the loop, or the whole sound without one).
  std::vector<float> peaksToEnd;
  float loopPeak = 0.0f;
};

struct FSOUND_STREAM {
  std::unique_ptr<plat::sound::detail::Decoder> decoder;
  plat::sound::detail::StreamVoice voice;
  unsigned mode = 0;
  int channel = -1;  // index of the channel it plays on
};

namespace plat::sound::fmod {

inline constexpr int kMaxChannels = 256;

struct Channel {
  unsigned serial = 0;  // kept across FSOUND_Close, so old handles stay stale
  unsigned source = 0;
  FSOUND_SAMPLE* sample = nullptr;
  FSOUND_STREAM* stream = nullptr;
  bool active = false;  // playing or paused, not yet ended or stopped
  bool paused = false;
  bool is3D = false;
  int volume = 255;
  int pan = 128;
  int rate = 44100;  // the sound's own rate: frequency 'rate' plays it as recorded
  unsigned loopMode = FSOUND_LOOP_OFF;
  // Its share of the mix's peak on each output, as last reckoned (mix_headroom.cpp).
  float loadLeft = 0.0f;
  float loadRight = 0.0f;
};

struct Listener {
  float pos[3] = {0, 0, 0};
  float vel[3] = {0, 0, 0};
  float forward[3] = {0, 0, 1};
  float up[3] = {0, 1, 0};
};

class State final : public detail::DeviceUser {
 public:
  bool initialised = false;
  int error = FMOD_ERR_NONE;
  int driver = 0;
  int chunkMs = 250;
  int channelCount = 0;
  std::array<Channel, kMaxChannels> channels;
  std::vector<std::unique_ptr<FSOUND_SAMPLE>> samples;
  std::vector<std::unique_ptr<FSOUND_STREAM>> streams;
  Listener listener;
  float loadLeft = 0.0f;  // the channels' shares added up
  float loadRight = 0.0f;
  float mixScale = 1.0f;  // the listener gain's part below the mix gain that keeps the headroom

  void OnDeviceClosing() override { Shutdown(); }
  // Stops and frees everything and lets go of the device.
  void Shutdown();
};

State& S();

// Records the error and returns the given failure value.
template <typename T>
T Fail(int error, T result) {
  S().error = error;
  return result;
}

// The live object behind a caller's pointer, or null (never loaded, or freed by FSOUND_Close).
FSOUND_SAMPLE* LiveSample(FSOUND_SAMPLE* sample);
FSOUND_STREAM* LiveStream(FSOUND_STREAM* stream);

// The channel a handle or bare index names; null when not initialised, out of range or stale.
Channel* Find(int handle);
// Frees the channel when its sound ended; true while it plays or is paused.
bool Refresh(Channel& channel);
// Stops what plays on the channel; the channel becomes free.
void Halt(Channel& channel);
// The channel a play call asks for (FSOUND_FREE: the first free one), emptied and with a source;
// null (and the error set) when there is none.
Channel* Take(int handle);
// Sets the source up for the channel's sound (volume, pitch, 2D or 3D) and starts it.
void Start(Channel& channel, bool paused);
int HandleOf(const Channel& channel);
void ApplyListener();
// A 2D channel's pan (0..255) as its place on the frontal half-circle, -1 left .. 1 right.
inline float PanPosition(int pan) {
  return pan < 128 ? (pan - 128) / 128.0f : (pan - 128) / 127.0f;
}

// The mix's headroom: on each output, the sum of what every channel can still play there (its
// sound's loudest sample ahead x its volume x the most its panning gives that output) is kept
// below full scale by turning the whole mix down when it would reach it, and back up as the
// sounds end or fade.
// Admit: the channel is about to be heard or louder; counts it in at once and turns the mix
// down first when needed. Rebalance: every channel reckoned again (once per FSOUND_Update).
void Admit(Channel& channel);
void Rebalance();

// World frame to OpenAL's: z negated.
inline void ToOpenAl(const float* v, float out[3]) {
  out[0] = v[0];
  out[1] = v[1];
  out[2] = -v[2];
}

}  // namespace plat::sound::fmod
