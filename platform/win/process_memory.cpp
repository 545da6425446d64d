#include "platform/win/process_memory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace plat {

namespace {

// Blocks up to this size come from the heap, where a freed block is used again; the allocator
// allows at most 32 MB (a 1024 x 1024 face of a sky is 4 MB).
constexpr int kHeapBlocksUpTo = 32 * 1024 * 1024;
// Free memory at the top of the heap goes back to the system only above this.
constexpr int kKeepFreeUpTo = 256 * 1024 * 1024;
// The heap's first stretch, asked for 2 MB pages: blocks below kHeapBlocksUpTo, so that they come
// from the heap; about what the start-up and a star system load use.
constexpr std::size_t kHugeStretchBlock = 30u * 1024 * 1024;
constexpr int kHugeStretchBlocks = 4;
constexpr std::uintptr_t kHugePage = 2u * 1024 * 1024;

}  // namespace

void KeepFreedMemory() {
#if defined(__GLIBC__)
  static bool done = false;
  if (done) return;
  done = true;
  mallopt(M_MMAP_THRESHOLD, kHeapBlocksUpTo);
  mallopt(M_TRIM_THRESHOLD, kKeepFreeUpTo);
  // The blocks are marked and given back at once: the heap keeps them (under kKeepFreeUpTo), and
  // its later blocks are carved from them. Only the allocator's headers are written: next to
  // nothing is resident yet.
  void* blocks[kHugeStretchBlocks] = {};
  for (void*& block : blocks) {
    block = std::malloc(kHugeStretchBlock);
    if (!block) continue;
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t from = (at + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t to = (at + kHugeStretchBlock) & ~(kHugePage - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  }
  for (void* block : blocks) std::free(block);
#endif
}

}  // namespace plat
