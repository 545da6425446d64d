// Escaped values of saved object state: every typed decoder and the packed list, on raw bytes
// (escaped as the encoders do) and on plain text.
#include <cstddef>
#include <cstdint>

#include "core/escaped_value.h"
#include "core/named_list.h"
#include "core/string.h"

namespace {

void DecodeAll(const String& s) {
  DecodeVector(s);
  DecodeRotation(s);
  DecodePosition(s);
  DecodeDouble(s);
  DecodeLongint(s);
  if (auto list = DecodeNamedList(s)) {
    // What was decoded encodes again.
    String again;
    EncodeNamedList(list.get(), again);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 1 << 20) return 0;
  String escaped;
  escaped.EncodeBinary(data, static_cast<std::int32_t>(size));
  DecodeAll(escaped);
  DecodeAll(
      String::FromBytes(reinterpret_cast<const char*>(data), static_cast<std::int32_t>(size)));
  return 0;
}
