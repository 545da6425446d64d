// The 3D lines queued for a scene's next pass. A battle queues tens of thousands a frame, most
// of them alike but for their ends: each keeps its ends and the number of its look (material,
// width, colour, transparency, fading), which it shares with the lines of the same look queued
// just before it. 28 bytes a line instead of a whole PassLine's 56.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/frame.h"

namespace plat::render {

class QueuedLines {
 public:
  void Add(const PassLine& line);
  // Appends the lines whole, in the order queued.
  void AppendTo(std::vector<PassLine>& out) const;
  // Empties the queue; it keeps its room for the next frame's lines.
  void Clear();

 private:
  struct Ends {
    Vector start, extent;
    std::uint32_t look;
  };
  // The looks of the lines queued (their ends unused), each once among the last kRecentLooks.
  static constexpr std::size_t kRecentLooks = 8;
  std::vector<PassLine> looks_;
  std::vector<Ends> ends_;
};

}  // namespace plat::render
