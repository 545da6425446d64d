#include "platform/win/line_arena.h"

#include <array>
#include <cstdint>
#include <new>
#include <vector>

#include "platform/win/process_memory.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OV_ARENA_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define OV_ARENA_SANITIZED 1
#endif
#if defined(OV_ARENA_SANITIZED)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace plat::line_arena {

namespace {

// Blocks are whole cache lines and start on one: an object's fields share as few lines as they
// can. Each size has blocks of exactly its lines (not the next power of two): objects of one
// size then spread over all the sets of the caches instead of a few.
constexpr std::size_t kLine = 64;
// Objects up to this size come from the arena (a craft is under 2 KB).
constexpr std::size_t kLargestBlock = 4096;
constexpr std::size_t kStretchBytes = 2u * 1024 * 1024;

// A stretch starts on a 2 MB boundary, and the last-level cache has ways of 2 MB (32 MB in 16
// ways): stretches filled from their starts would put the objects made in the same order in each
// (a fleet's crafts, each with its devices) on the same sets, from dozens of stretches on 16
// ways, while other sets stay unused. Each stretch's blocks start instead at a line of its own
// among its first 1,024 (64 KB, spread by the golden ratio).
constexpr int kFirstLineBits = 10;
std::size_t FirstLineOf(std::uint64_t stretch) {
  return static_cast<std::size_t>((stretch * 0x9E3779B97F4A7C15u) >> (64 - kFirstLineBits));
}

struct Arena {
  // The unused rest of the newest stretch.
  char* next = nullptr;
  char* end = nullptr;
  // The freed blocks of each size in lines, the last freed first used again.
  std::array<std::vector<void*>, kLargestBlock / kLine + 1> freed;
};

struct Arenas {
  std::array<Arena, 2> of;      // by Stretches
  std::uint64_t stretches = 0;  // made so far, of both
};

Arenas& TheArenas() {
  // Never destroyed: records may be deleted while the process ends. The stretches are never
  // given back; their freed blocks serve the next records of their size.
  static auto* arenas = new Arenas();
  return *arenas;
}

std::size_t Lines(std::size_t bytes) { return (bytes + kLine - 1) / kLine; }

}  // namespace

void* Allocate(std::size_t bytes, Stretches kind) {
  if (bytes > kLargestBlock) return ::operator new(bytes);
  Arenas& arenas = TheArenas();
  Arena& arena = arenas.of[static_cast<std::size_t>(kind)];
  const std::size_t lines = Lines(bytes);
  std::vector<void*>& freed = arena.freed[lines];
  void* block = nullptr;
  if (!freed.empty()) {
    block = freed.back();
    freed.pop_back();
    // The block the next record of this size gets is asked for now: records are made in runs
    // (a fleet's crafts, each with its parts), and a freed block's lines have often left the
    // caches since, so each record's lines would otherwise come from memory one after another
    // as its constructor writes them.
    if (!freed.empty()) {
      const char* next = static_cast<const char*>(freed.back());
      for (std::size_t at = 0; at < lines * kLine; at += kLine) __builtin_prefetch(next + at, 1);
    }
  } else {
    const std::size_t size = lines * kLine;
    if (static_cast<std::size_t>(arena.end - arena.next) < size) {
      char* stretch = static_cast<char*>(HugePageMemory()->allocate(kStretchBytes, kLine));
      arena.next = stretch + FirstLineOf(arenas.stretches++) * kLine;
      arena.end = stretch + kStretchBytes;
#if defined(OV_ARENA_SANITIZED)
      // The leak checker reads the objects for the blocks they own (it reads only the heap and
      // the regions named to it); what no object holds yet stays unreadable.
      __lsan_register_root_region(stretch, kStretchBytes);
      ASAN_POISON_MEMORY_REGION(stretch, kStretchBytes);
#endif
    }
    block = arena.next;
    arena.next += size;
  }
#if defined(OV_ARENA_SANITIZED)
  ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#endif
  return block;
}

void Free(void* block, std::size_t bytes, Stretches kind) noexcept {
  if (!block) return;
  if (bytes > kLargestBlock) {
    ::operator delete(block);
    return;
  }
  TheArenas().of[static_cast<std::size_t>(kind)].freed[Lines(bytes)].push_back(block);
  // A freed object stays unreadable to the address sanitizer until its block is used again.
#if defined(OV_ARENA_SANITIZED)
  ASAN_POISON_MEMORY_REGION(block, bytes);
#endif
}

}  // namespace plat::line_arena
