// A voice that plays 16-bit PCM its owner decodes and hands over piece by piece (a movie's sound
// track), at the open device's mixing rate. It never opens the device itself: without one it
// stays silent and every call does nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sound/device.h"

namespace plat::sound {

class PcmVoice : private detail::DeviceUser {
 public:
  PcmVoice() = default;
  ~PcmVoice();
  PcmVoice(const PcmVoice&) = delete;
  PcmVoice& operator=(const PcmVoice&) = delete;

  // Joins the open device with a source for channels (1 or 2) interleaved channels. False when
  // no device is open or no source is free.
  bool Start(int channels);
  bool Active() const { return source_ != 0; }
  // The device's mixing rate: the rate Queue expects (0 when not active).
  int Rate() const { return rate_; }
  int Channels() const { return channels_; }
  // Queues frames of interleaved PCM behind what is queued; playing starts with the first.
  void Queue(const std::int16_t* pcm, int frames);
  // Milliseconds queued and not played yet.
  int QueuedMs() const;
  // Takes played buffers back and restarts a source that ran dry while more was queued.
  void Service();
  // Silences the voice at once and lets go of its source, buffers and the device.
  void Stop();

 private:
  void OnDeviceClosing() override;
  void FreeObjects();

  unsigned source_ = 0;
  int rate_ = 0;
  int channels_ = 0;
  std::vector<unsigned> free_;     // buffers taken back from the source
  std::vector<unsigned> owned_;    // every buffer made
  std::vector<int> queuedFrames_;  // frames of each buffer on the source, oldest first
};

}  // namespace plat::sound
