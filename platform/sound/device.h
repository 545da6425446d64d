// Inside the sound layer: the one OpenAL device and context and who uses them.
#pragma once

namespace plat::sound::detail {

// The whole mix at half its level (-6 dB), the listener's gain while nothing needs it lower:
// every bundled sound peaks below full scale, and music with a few effects at full volume adds
// up past it.
inline constexpr float kMixGain = 0.5f;

// Something that holds OpenAL objects. When the device is closed under it (plat::Exit,
// CloseDevice) it is told first, frees its objects and from then on plays nothing.
class DeviceUser {
 public:
  virtual void OnDeviceClosing() = 0;

 protected:
  ~DeviceUser() = default;
};

// Opens the device when none is open (mixing at rate Hz; driver as FSOUND_SetDriver counts)
// and counts the user in. False when no device can be opened.
bool AcquireDevice(DeviceUser& user, int rate, int driver);
// Counts the user out (after it freed its objects); the last one closes the device.
void ReleaseDevice(DeviceUser& user);
bool HoldsDevice(const DeviceUser& user);

// A new source (0 when the device is closed or 256 sources exist) and its deletion.
unsigned NewSource();
void DeleteSource(unsigned source);

}  // namespace plat::sound::detail
