// A sound driver that starts every one-shot on a chosen channel and keeps what it was asked to
// play: the sample, the volume and the pan.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/sound/sound_driver.h"

class ChannelRecorder : public SoundDriver {
 public:
  explicit ChannelRecorder(std::int32_t channel = 0) : SoundDriver(nullptr), channel_(channel) {}
  std::int32_t PlayOnFreeChannel(std::int32_t sampleId, float volume, float pan) override {
    played.push_back({sampleId, volume, pan});
    return channel_;
  }
  struct Played {
    std::int32_t sample;
    float volume, pan;
  };
  std::vector<Played> played;

 private:
  std::int32_t channel_;
};
