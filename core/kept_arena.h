// Storage for many small pieces that live as long as their owner: they are cut one after another
// from a few large blocks, so that they cost one allocation and one free between them instead of
// one each. Pieces are never moved nor freed one by one; the blocks go with the arena (the largest
// of them is kept for the thread's next arena).
#pragma once

#include <cstddef>
#include <cstdint>

class KeptArena {
 public:
  KeptArena() = default;
  KeptArena(const KeptArena&) = delete;
  KeptArena& operator=(const KeptArena&) = delete;
  ~KeptArena();

  // Room for bytes bytes at a multiple of align (a power of two, at most
  // alignof(std::max_align_t)).
  void* Allocate(std::size_t bytes, std::size_t align) {
    const std::uintptr_t at = (reinterpret_cast<std::uintptr_t>(at_) + align - 1) & ~(align - 1);
    if (!at_ || at + bytes > reinterpret_cast<std::uintptr_t>(end_))
      return AllocateInNewBlock(bytes);
    at_ = reinterpret_cast<char*>(at + bytes);
    return reinterpret_cast<void*>(at);
  }
  // Makes the next pieces of up to bytes bytes in all (with their alignment) come from one
  // block.
  void Reserve(std::size_t bytes);

 private:
  struct Block {
    Block* next;
    std::size_t bytes;  // after the header
  };
  // A block's header is followed by its bytes, at the largest alignment.
  static constexpr std::size_t kHeader =
      (sizeof(Block) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
  static constexpr std::size_t kFirstBlockBytes = 1024;

  void* AllocateInNewBlock(std::size_t bytes);
  void AddBlock(std::size_t bytes);

  Block* blocks_ = nullptr;  // the newest first
  char* at_ = nullptr;       // the free bytes of the newest block
  char* end_ = nullptr;
  std::size_t lastBlockBytes_ = 0;
};
