// The sound driver: the interface of every sound back end and, as it stands, the null driver
// ("zSound/NULL driver"), which keeps the registry of samples and the music volume but plays
// nothing. The Engine's sound system is a null driver that is its own primary; the active
// driver (DirectShow or FMOD, made by snd_restart) is its secondary: it keeps its own copies of
// the primary's samples and hands new registrations to the primary.
//
// Callers play sounds three ways: fire-and-forget on a free channel (PlayOnFreeChannel and its
// positioned form), owner-keyed 2D sounds that the owner repeats every frame to keep them going
// (PlaySample), and owner-keyed positioned sounds in the driver's world (PlaySample3D). The
// update ages the channels and stops a looping channel whose owner stopped refreshing it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/position.h"
#include "core/string.h"
#include "engine/sound/sound_host.h"
#include "platform/math/math.h"

class DimensionPort;

// One registered sample. Back ends that load samples keep their own copies (with the id of the
// record they copy).
struct SoundSample {
  SoundSample(const char* file, const char* name, float minDistance, float maxDistance);
  virtual ~SoundSample() = default;

  String file;  // the sound folder followed by the registered file name
  String name;  // the name game data refers to it by
  std::int32_t id;
  float minDistance;
  float maxDistance;  // farthest distance a positioned sound starts at
  float inverseMaxDistanceSquared;
  float volume = 1.0f;
};

// One playing voice. The last four fields are the FMOD back end's.
struct SoundChannel {
  bool inUse = false;
  bool is3D = true;
  std::int32_t owner = 0;  // the owner tag (an object id) of an owner-keyed sound; 0 for none
  float volume = 1.0f;
  Position position;
  Vector velocity;
  SoundSample* sample = nullptr;  // one of the driver's records, null when none
  std::int32_t life = 0;          // updates left before an unrefreshed looping channel stops
  bool looping = false;
  std::int32_t fmodChannel = -1;
  bool started = false;  // loop mode set and unpaused
  Vector position3D;     // listener-relative position (world axes)
  Vector velocity3D;     // listener-relative velocity

  // Free for the next sound: no owner can refresh it as its own.
  void Free() {
    inUse = false;
    owner = 0;
    sample = nullptr;
  }
};

class SoundDriver {
 public:
  // Updates a channel stays alive without a refresh.
  static constexpr std::int32_t kChannelLife = 5;

  // A driver over the primary's samples; with no primary it is its own primary. A new driver
  // becomes the secondary of a primary that has none. The null driver has no host, so it starts
  // no positioned sound.
  explicit SoundDriver(SoundDriver* primary, std::unique_ptr<SoundHost> host = nullptr);
  // Frees the samples and leaves the primary (a primary going first lets its secondary go).
  virtual ~SoundDriver();
  SoundDriver(const SoundDriver&) = delete;
  SoundDriver& operator=(const SoundDriver&) = delete;

  // ---- The interface; the null driver's behaviour is the base's ----------------------------
  // Starts the channel's sample (the null driver plays nothing and frees the channel again).
  virtual void StartChannel(std::int32_t channel);
  virtual void StopChannel(std::int32_t channel);
  // The sample of that name (empty file) or of that file path (the sound folder included);
  // the driver's record of its id; null when none. Loads nothing.
  virtual SoundSample* FindSample(const char* name, const char* file);
  // The first record with the id, or null.
  virtual SoundSample* GetSample(std::int32_t id);
  // Loads every registered sample the back end has not loaded.
  virtual void LoadSample();
  // Registers a sample on the primary and returns its id: the counted id, or the given one
  // when it is above 0. The sixth value is unused.
  virtual std::int32_t AddSample(const char* file, const char* name, std::int32_t id,
                                 float minDistance, float maxDistance, float unused);
  virtual const char* GetName() const;
  // Plays a music file; the empty path stops the music.
  virtual void PlayMusic(const char* path);
  virtual void Init();
  virtual bool IsMusicPlaying();
  // The first free channel starts the sample with the volume and pan (0 left .. 1 right); the
  // channel index, or -1 when every channel is busy. An unknown id leaves the channel free.
  virtual std::int32_t PlayOnFreeChannel(std::int32_t sampleId, float volume, float pan);
  virtual std::int32_t PlayOnFreeChannel3D(std::int32_t sampleId, const Position& position,
                                           const Vector& velocity, float volume);
  virtual void SetPan(std::int32_t channel, float pan);
  virtual void SetVolume(std::int32_t channel, float volume);
  // Stores the volume here and in the primary.
  virtual void SetMusicVolume(float volume);
  virtual void SetPaused(bool paused);
  // Playback rate as a factor of the sample's own rate.
  virtual void SetFrequency(std::int32_t channel, float factor);
  // Position and velocity relative to the listener.
  virtual void Set3DAttributes(std::int32_t channel, const Vector& position,
                               const Vector& velocity);
  // Starts a one-shot again on its channel.
  virtual void RestartChannel(std::int32_t channel);
  // Ages the channels: an unrefreshed looping channel stops; positioned ones follow the camera.
  virtual void Update(float elapsed);
  virtual void KeepChannelAlive(std::int32_t channel);
  // Keeps (or starts) the owner's sound of that sample at the volume, pan and pitch.
  virtual void PlaySample(std::int32_t sampleId, std::int32_t owner, float pan, float volume,
                          float frequency);
  // Keeps (or starts, when within the sample's maximum distance of the camera) the owner's
  // positioned sound of that sample.
  virtual void PlaySample3D(std::int32_t sampleId, std::int32_t owner, const Position& position,
                            const Vector& velocity, float frequency, float volume);

  // Stops the sounds of the world that is going (its game ended): every positioned sound and
  // every owner-keyed one, whether or not it loops, and frees their channels. A fire-and-forget
  // 2D sound (a menu's click) and the music play on.
  void StopWorldSounds();

  // The next number of the one process-wide sample counter (every new record takes one).
  static std::int32_t NextSampleId();

  // ---- Fields --------------------------------------------------------------------------------
  String name{"zSound/NULL driver"};
  float musicVolume = 1.0f;  // 0..1; the sound system's is "sound_music_volume"
  bool paused = false;       // the music is paused
  float effectsVolume = 0.5f;
  SoundDriver* primaryDriver;
  SoundDriver* secondaryDriver = nullptr;
  std::vector<std::unique_ptr<SoundSample>> samples;    // the registry (on the primary)
  std::vector<std::unique_ptr<SoundChannel>> channels;  // none in the null driver
  DimensionPort* world = nullptr;                       // whose camera hears positioned sound

 protected:
  // True for a driver made over another one.
  bool HasPrimary() const { return primaryDriver && primaryDriver != this; }
  // The channel at the index, or null outside 0 .. count - 1.
  SoundChannel* ChannelAt(std::int32_t channel);
  // The game around the driver: console, window, settings and the world's camera.
  std::unique_ptr<SoundHost> host_;

 private:
  // Takes the first free channel for the sample; -1 when none is free.
  std::int32_t TakeFreeChannel(std::int32_t sampleId, float volume, bool is3D);
};
