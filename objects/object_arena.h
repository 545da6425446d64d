// The memory of crafts and their devices (shield generators, targeting computers, engines and
// the other components, turrets and mounted crafts) and of shots. A world's frame walks through
// thousands of them (a battle's shots three times a frame, by the ten thousand); from the shared
// heap they lie scattered among the strings and blocks that made them, and after other objects came
// and went, wherever freed memory was. Here they lie in stretches of their own, in 2 MB pages, in
// the order they were made: a craft's devices and turrets beside it, the next craft after it; a
// freed object's block serves the next object of its size. A frame reads along a few stretches
// instead of all over the heap. (Plain objects such as rocks gained nothing from it: they stay on
// the heap beside the models and records made with them.)
#pragma once

#include <cstddef>

namespace object_arena {

// A block for an object of that many bytes, starting on a cache line; a freed block of the size
// is used again. Objects larger than the arena's blocks come from the heap.
void* Allocate(std::size_t bytes);
// Gives back a block that Allocate gave for that many bytes.
void Free(void* block, std::size_t bytes) noexcept;

// A class deriving from this has its objects (and those of its own derived classes) made here.
struct Placed {
  static void* operator new(std::size_t bytes) { return Allocate(bytes); }
  static void operator delete(void* object, std::size_t bytes) { Free(object, bytes); }
};

}  // namespace object_arena
