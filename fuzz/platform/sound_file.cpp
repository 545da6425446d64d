// Sound files: the bytes opened by the sound layer's decoder (WAV, OGG, FLAC and what else the
// installed libsndfile reads) in both layouts, read, rewound and read again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/support/fuzz_files.h"
#include "platform/sound/decoder.h"

using plat::sound::detail::Decoder;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::GameFolder();
  fuzz::WriteGameFile("sound/fuzz.wav", data, size);
  for (Decoder::Layout layout : {Decoder::Layout::Keep, Decoder::Layout::Mono}) {
    plat::sound::detail::OpenStatus status{};
    auto decoder = Decoder::Open("sound\\fuzz.wav", layout, &status);
    if (!decoder) continue;
    decoder->Loop();
    std::vector<std::int16_t> block(4096 * 2);
    // At most about 4 s of sound: a tiny compressed file may stand for hours.
    for (int i = 0; i < 64 && decoder->Read(block.data(), 4096) > 0; ++i) {
    }
    decoder->Seek(decoder->Frames() / 2);
    decoder->Read(block.data(), 4096);
  }
  return 0;
}
