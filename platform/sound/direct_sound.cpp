// DirectSound 8: a device handle over the audio core and its primary buffer.
#include "platform/sound/device.h"
#include "platform/sound/dshow.h"
#include "platform/sound/single_interface.h"
#include "platform/sound/sound_limits.h"

namespace {

constexpr int kDefaultRate = 44100;

// The device mixes at its own rate; the primary buffer only checks the format it is given.
class PrimaryBuffer final
    : public plat::sound::detail::SingleInterface<IDirectSoundBuffer, IID_IDirectSoundBuffer> {
 public:
  HRESULT SetFormat(const WAVEFORMATEX* format) override {
    if (!format) return DSERR_INVALIDPARAM;
    const bool ok = format->wFormatTag == WAVE_FORMAT_PCM &&
                    (format->nChannels == 1 || format->nChannels == 2) &&
                    (format->wBitsPerSample == 8 || format->wBitsPerSample == 16) &&
                    format->nSamplesPerSec >= static_cast<DWORD>(plat::sound::kMinRate) &&
                    format->nSamplesPerSec <= static_cast<DWORD>(plat::sound::kMaxRate);
    return ok ? DS_OK : DSERR_BADFORMAT;
  }

 private:
  ~PrimaryBuffer() override = default;
};

class DirectSound final
    : public plat::sound::detail::SingleInterface<IDirectSound8, IID_IDirectSound8>,
      public plat::sound::detail::DeviceUser {
 public:
  HRESULT SetCooperativeLevel(HWND, DWORD level) override {
    return level >= DSSCL_NORMAL && level <= 3 ? DS_OK : DSERR_INVALIDPARAM;
  }

  HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer,
                            IUnknown* outer) override {
    if (!desc || !buffer) return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (outer) return DSERR_NOAGGREGATION;
    if (!(desc->dwFlags & DSBCAPS_PRIMARYBUFFER)) return DSERR_UNSUPPORTED;
    if (!plat::sound::detail::HoldsDevice(*this)) return DSERR_NODRIVER;
    *buffer = new PrimaryBuffer();
    return DS_OK;
  }

  // Holds no OpenAL objects of its own.
  void OnDeviceClosing() override {}

 private:
  ~DirectSound() override { plat::sound::detail::ReleaseDevice(*this); }
};

}  // namespace

HRESULT DirectSoundCreate8(const GUID*, IDirectSound8** out, IUnknown* outer) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  if (outer) return DSERR_NOAGGREGATION;
  auto* ds = new DirectSound();
  if (!plat::sound::detail::AcquireDevice(*ds, kDefaultRate, 0)) {
    ds->Release();
    return DSERR_NODRIVER;
  }
  *out = ds;
  return DS_OK;
}
