// FSOUND set-up, start, shutdown, errors and the listener.
#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "platform/sound/fmod3_state.h"
#include "platform/sound/sound.h"

namespace plat::sound::fmod {

// Never destroyed, like the device (see device.cpp).
State& S() {
  static State* state = new State();
  return *state;
}

void State::Shutdown() {
  for (auto& stream : streams) stream->voice.FreeBuffers();
  streams.clear();
  for (Channel& c : channels) {
    detail::DeleteSource(c.source);
    const unsigned serial = c.serial;
    c = Channel{};
    c.serial = serial;
  }
  for (auto& sample : samples) {
    ALuint buffer = sample->buffer;
    alDeleteBuffers(1, &buffer);
  }
  samples.clear();
  loadLeft = 0.0f;
  loadRight = 0.0f;
  mixScale = 1.0f;
  detail::ReleaseDevice(*this);
  initialised = false;
  channelCount = 0;
}

FSOUND_SAMPLE* LiveSample(FSOUND_SAMPLE* sample) {
  if (!sample) return nullptr;
  for (auto& s : S().samples) {
    if (s.get() == sample) return sample;
  }
  return nullptr;
}

FSOUND_STREAM* LiveStream(FSOUND_STREAM* stream) {
  if (!stream) return nullptr;
  for (auto& s : S().streams) {
    if (s.get() == stream) return stream;
  }
  return nullptr;
}

namespace {

bool Finite(const float* v) {
  return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// Unit forward and up at right angles to it; false for zero or parallel vectors.
bool Orthonormal(const float* f, const float* u, float outF[3], float outU[3]) {
  if (!Finite(f) || !Finite(u)) return false;
  const float fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
  if (fl < 1e-6f) return false;
  for (int i = 0; i < 3; ++i) outF[i] = f[i] / fl;
  const float d = u[0] * outF[0] + u[1] * outF[1] + u[2] * outF[2];
  float ul = 0;
  for (int i = 0; i < 3; ++i) {
    outU[i] = u[i] - d * outF[i];
    ul += outU[i] * outU[i];
  }
  ul = std::sqrt(ul);
  if (ul < 1e-6f) return false;
  for (int i = 0; i < 3; ++i) outU[i] /= ul;
  return true;
}

signed char SetUp(auto apply) {
  if (S().initialised) return Fail<signed char>(FMOD_ERR_BUSY, FALSE);
  apply();
  return TRUE;
}

}  // namespace

void ApplyListener() {
  if (!S().initialised) return;
  const Listener& l = S().listener;
  float v[3];
  ToOpenAl(l.pos, v);
  alListenerfv(AL_POSITION, v);
  ToOpenAl(l.vel, v);
  alListenerfv(AL_VELOCITY, v);
  float orientation[6];
  ToOpenAl(l.forward, orientation);
  ToOpenAl(l.up, orientation + 3);
  alListenerfv(AL_ORIENTATION, orientation);
}

}  // namespace plat::sound::fmod

using namespace plat::sound::fmod;

float FSOUND_GetVersion() { return 3.74f; }

signed char FSOUND_SetDriver(int driver) {
  return SetUp([&] { S().driver = driver; });
}

signed char FSOUND_SetHWND(void*) {
  return SetUp([] {});
}

signed char FSOUND_SetMixer(int) {
  return SetUp([] {});
}

signed char FSOUND_SetBufferSize(int lenMs) {
  return SetUp([&] { S().chunkMs = std::clamp(lenMs, 20, 2000); });
}

signed char FSOUND_Init(int mixRate, int maxChannels, unsigned int) {
  State& s = S();
  if (s.initialised) s.Shutdown();
  if (!plat::sound::detail::AcquireDevice(s, mixRate, s.driver)) {
    return Fail<signed char>(FMOD_ERR_INIT, FALSE);
  }
  s.channelCount = std::clamp(maxChannels, 0, kMaxChannels);
  s.initialised = true;
  s.error = FMOD_ERR_NONE;
  ApplyListener();
  return TRUE;
}

void FSOUND_Close() {
  if (S().initialised) S().Shutdown();
}

void FSOUND_Update() {
  plat::sound::ServiceStreams();
  State& s = S();
  if (!s.initialised) return;
  for (int i = 0; i < s.channelCount; ++i) Refresh(s.channels[i]);
  Rebalance();
}

int FSOUND_GetError() { return S().error; }

const char* FMOD_ErrorString(int errcode) {
  static const char* const kTexts[] = {
      "No errors",
      "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first.",
      "This command failed because FSOUND_Init was not called",
      "Error initializing output device.",
      "The output device is already in use and cannot be reused.",
      "Playing the sound failed.",
      "Soundcard does not support the features needed for this soundsystem (16bit stereo output)",
      "Error setting cooperative level for hardware.",
      "Error creating hardware sound buffer.",
      "File not found",
      "Unknown file format",
      "Error loading file",
      "Not enough memory ",
      "The version number of this file format is not supported",
      "An invalid parameter was passed to this function",
      "Tried to use an EAX command on a non EAX enabled channel or output.",
      "Failed to allocate a new channel",
      "Recording not supported on this device",
      "Required Mediaplayer codec is not installed",
  };
  constexpr int kCount = static_cast<int>(sizeof(kTexts) / sizeof(kTexts[0]));
  return errcode >= 0 && errcode < kCount ? kTexts[errcode] : "Unknown error";
}

void FSOUND_3D_Listener_SetAttributes(const float* pos, const float* vel, float fx, float fy,
                                      float fz, float ux, float uy, float uz) {
  Listener& l = S().listener;
  if (pos && Finite(pos)) std::copy(pos, pos + 3, l.pos);
  if (vel && Finite(vel)) std::copy(vel, vel + 3, l.vel);
  const float f[3] = {fx, fy, fz};
  const float u[3] = {ux, uy, uz};
  float nf[3], nu[3];
  if (Orthonormal(f, u, nf, nu)) {
    std::copy(nf, nf + 3, l.forward);
    std::copy(nu, nu + 3, l.up);
  }
  ApplyListener();
}
