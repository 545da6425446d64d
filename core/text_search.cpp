#include "core/text_search.h"

namespace text_search_detail {

std::size_t FindLongText(std::string_view text, std::string_view what, std::size_t from) {
  const std::size_t anchor = what.find_first_not_of("\r\n");
  if (anchor == std::string_view::npos) {
    const void* hit = memmem(text.data() + from, text.size() - from, what.data(), what.size());
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data())
               : std::string_view::npos;
  }
  for (std::size_t at = from; at + what.size() <= text.size(); ++at) {
    const void* hit =
        std::memchr(text.data() + at + anchor, what[anchor], text.size() - what.size() - at + 1);
    if (!hit) break;
    at = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) - anchor;
    if (text.compare(at, what.size(), what) == 0) return at;
  }
  return std::string_view::npos;
}

}  // namespace text_search_detail
