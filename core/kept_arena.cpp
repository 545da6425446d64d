#include "core/kept_arena.h"

#include <algorithm>
#include <new>

KeptArena::~KeptArena() {
  while (blocks_) {
    Block* next = blocks_->next;
    ::operator delete(blocks_);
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
  auto* block = static_cast<Block*>(::operator new(kHeader + bytes));
  block->next = blocks_;
  blocks_ = block;
  at_ = reinterpret_cast<char*>(block) + kHeader;
  end_ = at_ + bytes;
  lastBlockBytes_ = bytes;
}
