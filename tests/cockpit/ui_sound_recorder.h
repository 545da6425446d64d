// A sound driver that records the interface sounds the cockpit plays.
#pragma once

#include <vector>

#include "tests/objects/effects_fixture.h"

// The interface sounds: those started on a free channel (owner -1) and those kept per owner.
class UiSoundRecorder : public RecordingSound {
 public:
  struct Played {
    std::int32_t sample, owner;
    float volume;
  };
  std::int32_t PlayOnFreeChannel(std::int32_t sample, float volume, float) override {
    played.push_back(Played{sample, -1, volume});
    return 0;
  }
  void PlaySample(std::int32_t sample, std::int32_t owner, float, float volume, float) override {
    played.push_back(Played{sample, owner, volume});
  }
  std::vector<std::int32_t> Samples() const {
    std::vector<std::int32_t> ids;
    for (const Played& p : played) ids.push_back(p.sample);
    return ids;
  }
  std::vector<Played> played;
};
