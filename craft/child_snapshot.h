// The children of an object as they stand when a walk over them starts, for walks that call out
// to handlers which may add or remove children meanwhile: the walk sees the list it started with.
// A short list is copied into the snapshot itself (a craft fires its guns every frame, and a heap
// copy each time would cost an allocation per craft and frame); a long one goes to the heap.
#pragma once

#include <array>
#include <cstddef>
#include <memory_resource>
#include <vector>

class zObject;

class ChildSnapshot {
 public:
  explicit ChildSnapshot(const std::vector<zObject*>& children)
      : memory_(inPlace_.data(), inPlace_.size()),
        copy_(children.begin(), children.end(), &memory_) {}
  ChildSnapshot(const ChildSnapshot&) = delete;
  ChildSnapshot& operator=(const ChildSnapshot&) = delete;

  auto begin() const { return copy_.begin(); }
  auto end() const { return copy_.end(); }

 private:
  // Room for this many children without the heap.
  static constexpr std::size_t kInPlace = 16;
  alignas(zObject*) std::array<std::byte, kInPlace * sizeof(zObject*)> inPlace_;
  std::pmr::monotonic_buffer_resource memory_;
  std::pmr::vector<zObject*> copy_;
};
