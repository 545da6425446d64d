#include "engine/sound/sound_driver_fmod.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/console/console_output.h"
#include "engine/sound/sound_host.h"
#include "platform/math/float_to_int.h"
#include "platform/sound/fmod3.h"
#include "platform/win/clock.h"

namespace {

constexpr float kRequiredVersion = 3.73f;
constexpr int kMixRate = 44100;
constexpr int kDefaultBufferMs = 200;
constexpr int kSmallestBufferMs = 50;
constexpr float kLowestPitch = 0.05f;
constexpr float kHighestPitch = 10.0f;
// A sample whose loop ends more than this many frames before its end loops.
constexpr long kLoopEndSlack = 10;

// A 0..1 value as FMOD's 0..255, clamped and truncated.
int ToByteRange(float value) { return static_cast<int>(std::clamp(value * 255.0f, 0.0f, 255.0f)); }

}  // namespace

SoundDriverFMod::SoundDriverFMod(std::unique_ptr<SoundHost> host, SoundDriver* primary,
                                 bool useHardware_)
    : SoundDriver(primary, std::move(host)),
      useHardware(useHardware_),
      sampleMode(useHardware_ ? FSOUND_HW3D : FSOUND_2D) {
  name = "zSound/FMod";
  channels.reserve(kChannelCount);
  for (std::int32_t i = 0; i < kChannelCount; ++i) {
    channels.push_back(std::make_unique<SoundChannel>());
  }
}

SoundDriverFMod::~SoundDriverFMod() {
  if (!initialised) return;
  CloseMusic();
  for (const auto& channel : channels) {
    if (channel->inUse) FSOUND_StopSound(channel->fmodChannel);
  }
  FSOUND_Close();
}

SoundChannel* SoundDriverFMod::ReadyChannel(std::int32_t channel) {
  return initialised ? ChannelAt(channel) : nullptr;
}

SoundChannel* SoundDriverFMod::LiveChannel(std::int32_t channel) {
  SoundChannel* c = ReadyChannel(channel);
  return c && c->inUse && c->sample ? c : nullptr;
}

FSOUND_SAMPLE* SoundDriverFMod::HandleOf(const SoundChannel& channel) {
  // A channel's sample always comes from GetSample, so it is one of the driver's copies.
  return channel.sample ? static_cast<FModSample*>(channel.sample)->handle : nullptr;
}

void SoundDriverFMod::WarnLastError() {
  host_->Warn((std::string(FMOD_ErrorString(FSOUND_GetError())) + "\n").c_str());
}

// ---- Set-up and samples ----------------------------------------------------------------------

void SoundDriverFMod::Init() {
  if (!host_ || initialised) return;
  if (!host_->HasEngine()) {
    host_->Warn("Could not initialize zSound/FMod: gamescreen is NULL");
    return;
  }
  if (FSOUND_GetVersion() < kRequiredVersion) {
    char text[128];
    std::snprintf(text, sizeof text,
                  "Error : You are using the wrong FMod DLL version!  You should be using FMOD "
                  "%.02f\n",
                  static_cast<double>(kRequiredVersion));
    host_->Warn(text);
    return;
  }
  FSOUND_SetDriver(1);
  FSOUND_SetHWND(host_->GetWindowHandle());
  FSOUND_SetMixer(FSOUND_MIXER_QUALITY_AUTODETECT);
  const int asked = plat::ToIntClamped(host_->GetNumber("sound_buffer_size"));
  FSOUND_SetBufferSize(asked > kSmallestBufferMs ? asked : kDefaultBufferMs);
  if (!FSOUND_Init(kMixRate, kChannelCount, 0)) {
    WarnLastError();
    return;
  }
  host_->Print(kConsoleGreen, "zSound/FMod: initialization OK");
  initialised = true;
  LoadSample();
}

SoundSample* SoundDriverFMod::GetSample(std::int32_t id) {
  for (const auto& sample : fmodSamples) {
    if (sample->id == id) return sample.get();
  }
  return nullptr;
}

void SoundDriverFMod::LoadSample() {
  if (!HasPrimary()) return;
  if (!initialised) Init();
  // Copies are made only once FMOD runs, so samples registered before a successful set-up are
  // loaded by it rather than kept silent.
  if (!initialised) return;
  for (const auto& registered : primaryDriver->samples) {
    if (GetSample(registered->id)) continue;
    auto copy = std::make_unique<FModSample>(registered->file.GetText(), "",
                                             registered->minDistance, registered->maxDistance);
    copy->id = registered->id;
    copy->handle = FSOUND_Sample_Load(FSOUND_FREE, copy->file.GetText(), sampleMode, 0, 0);
    if (copy->handle) {
      FSOUND_Sample_SetMinMaxDistance(copy->handle, copy->minDistance, copy->maxDistance);
    }
    fmodSamples.push_back(std::move(copy));
  }
}

std::int32_t SoundDriverFMod::AddSample(const char* file, const char* name_, std::int32_t id,
                                        float minDistance, float maxDistance, float unused) {
  if (!HasPrimary()) return 0;
  const std::int32_t result =
      primaryDriver->AddSample(file, name_, id, minDistance, maxDistance, unused);
  LoadSample();
  return result;
}

// ---- Music -----------------------------------------------------------------------------------

void SoundDriverFMod::CloseMusic() {
  if (!musicStream) return;
  FSOUND_StopSound(musicChannel);
  FSOUND_Stream_Close(musicStream);
  musicStream = nullptr;
}

void SoundDriverFMod::PlayMusic(const char* path) {
  // The empty path only stops the music: no set-up attempt, no report.
  if (!path || !*path) {
    CloseMusic();
    return;
  }
  if (!initialised) Init();
  if (!initialised) return;
  CloseMusic();
  musicStream =
      FSOUND_Stream_Open(path, FSOUND_NORMAL | FSOUND_LOOP_OFF | FSOUND_NONBLOCKING, 0, 0);
  while (musicStream && FSOUND_Stream_GetOpenState(musicStream) == -2) Sleep(1);
  if (!musicStream) {
    WarnLastError();
    return;
  }
  musicChannel = FSOUND_Stream_PlayEx(FSOUND_FREE, musicStream, nullptr, TRUE);
  if (musicChannel <= -1) {
    host_->Print(
        kConsoleGreen,
        (std::string("zSound/FMod: unable to allocate channel for playing ") + path).c_str());
    return;
  }
  // Heard at the music volume from its start.
  FSOUND_SetVolume(musicChannel, ToByteRange(musicVolume));
  FSOUND_SetPaused(musicChannel, FALSE);
  host_->Print(kConsoleGreen, (std::string("zSound/FMod: playing ") + path).c_str());
}

bool SoundDriverFMod::IsMusicPlaying() { return FSOUND_IsPlaying(musicChannel) > 0; }

void SoundDriverFMod::SetPaused(bool flag) {
  paused = flag;
  if (musicChannel != 0) FSOUND_SetPaused(musicChannel, flag ? TRUE : FALSE);
}

// ---- Channels --------------------------------------------------------------------------------

void SoundDriverFMod::StartChannel(std::int32_t channel) {
  SoundChannel* c = ReadyChannel(channel);
  if (!c || !c->sample) return;
  c->fmodChannel = FSOUND_PlaySoundEx(FSOUND_FREE, HandleOf(*c), nullptr, TRUE);
  c->started = false;
  c->looping = false;
}

void SoundDriverFMod::StopChannel(std::int32_t channel) {
  SoundChannel* c = LiveChannel(channel);
  if (!c) return;
  c->life = -1;
  FSOUND_StopSound(c->fmodChannel);
}

void SoundDriverFMod::SetPan(std::int32_t channel, float pan) {
  if (SoundChannel* c = LiveChannel(channel)) FSOUND_SetPan(c->fmodChannel, ToByteRange(pan));
}

void SoundDriverFMod::SetVolume(std::int32_t channel, float volume) {
  SoundChannel* c = LiveChannel(channel);
  if (!c) return;
  FSOUND_SetVolume(c->fmodChannel, ToByteRange(volume * c->sample->volume * effectsVolume));
}

void SoundDriverFMod::SetFrequency(std::int32_t channel, float factor) {
  SoundChannel* c = LiveChannel(channel);
  if (!c || factor < kLowestPitch || factor > kHighestPitch) return;
  int rate = kMixRate;
  FSOUND_Sample_GetDefaults(HandleOf(*c), &rate, nullptr, nullptr, nullptr);
  FSOUND_SetFrequency(c->fmodChannel, static_cast<int>(static_cast<float>(rate) * factor));
}

void SoundDriverFMod::Set3DAttributes(std::int32_t channel, const Vector& position,
                                      const Vector& velocity) {
  SoundChannel* c = ReadyChannel(channel);
  if (!c) return;
  c->position3D = position;
  c->velocity3D = velocity - listenerVelocity;
  if (c->fmodChannel >= 0 && useHardware) {
    const float pos[3] = {c->position3D.x, c->position3D.y, c->position3D.z};
    const float vel[3] = {c->velocity3D.x, c->velocity3D.y, c->velocity3D.z};
    FSOUND_3D_SetAttributes(c->fmodChannel, pos, vel);
  }
}

void SoundDriverFMod::RestartChannel(std::int32_t channel) {
  SoundChannel* c = ReadyChannel(channel);
  if (!c || !c->sample || FSOUND_GetLoopMode(c->fmodChannel) != FSOUND_LOOP_OFF) return;
  FSOUND_StopSound(c->fmodChannel);
  FSOUND_PlaySoundEx(c->fmodChannel, HandleOf(*c), nullptr, FALSE);
}

// ---- Per-frame work --------------------------------------------------------------------------

void SoundDriverFMod::ReadListener() {
  host_->GetCameraAxes(*world, listenerForward, listenerUp);
  listenerVelocity = host_->GetListenerVelocity(*world);
}

void SoundDriverFMod::PlaceChannels() {
  if (useHardware) {
    const float pos[3] = {listenerPosition.x, listenerPosition.y, listenerPosition.z};
    const float vel[3] = {fmodListenerVelocity.x, fmodListenerVelocity.y, fmodListenerVelocity.z};
    FSOUND_3D_Listener_SetAttributes(pos, vel, listenerForward.x, listenerForward.y,
                                     listenerForward.z, listenerUp.x, listenerUp.y, listenerUp.z);
    return;
  }
  // The camera's right in world axes (right = up x forward).
  const Vector right = listenerUp.GetCrossWith(listenerForward);
  const float distanceScale = host_->GetDistanceScale(*world);
  for (std::size_t i = 0; i < channels.size(); ++i) {
    const SoundChannel& c = *channels[i];
    if (!c.inUse || !c.is3D || c.fmodChannel < 0 || !c.sample) continue;
    const auto index = static_cast<std::int32_t>(i);
    const Vector direction = (c.position3D - listenerPosition).GetNormalized();
    SetPan(index, 0.5f * right.GetDotWith(direction) + 0.5f);
    const float distance = c.position3D.GetLength() * distanceScale;
    const float maxDistance = c.sample->maxDistance;
    SetVolume(index, (maxDistance * maxDistance - distance * distance) *
                         c.sample->inverseMaxDistanceSquared * c.volume * effectsVolume);
  }
}

void SoundDriverFMod::StartHeard(SoundChannel& c) {
  FSOUND_SAMPLE* handle = HandleOf(c);
  int loopStart = 0;
  int loopEnd = 0;
  FSOUND_Sample_GetLoopPoints(handle, &loopStart, &loopEnd);
  const long length = static_cast<long>(FSOUND_Sample_GetLength(handle));
  if (loopStart != 0 || length - loopEnd > kLoopEndSlack) {
    FSOUND_SetLoopMode(c.fmodChannel, FSOUND_LOOP_NORMAL);
    c.looping = true;
  } else {
    c.looping = (FSOUND_Sample_GetMode(handle) & FSOUND_LOOP_OFF) == 0;
    FSOUND_SetLoopMode(c.fmodChannel, FSOUND_LOOP_OFF);
  }
  FSOUND_SetPaused(c.fmodChannel, FALSE);
}

void SoundDriverFMod::Update(float elapsed) {
  if (!initialised) return;
  const bool hasWorld = world && host_;
  if (hasWorld) ReadListener();
  SoundDriver::Update(elapsed);
  if (musicStream && musicChannel != 0 && FSOUND_IsPlaying(musicChannel)) {
    FSOUND_SetVolume(musicChannel, ToByteRange(musicVolume));
  }
  // Positioned channels are placed before new ones are heard, so they start at their place.
  if (hasWorld) PlaceChannels();
  for (const auto& channel : channels) {
    SoundChannel& c = *channel;
    if (!c.inUse) continue;
    if (!c.started) StartHeard(c);
    c.started = true;
    if (!FSOUND_IsPlaying(c.fmodChannel)) c.Free();
  }
  FSOUND_Update();
}
