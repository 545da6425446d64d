#include "platform/sound/device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound/sound.h"
#include "platform/sound/sound_limits.h"
#include "platform/sound/standard_error_capture.h"
#include "platform/win/event_hub.h"
#include "platform/win/exit.h"
#include "platform/win/options.h"

namespace plat::sound {
namespace detail {
namespace {

constexpr int kMaxSources = 256;

struct Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  std::vector<DeviceUser*> users;
  int sources = 0;
  bool exitHandlerRegistered = false;
  std::optional<int> pendingLoopbackRate;
  // The output device is tried once until it has opened in this run: a machine without one is
  // not asked again at every sample load. What the library said when it did not open.
  bool outputOpenedOnce = false;
  std::optional<std::string> outputFailure;
};

// Never destroyed: the exit handlers close the device; nothing runs OpenAL from static
// destructors.
Device& Dev() {
  static Device* device = new Device();
  return *device;
}

// The device of FSOUND_SetDriver's list: 0 and 1 are the system's default output, n >= 2 the
// n-th entry of OpenAL's device list when it has one.
std::optional<std::string> DeviceName(int driver) {
  if (driver < 2) return std::nullopt;
  const bool all = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE;
  const ALCchar* list =
      alcGetString(nullptr, all ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER);
  for (int i = 1; list && *list; ++i, list += std::strlen(list) + 1) {
    if (i == driver) return std::string(list);
  }
  return std::nullopt;
}

ALCdevice* OpenLoopbackDevice(int rate, ALCcontext** context) {
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return nullptr;
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  if (!open || !supported) return nullptr;
  ALCdevice* device = open(nullptr);
  if (!device) return nullptr;
  if (supported(device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
    alcCloseDevice(device);
    return nullptr;
  }
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                          ALC_STEREO_SOFT,
                          ALC_FORMAT_TYPE_SOFT,
                          ALC_FLOAT_SOFT,
                          ALC_FREQUENCY,
                          rate,
                          ALC_HRTF_SOFT,
                          ALC_FALSE,
                          ALC_MONO_SOURCES,
                          kMaxSources - 1,
                          ALC_STEREO_SOURCES,
                          1,
                          0};
  *context = alcCreateContext(device, attrs);
  return device;
}

ALCdevice* OpenOutputDevice(int rate, int driver, ALCcontext** context) {
  Device& d = Dev();
  if (!d.outputOpenedOnce && d.outputFailure) return nullptr;
  ALCdevice* device = nullptr;
  const std::string said = CaptureStandardError([&] {
    const std::optional<std::string> name = DeviceName(driver);
    device = alcOpenDevice(name ? name->c_str() : nullptr);
    if (!device && name) device = alcOpenDevice(nullptr);
  });
  if (!device) {
    d.outputFailure = LastLine(said);
    return nullptr;
  }
  d.outputOpenedOnce = true;
  d.outputFailure.reset();
  // The library's limiter takes down what still adds up past full scale, instead of clipping it.
  const ALCint attrs[] = {ALC_FREQUENCY,
                          rate,
                          ALC_MONO_SOURCES,
                          kMaxSources - 1,
                          ALC_STEREO_SOURCES,
                          1,
                          ALC_OUTPUT_LIMITER_SOFT,
                          ALC_TRUE,
                          0};
  *context = alcCreateContext(device, attrs);
  return device;
}

bool OpenDevice(int rate, int driver) {
  Device& d = Dev();
  const std::string& audio = plat::CurrentOptions().audio;
  if (audio == "none") return false;
  if (rate < kMinRate || rate > kMaxRate) rate = 44100;
  const bool loopback = d.pendingLoopbackRate.has_value() || audio == "loopback";
  ALCcontext* context = nullptr;
  ALCdevice* device = loopback ? OpenLoopbackDevice(d.pendingLoopbackRate.value_or(rate), &context)
                               : OpenOutputDevice(rate, driver, &context);
  if (!device) return false;
  if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return false;
  }
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  alListenerf(AL_GAIN, kMixGain);
  d.device = device;
  d.context = context;
  d.loopback = loopback;
  d.sources = 0;
  d.pendingLoopbackRate.reset();
  // Every pass of the event hub refills the streams.
  plat::win::SetPumpServiceHook(&ServiceStreams);
  if (!d.exitHandlerRegistered) {
    d.exitHandlerRegistered = true;
    plat::AtExit([] {
      Dev().exitHandlerRegistered = false;
      CloseDevice();
    });
  }
  return true;
}

void CloseOpenDevice() {
  Device& d = Dev();
  plat::win::SetPumpServiceHook(nullptr);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(d.context);
  alcCloseDevice(d.device);
  d.context = nullptr;
  d.device = nullptr;
  d.loopback = false;
  d.sources = 0;
}

}  // namespace

bool AcquireDevice(DeviceUser& user, int rate, int driver) {
  Device& d = Dev();
  if (!d.device && !OpenDevice(rate, driver)) return false;
  if (!HoldsDevice(user)) d.users.push_back(&user);
  return true;
}

void ReleaseDevice(DeviceUser& user) {
  Device& d = Dev();
  auto it = std::find(d.users.begin(), d.users.end(), &user);
  if (it == d.users.end()) return;
  d.users.erase(it);
  if (d.users.empty() && d.device) CloseOpenDevice();
}

bool HoldsDevice(const DeviceUser& user) {
  const Device& d = Dev();
  return std::find(d.users.begin(), d.users.end(), &user) != d.users.end();
}

unsigned NewSource() {
  Device& d = Dev();
  if (!d.device || d.sources >= kMaxSources) return 0;
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return 0;
  ++d.sources;
  return source;
}

void DeleteSource(unsigned source) {
  Device& d = Dev();
  if (!d.device || source == 0) return;
  ALuint id = source;
  alSourceStop(id);
  alSourcei(id, AL_BUFFER, 0);
  alDeleteSources(1, &id);
  --d.sources;
}

}  // namespace detail

void OpenLoopback(int rate) { detail::Dev().pendingLoopbackRate = rate; }

std::string OpenOutput() {
  detail::Device& d = detail::Dev();
  const std::string& audio = plat::CurrentOptions().audio;
  if (audio == "none") return "Sound is off (--nosound, --headless or OV_AUDIO=none).";
  if (d.device || d.pendingLoopbackRate || audio == "loopback") return {};
  if (detail::OpenDevice(44100, 0)) return {};
  std::string reason = "No sound: the output device did not open";
  if (d.outputFailure && !d.outputFailure->empty()) reason += " (" + *d.outputFailure + ")";
  return reason + ".";
}

bool Render(float* stereo, int frames) {
  detail::Device& d = detail::Dev();
  if (!stereo || frames <= 0) return false;
  if (!d.device || !d.loopback) {
    std::fill(stereo, stereo + 2 * static_cast<long>(frames), 0.0f);
    return false;
  }
  static auto render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  render(d.device, stereo, frames);
  return true;
}

bool IsDeviceOpen() { return detail::Dev().device != nullptr; }

void CloseDevice() {
  detail::Device& d = detail::Dev();
  // Users leave the list as they let go; tell each in turn, newest first.
  while (!d.users.empty()) {
    detail::DeviceUser* user = d.users.back();
    d.users.pop_back();
    user->OnDeviceClosing();
  }
  if (d.device) detail::CloseOpenDevice();
}

}  // namespace plat::sound
