// FSOUND samples: whole files decoded into OpenAL buffers.
#include <AL/al.h>
#include <AL/alext.h>

#include <cmath>
#include <limits>

#include "platform/sound/fmod3_state.h"
#include "platform/sound/pcm_peaks.h"

using namespace plat::sound::fmod;
using plat::sound::detail::Decoder;
using plat::sound::detail::OpenStatus;

namespace {

unsigned LoopFlagOf(unsigned mode) {
  return (mode & FSOUND_LOOP_NORMAL) ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF;
}

}  // namespace

FSOUND_SAMPLE* FSOUND_Sample_Load(int index, const char* name, unsigned int mode, int, int) {
  if (!S().initialised) return Fail<FSOUND_SAMPLE*>(FMOD_ERR_UNINITIALIZED, nullptr);
  if (index != FSOUND_FREE || !name) return Fail<FSOUND_SAMPLE*>(FMOD_ERR_INVALID_PARAM, nullptr);
  OpenStatus status = OpenStatus::Ok;
  const auto layout = (mode & FSOUND_HW3D) ? Decoder::Layout::Mono : Decoder::Layout::Keep;
  std::unique_ptr<Decoder> decoder = Decoder::Open(name, layout, &status);
  if (!decoder) {
    return Fail<FSOUND_SAMPLE*>(
        status == OpenStatus::NotFound ? FMOD_ERR_FILE_NOTFOUND : FMOD_ERR_FILE_FORMAT, nullptr);
  }
  const std::vector<std::int16_t> pcm = decoder->ReadAll();
  const int channels = decoder->Channels();
  const std::size_t frames = pcm.size() / channels;
  const std::size_t bytes = pcm.size() * sizeof(std::int16_t);
  if (frames == 0) return Fail<FSOUND_SAMPLE*>(FMOD_ERR_FILE_BAD, nullptr);
  if (bytes > static_cast<std::size_t>(std::numeric_limits<ALsizei>::max())) {
    return Fail<FSOUND_SAMPLE*>(FMOD_ERR_MEMORY, nullptr);
  }

  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return Fail<FSOUND_SAMPLE*>(FMOD_ERR_MEMORY, nullptr);
  alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
               static_cast<ALsizei>(bytes), decoder->Rate());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return Fail<FSOUND_SAMPLE*>(FMOD_ERR_MEMORY, nullptr);
  }

  auto sample = std::make_unique<FSOUND_SAMPLE>();
  sample->buffer = buffer;
  sample->length = static_cast<unsigned>(frames);
  sample->rate = decoder->Rate();
  sample->channels = channels;
  sample->peaksToEnd = plat::sound::detail::PeaksToEnd(pcm, channels);
  const unsigned format = FSOUND_16BITS | FSOUND_SIGNED | (channels == 1 ? FSOUND_MONO : 0u);
  const unsigned kept = mode & ~(FSOUND_LOOP_OFF | FSOUND_LOOP_NORMAL | FSOUND_NONBLOCKING);
  if (const auto loop = decoder->Loop()) {
    sample->loopStart = static_cast<int>(loop->start);
    sample->loopEnd = static_cast<int>(loop->end - 1);
    sample->mode = kept | format | FSOUND_LOOP_NORMAL;
    const ALint points[2] = {static_cast<ALint>(loop->start), static_cast<ALint>(loop->end)};
    alBufferiv(buffer, AL_LOOP_POINTS_SOFT, points);
    alGetError();
  } else {
    sample->loopStart = 0;
    sample->loopEnd = static_cast<int>(frames - 1);
    sample->mode = kept | format | LoopFlagOf(mode);
  }
  const auto loopFrom = static_cast<std::size_t>(sample->loopStart) * channels;
  const auto loopTo = (static_cast<std::size_t>(sample->loopEnd) + 1) * channels;
  sample->loopPeak = plat::sound::detail::PeakOf(
      std::span<const std::int16_t>(pcm).subspan(loopFrom, loopTo - loopFrom));
  S().samples.push_back(std::move(sample));
  return S().samples.back().get();
}

signed char FSOUND_Sample_SetMinMaxDistance(FSOUND_SAMPLE* sample, float min, float max) {
  FSOUND_SAMPLE* s = LiveSample(sample);
  if (!s || !std::isfinite(min) || !std::isfinite(max) || min <= 0 || max < min) {
    return Fail<signed char>(FMOD_ERR_INVALID_PARAM, FALSE);
  }
  s->minDistance = min;
  s->maxDistance = max;
  return TRUE;
}

signed char FSOUND_Sample_GetDefaults(FSOUND_SAMPLE* sample, int* freq, int* vol, int* pan,
                                      int* pri) {
  FSOUND_SAMPLE* s = LiveSample(sample);
  if (!s) return Fail<signed char>(FMOD_ERR_INVALID_PARAM, FALSE);
  if (freq) *freq = s->rate;
  if (vol) *vol = 255;
  if (pan) *pan = 128;
  if (pri) *pri = 255;
  return TRUE;
}

signed char FSOUND_Sample_GetLoopPoints(FSOUND_SAMPLE* sample, int* loopStart, int* loopEnd) {
  FSOUND_SAMPLE* s = LiveSample(sample);
  if (!s) return Fail<signed char>(FMOD_ERR_INVALID_PARAM, FALSE);
  if (loopStart) *loopStart = s->loopStart;
  if (loopEnd) *loopEnd = s->loopEnd;
  return TRUE;
}

unsigned int FSOUND_Sample_GetLength(FSOUND_SAMPLE* sample) {
  FSOUND_SAMPLE* s = LiveSample(sample);
  return s ? s->length : Fail<unsigned>(FMOD_ERR_INVALID_PARAM, 0u);
}

unsigned int FSOUND_Sample_GetMode(FSOUND_SAMPLE* sample) {
  FSOUND_SAMPLE* s = LiveSample(sample);
  return s ? s->mode : Fail<unsigned>(FMOD_ERR_INVALID_PARAM, 0u);
}
