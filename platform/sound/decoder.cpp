#include "platform/sound/decoder.h"

#include <sndfile.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/fs/fs.h"

namespace plat::sound::detail {
namespace {

SNDFILE* File(void* file) { return static_cast<SNDFILE*>(file); }

std::optional<LoopRegion> SmplLoop(SNDFILE* file, sf_count_t frames) {
  SF_INSTRUMENT instrument{};
  if (sf_command(file, SFC_GET_INSTRUMENT, &instrument, sizeof(instrument)) != SF_TRUE) {
    return std::nullopt;
  }
  if (instrument.loop_count < 1 || instrument.loops[0].mode == SF_LOOP_NONE) return std::nullopt;
  const LoopRegion loop{instrument.loops[0].start, instrument.loops[0].end};
  // A loop outside the sound or of no length is bad data: the sound then has no loop.
  if (loop.start < 0 || loop.end <= loop.start || loop.end > frames) return std::nullopt;
  return loop;
}

// Bytes of one sample of the uncompressed encodings; 0 for compressed ones.
int BytesPerSample(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
      return 1;
    case SF_FORMAT_PCM_16:
      return 2;
    case SF_FORMAT_PCM_24:
      return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
      return 4;
    case SF_FORMAT_DOUBLE:
      return 8;
    default:
      return 0;
  }
}

// Samples one byte of a compressed file may stand for (a FLAC block of one constant value).
constexpr sf_count_t kMaxSamplesPerByte = 4096;

// Why a header's numbers cannot be those of a real sound, or null. Nothing is sized from a
// header before it passed: a crafted header can claim gigabytes per second.
const char* HeaderFault(const SF_INFO& info, sf_count_t fileBytes) {
  if (info.channels < kMinChannels || info.channels > kMaxChannels) {
    return "channel count out of range (1 to 8)";
  }
  if (info.samplerate < kMinRate || info.samplerate > kMaxRate) {
    return "sample rate out of range (8 to 192 kHz)";
  }
  if (info.frames < 0) return "negative length";
  const int bytes = BytesPerSample(info.format);
  const sf_count_t samplesHeld = bytes > 0 ? fileBytes / bytes : fileBytes * kMaxSamplesPerByte;
  if (info.frames > samplesHeld / info.channels) return "more frames than the file holds";
  return nullptr;
}

}  // namespace

std::unique_ptr<Decoder> Decoder::Open(const std::string& path, Layout layout, OpenStatus* status) {
  const std::optional<std::string> real = plat::fs::ResolveFile(path);
  if (!real) {
    *status = OpenStatus::NotFound;
    return nullptr;
  }
  SF_INFO info{};
  SNDFILE* file = sf_open(real->c_str(), SFM_READ, &info);
  std::error_code ec;
  const auto fileBytes = static_cast<sf_count_t>(std::filesystem::file_size(*real, ec));
  const char* fault = !file ? sf_strerror(nullptr) : HeaderFault(info, ec ? 0 : fileBytes);
  if (fault) {
    std::fprintf(stderr, "sound: %s: not a readable sound file (%s)\n", path.c_str(), fault);
    if (file) sf_close(file);
    *status = OpenStatus::BadFormat;
    return nullptr;
  }
  const int out = layout == Layout::Mono || info.channels == 1 ? 1 : 2;
  std::unique_ptr<Decoder> decoder(
      new Decoder(file, info.channels, out, info.samplerate, info.frames));
  decoder->loop_ = SmplLoop(file, info.frames);
  *status = OpenStatus::Ok;
  return decoder;
}

Decoder::Decoder(void* file, int fileChannels, int outChannels, int rate, std::int64_t frames)
    : file_(file),
      fileChannels_(fileChannels),
      outChannels_(outChannels),
      rate_(rate),
      frames_(frames) {}

Decoder::~Decoder() { sf_close(File(file_)); }

std::int64_t Decoder::Read(std::int16_t* out, std::int64_t frames) {
  if (frames <= 0) return 0;
  if (fileChannels_ == outChannels_) return sf_readf_short(File(file_), out, frames);
  scratch_.resize(static_cast<std::size_t>(frames) * fileChannels_);
  const sf_count_t got = sf_readf_short(File(file_), scratch_.data(), frames);
  for (sf_count_t f = 0; f < got; ++f) {
    const std::int16_t* in = &scratch_[static_cast<std::size_t>(f) * fileChannels_];
    if (outChannels_ == 1) {
      long sum = 0;
      for (int c = 0; c < fileChannels_; ++c) sum += in[c];
      out[f] = static_cast<std::int16_t>(sum / fileChannels_);
    } else {
      out[2 * f] = in[0];
      out[2 * f + 1] = in[1];
    }
  }
  return got;
}

bool Decoder::Seek(std::int64_t frame) {
  return sf_seek(File(file_), frame < 0 ? 0 : frame, SEEK_SET) >= 0;
}

std::vector<std::int16_t> Decoder::ReadAll() {
  constexpr std::int64_t kBlock = 16384;
  std::vector<std::int16_t> pcm;
  for (;;) {
    const std::size_t at = pcm.size();
    pcm.resize(at + static_cast<std::size_t>(kBlock) * outChannels_);
    const std::int64_t got = Read(pcm.data() + at, kBlock);
    pcm.resize(at + static_cast<std::size_t>(got) * outChannels_);
    if (got < kBlock) return pcm;
  }
}

}  // namespace plat::sound::detail
