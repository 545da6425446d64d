#include "platform/render/queued_lines.h"

#include <algorithm>
#include <bit>

namespace plat::render {

namespace {

// The same look bit for bit (0 and -0, or two NaNs, are not taken for each other).
bool SameLook(const PassLine& a, const PassLine& b) {
  const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  return a.material == b.material && bits(a.width) == bits(b.width) &&
         bits(a.color.r) == bits(b.color.r) && bits(a.color.g) == bits(b.color.g) &&
         bits(a.color.b) == bits(b.color.b) && bits(a.transparency) == bits(b.transparency) &&
         a.fadeStart == b.fadeStart && a.fadeBoth == b.fadeBoth;
}

}  // namespace

void QueuedLines::Add(const PassLine& line) {
  const std::size_t recent = std::min(looks_.size(), kRecentLooks);
  std::size_t look = looks_.size();
  for (std::size_t k = 1; k <= recent; ++k) {
    if (SameLook(looks_[looks_.size() - k], line)) {
      look = looks_.size() - k;
      break;
    }
  }
  if (look == looks_.size()) looks_.push_back(line);
  ends_.push_back(Ends{line.start, line.extent, static_cast<std::uint32_t>(look)});
}

void QueuedLines::AppendTo(std::vector<PassLine>& out) const {
  out.reserve(out.size() + ends_.size());
  for (const Ends& ends : ends_) {
    PassLine line = looks_[ends.look];
    line.start = ends.start;
    line.extent = ends.extent;
    out.push_back(line);
  }
}

void QueuedLines::Clear() {
  looks_.clear();
  ends_.clear();
}

}  // namespace plat::render
