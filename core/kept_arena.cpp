#include "core/kept_arena.h"

#include <algorithm>
#include <new>

namespace {

// The largest block an arena freed last on this thread (up to kMaxSpareBytes), kept for the next
// arena: lists made and dropped one after another, as the blocks of a file are parsed, then
// allocate nothing.
constexpr std::size_t kMaxSpareBytes = 64 * 1024;

struct SpareBlock {
  void* memory = nullptr;
  std::size_t bytes = 0;
  SpareBlock() = default;
  SpareBlock(const SpareBlock&) = delete;
  SpareBlock& operator=(const SpareBlock&) = delete;
  ~SpareBlock() { ::operator delete(memory); }
};

thread_local SpareBlock spareBlock;

}  // namespace

KeptArena::~KeptArena() {
  while (blocks_) {
    Block* next = blocks_->next;
    if (blocks_->bytes <= kMaxSpareBytes && blocks_->bytes >= spareBlock.bytes) {
      ::operator delete(spareBlock.memory);
      spareBlock.memory = blocks_;
      spareBlock.bytes = blocks_->bytes;
    } else {
      ::operator delete(blocks_);
    }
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
