#include "engine/sound/sound_driver.h"

#include "core/data_paths.h"
#include "engine/sound/sound_host.h"

SoundSample::SoundSample(const char* file_, const char* name_, float minDistance_,
                         float maxDistance_)
    : file(file_),
      name(name_),
      id(SoundDriver::NextSampleId()),
      minDistance(minDistance_),
      maxDistance(maxDistance_),
      inverseMaxDistanceSquared(1.0f / (maxDistance_ * maxDistance_)) {}

std::int32_t SoundDriver::NextSampleId() {
  static std::int32_t counter = 0;
  return ++counter;
}

SoundDriver::SoundDriver(SoundDriver* primary, std::unique_ptr<SoundHost> host)
    : primaryDriver(primary ? primary : this), host_(std::move(host)) {
  if (primary) musicVolume = primary->musicVolume;
  if (HasPrimary() && !primary->secondaryDriver) primary->secondaryDriver = this;
}

SoundDriver::~SoundDriver() {
  if (HasPrimary() && primaryDriver->secondaryDriver == this) {
    primaryDriver->secondaryDriver = nullptr;
  }
  if (secondaryDriver) secondaryDriver->primaryDriver = nullptr;
}

SoundChannel* SoundDriver::ChannelAt(std::int32_t channel) {
  if (channel < 0 || channel >= static_cast<std::int32_t>(channels.size())) return nullptr;
  return channels[static_cast<std::size_t>(channel)].get();
}

void SoundDriver::StartChannel(std::int32_t channel) {
  if (SoundChannel* c = ChannelAt(channel)) c->inUse = false;
}

void SoundDriver::StopChannel(std::int32_t) {}

SoundSample* SoundDriver::FindSample(const char* name_, const char* file) {
  const bool byName = !file || !*file;
  for (const auto& sample : samples) {
    if (byName ? sample->name == name_ : sample->file == file) return GetSample(sample->id);
  }
  return nullptr;
}

SoundSample* SoundDriver::GetSample(std::int32_t id) {
  for (const auto& sample : samples) {
    if (sample->id == id) return sample.get();
  }
  return nullptr;
}

void SoundDriver::LoadSample() {}

std::int32_t SoundDriver::AddSample(const char* file, const char* name_, std::int32_t id,
                                    float minDistance, float maxDistance, float unused) {
  if (HasPrimary()) {
    return primaryDriver->AddSample(file, name_, id, minDistance, maxDistance, unused);
  }
  if (!primaryDriver) return 0;
  auto sample = std::make_unique<SoundSample>((SoundPath() + file).GetText(), name_, minDistance,
                                              maxDistance);
  if (id > 0) sample->id = id;
  const std::int32_t result = sample->id;
  samples.push_back(std::move(sample));
  if (secondaryDriver) secondaryDriver->LoadSample();
  return result;
}

const char* SoundDriver::GetName() const { return name.GetText(); }

void SoundDriver::PlayMusic(const char*) {}

void SoundDriver::Init() {}

bool SoundDriver::IsMusicPlaying() { return false; }

std::int32_t SoundDriver::TakeFreeChannel(std::int32_t sampleId, float volume, bool is3D) {
  for (std::size_t i = 0; i < channels.size(); ++i) {
    SoundChannel& c = *channels[i];
    if (c.inUse) continue;
    c.sample = GetSample(sampleId);
    c.inUse = c.sample != nullptr;
    c.is3D = is3D;
    c.life = kChannelLife;
    c.volume = volume;
    return static_cast<std::int32_t>(i);
  }
  return -1;
}

std::int32_t SoundDriver::PlayOnFreeChannel(std::int32_t sampleId, float volume, float pan) {
  const std::int32_t index = TakeFreeChannel(sampleId, volume, false);
  if (index < 0) return -1;
  StartChannel(index);
  // The sound is heard at its volume and pan from its first sample on, not only after a
  // refresh.
  if (channels[static_cast<std::size_t>(index)]->inUse) {
    SetVolume(index, volume);
    SetPan(index, pan);
  }
  return index;
}

std::int32_t SoundDriver::PlayOnFreeChannel3D(std::int32_t sampleId, const Position& position,
                                              const Vector& velocity, float volume) {
  const std::int32_t index = TakeFreeChannel(sampleId, volume, true);
  if (index < 0) return -1;
  SoundChannel& c = *channels[static_cast<std::size_t>(index)];
  c.position = position;
  c.velocity = velocity;
  StartChannel(index);
  return index;
}

void SoundDriver::SetPan(std::int32_t, float) {}

void SoundDriver::SetVolume(std::int32_t, float) {}

void SoundDriver::SetMusicVolume(float volume) {
  musicVolume = volume;
  if (primaryDriver) primaryDriver->musicVolume = volume;
}

void SoundDriver::SetPaused(bool flag) { paused = flag; }

void SoundDriver::SetFrequency(std::int32_t, float) {}

void SoundDriver::Set3DAttributes(std::int32_t, const Vector&, const Vector&) {}

void SoundDriver::RestartChannel(std::int32_t) {}

void SoundDriver::Update(float) {
  for (std::size_t i = 0; i < channels.size(); ++i) {
    SoundChannel& c = *channels[i];
    if (!c.inUse) continue;
    const auto index = static_cast<std::int32_t>(i);
    --c.life;
    if (c.looping && c.life <= 0) {
      StopChannel(index);
    } else if (c.is3D && world && host_) {
      Set3DAttributes(index, host_->ToCameraSpace(*world, c.position), Vector{});
    }
  }
}

void SoundDriver::StopWorldSounds() {
  for (std::size_t i = 0; i < channels.size(); ++i) {
    SoundChannel& c = *channels[i];
    if (!c.inUse || (!c.is3D && c.owner == 0)) continue;
    StopChannel(static_cast<std::int32_t>(i));
    // Freed at once: an object of the next game with the same id must not take over the
    // stopped channel as its own.
    c.Free();
  }
}

void SoundDriver::KeepChannelAlive(std::int32_t channel) {
  if (SoundChannel* c = ChannelAt(channel)) c->life = kChannelLife;
}

void SoundDriver::PlaySample(std::int32_t sampleId, std::int32_t owner, float pan, float volume,
                             float frequency) {
  for (std::size_t i = 0; i < channels.size(); ++i) {
    const SoundChannel& c = *channels[i];
    if (c.inUse && c.sample && c.sample->id == sampleId && c.owner == owner) {
      const auto index = static_cast<std::int32_t>(i);
      SetVolume(index, volume);
      SetPan(index, pan);
      SetFrequency(index, frequency);
      KeepChannelAlive(index);
      return;
    }
  }
  const std::int32_t index = PlayOnFreeChannel(sampleId, volume, pan);
  if (index < 0) return;
  channels[static_cast<std::size_t>(index)]->owner = owner;
  SetFrequency(index, frequency);
}

void SoundDriver::PlaySample3D(std::int32_t sampleId, std::int32_t owner, const Position& position,
                               const Vector& velocity, float frequency, float volume) {
  if (!world || !host_) return;
  const SoundSample* sample = GetSample(sampleId);
  if (!sample) return;
  if (host_->ToCameraSpace(*world, position).GetLength() > sample->maxDistance) return;
  for (std::size_t i = 0; i < channels.size(); ++i) {
    SoundChannel& c = *channels[i];
    if (c.sample && c.sample->id == sampleId && c.owner == owner) {
      const auto index = static_cast<std::int32_t>(i);
      c.position = position;
      c.velocity = velocity;
      c.volume = volume;
      SetFrequency(index, frequency);
      KeepChannelAlive(index);
      return;
    }
  }
  const std::int32_t index = PlayOnFreeChannel3D(sampleId, position, velocity, volume);
  if (index < 0) return;
  SoundChannel& c = *channels[static_cast<std::size_t>(index)];
  c.owner = owner;
  c.volume = volume;
  SetFrequency(index, frequency);
}
