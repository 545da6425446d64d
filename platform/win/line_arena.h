// The memory of the records a world's frame walks by the thousand: world objects (rocks, crafts
// and their devices, turrets and mounted crafts, weapons, lights, shots) in one set of stretches,
// the models that draw objects (the object's model, the renderer's model and its meshes) in
// another: the passes that update objects and those that draw them each read along their own.
// From the shared heap they lie scattered among the strings and blocks that made them, and after
// other objects came and went, wherever freed memory was. Here they lie in stretches of their
// own, in 2 MB pages, in the order they were made: a craft's devices and turrets beside it, an
// object's models beside each other, the next ones after them; a freed record's block serves the
// next record of its size and set. A frame reads along a few stretches instead of all over the
// heap, and its records take a few entries of the processor's page tables instead of one per
// 4 KB; and each record starts a line, so that the lines its frame reads are the same whatever
// came before it.
#pragma once

#include <cstddef>

namespace plat::line_arena {

enum class Stretches { Objects, Models };

// A block for a record of that many bytes, starting on a cache line, in the stretches of that
// kind; a freed block of the size is used again. Records larger than the arena's blocks come from
// the heap.
void* Allocate(std::size_t bytes, Stretches kind = Stretches::Objects);
// Gives back a block that Allocate gave for that many bytes and that kind.
void Free(void* block, std::size_t bytes, Stretches kind = Stretches::Objects) noexcept;

// A class deriving from this has its objects (and those of its own derived classes) made in the
// stretches of that kind.
template <Stretches kind>
struct PlacedIn {
  static void* operator new(std::size_t bytes) { return Allocate(bytes, kind); }
  static void operator delete(void* object, std::size_t bytes) { Free(object, bytes, kind); }
};
using Placed = PlacedIn<Stretches::Objects>;
using PlacedModel = PlacedIn<Stretches::Models>;

}  // namespace plat::line_arena
