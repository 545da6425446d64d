#include "core/kept_arena.h"

#include <algorithm>
#include <new>

namespace {

// The largest block an arena freed last on this thread (up to kMaxSpareBytes), kept for the next
// arena: lists made and dropped one after another, as the blocks of a file are parsed, then
// allocate nothing.
constexpr std::size_t kMaxSpareBytes = 64 * 1024;

// Trivially destroyed, so that an arena that goes after the thread's objects (a static list) can
// still look at it.
struct SpareBlock {
  void* memory;
  std::size_t bytes;
  bool released;  // the thread is ending: no block is kept any more
};
thread_local SpareBlock spareBlock{};

// Frees the kept block when the thread ends; made on the thread's first keeping.
struct SpareBlockRelease {
  SpareBlockRelease() = default;
  SpareBlockRelease(const SpareBlockRelease&) = delete;
  SpareBlockRelease& operator=(const SpareBlockRelease&) = delete;
  ~SpareBlockRelease() {
    ::operator delete(spareBlock.memory);
    spareBlock = {nullptr, 0, true};
  }
};
thread_local SpareBlockRelease spareBlockRelease;

// Keeps the block as the spare when it is the largest freed so far; else frees it.
void KeepOrFree(void* block, std::size_t bytes) {
  if (spareBlock.released || bytes > kMaxSpareBytes || bytes < spareBlock.bytes) {
    ::operator delete(block);
    return;
  }
  static_cast<void>(&spareBlockRelease);  // registers the release at the thread's end
  if (spareBlock.memory) ::operator delete(spareBlock.memory);
  spareBlock.memory = block;
  spareBlock.bytes = bytes;
}

}  // namespace

KeptArena::~KeptArena() {
  while (blocks_) {
    Block* next = blocks_->next;
    KeepOrFree(blocks_, blocks_->bytes);
    blocks_ = next;
  }
}

void KeptArena::Reserve(std::size_t bytes) {
  // The pieces' alignment may take a few bytes beyond their sizes.
  const std::size_t needed = bytes + alignof(std::max_align_t);
  if (at_ && static_cast<std::size_t>(end_ - at_) >= needed) return;
  AddBlock(needed);
}

void* KeptArena::AllocateInNewBlock(std::size_t bytes) {
  // Each new block is at least twice the last, so a list that grows piece by piece makes few.
  AddBlock(std::max({bytes + alignof(std::max_align_t), 2 * lastBlockBytes_, kFirstBlockBytes}));
  void* piece = at_;
  at_ += bytes;
  return piece;
}

void KeptArena::AddBlock(std::size_t bytes) {
  Block* block;
  if (spareBlock.memory && spareBlock.bytes >= bytes) {
    block = static_cast<Block*>(spareBlock.memory);
    bytes = spareBlock.bytes;
    spareBlock.memory = nullptr;
    spareBlock.bytes = 0;
  } else {
    block = static_cast<Block*>(::operator new(kHeader + bytes));
  }
  block->next = blocks_;
  block->bytes = bytes;
  blocks_ = block;
  at_ = reinterpret_cast<char*>(block) + kHeader;
  end_ = at_ + bytes;
  lastBlockBytes_ = bytes;
}
