#include "platform/win/process_memory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <new>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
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

#if defined(__linux__)
std::size_t WholeHugePages(std::size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

class HugePageResource : public std::pmr::memory_resource {
 protected:
  void* do_allocate(std::size_t bytes, std::size_t alignment) override {
    if (alignment > kHugePage) throw std::bad_alloc();
    // Mapped one huge page longer, then trimmed to start on a huge-page boundary.
    const std::size_t size = WholeHugePages(bytes);
    void* mapped =
        mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto at = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = (at + kHugePage - 1) & ~(kHugePage - 1);
    if (start > at) munmap(mapped, start - at);
    const std::uintptr_t tail = at + size + kHugePage - (start + size);
    if (tail > 0) munmap(reinterpret_cast<void*>(start + size), tail);
    madvise(reinterpret_cast<void*>(start), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(start);
  }
  void do_deallocate(void* block, std::size_t bytes, std::size_t) override {
    munmap(block, WholeHugePages(bytes));
  }
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }
};
#endif

}  // namespace

std::pmr::memory_resource* HugePageMemory() {
#if defined(__linux__)
  // Never destroyed: blocks may be freed while the process ends.
  static auto* memory = new HugePageResource();
  return memory;
#else
  return std::pmr::new_delete_resource();
#endif
}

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
