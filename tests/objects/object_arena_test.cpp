// The objects' own memory: blocks that never overlap and keep what is written in them while
// others come and go, freed blocks used again, objects of one size made one after another lying
// one after another, each on its own cache lines, objects larger than its blocks taken from the
// heap, and the huge-page stretches under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "objects/object_arena.h"
#include "platform/win/process_memory.h"

namespace {

struct ArenaBlock {
  unsigned char* at;
  std::size_t bytes;
  unsigned char mark;
};

bool Intact(const ArenaBlock& block) {
  return std::all_of(block.at, block.at + block.bytes,
                     [&](unsigned char c) { return c == block.mark; });
}

ArenaBlock Make(std::size_t bytes, unsigned char mark) {
  auto* at = static_cast<unsigned char*>(object_arena::Allocate(bytes));
  std::memset(at, mark, bytes);
  return {at, bytes, mark};
}

TEST(ObjectArenaTest, BlocksKeepTheirContentsWhileOthersComeAndGo) {
  std::mt19937 random(9);
  // Sizes of world objects and of crafts, one past the arena's blocks.
  const std::size_t sizes[] = {832, 872, 896, 920, 1656, 24, 4096, 4097, 9000};
  std::vector<ArenaBlock> live;
  unsigned char mark = 1;
  for (int round = 0; round < 6; ++round) {
    for (int i = 0; i < 300; ++i) live.push_back(Make(sizes[random() % std::size(sizes)], mark++));
    std::shuffle(live.begin(), live.end(), random);
    for (std::size_t i = 0; i < live.size() / 2; ++i) {
      ASSERT_TRUE(Intact(live.back()));
      object_arena::Free(live.back().at, live.back().bytes);
      live.pop_back();
    }
  }
  for (const ArenaBlock& block : live) {
    ASSERT_TRUE(Intact(block));
    if (block.bytes <= 4096) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.at) % 64, 0u);
    }
    object_arena::Free(block.at, block.bytes);
  }
  object_arena::Free(nullptr, 832);
}

TEST(ObjectArenaTest, AFreedBlockServesTheNextObjectOfItsSize) {
  void* first = object_arena::Allocate(1656);
  object_arena::Free(first, 1656);
  void* second = object_arena::Allocate(1656);
  EXPECT_EQ(second, first);
  object_arena::Free(second, 1656);
}

TEST(ObjectArenaTest, ObjectsMadeOneAfterAnotherLieOneAfterAnother) {
  // A size no other test here uses: the blocks come fresh from the stretches.
  constexpr std::size_t kBytes = 2500;
  std::vector<std::uintptr_t> at;
  for (int i = 0; i < 200; ++i) {
    at.push_back(reinterpret_cast<std::uintptr_t>(object_arena::Allocate(kBytes)));
  }
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
  // A block's lines apart, but where a new stretch begins.
  const auto adjacent = std::count_if(
      at.begin() + 1, at.end(), [&](const std::uintptr_t& a) { return a - (&a)[-1] == 40 * 64; });
  EXPECT_GE(adjacent, 190);
  for (std::uintptr_t a : at) object_arena::Free(reinterpret_cast<void*>(a), kBytes);
}

TEST(ObjectArenaTest, ModelsLieInStretchesOfTheirOwnAndObjectsStayTogether) {
  // Objects and models made in turn (a craft's devices and the models of each): each kind's
  // blocks follow one another, and a freed block serves only its own kind. Sizes no other test
  // here uses: the blocks come fresh.
  using plat::line_arena::Stretches;
  constexpr std::size_t kObject = 1100, kModel = 1150;
  std::vector<std::uintptr_t> objects, models;
  for (int i = 0; i < 100; ++i) {
    objects.push_back(reinterpret_cast<std::uintptr_t>(object_arena::Allocate(kObject)));
    models.push_back(
        reinterpret_cast<std::uintptr_t>(object_arena::Allocate(kModel, Stretches::Models)));
  }
  const auto follow = [](const std::vector<std::uintptr_t>& at) {
    return std::count_if(at.begin() + 1, at.end(),
                         [&](const std::uintptr_t& a) { return a - (&a)[-1] == 18 * 64; });
  };
  EXPECT_GE(follow(objects), 95);
  EXPECT_GE(follow(models), 95);
  object_arena::Free(reinterpret_cast<void*>(models.back()), kModel, Stretches::Models);
  const auto object = reinterpret_cast<std::uintptr_t>(object_arena::Allocate(kModel));
  EXPECT_NE(object, models.back());
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(object_arena::Allocate(kModel, Stretches::Models)),
            models.back());
  object_arena::Free(reinterpret_cast<void*>(object), kModel);
  for (std::uintptr_t a : objects) object_arena::Free(reinterpret_cast<void*>(a), kObject);
  for (std::uintptr_t a : models)
    object_arena::Free(reinterpret_cast<void*>(a), kModel, Stretches::Models);
}

TEST(ObjectArenaTest, StretchesPlaceTheirFirstBlocksOnDifferentLinesOfTheirPages) {
  // Objects made in the same order in each stretch would otherwise share the cache sets of the
  // page offsets they lie at. A size no other test here uses: the blocks come fresh.
  constexpr std::size_t kBytes = 3000;
  constexpr std::uintptr_t kPage = 2u << 20;
  std::vector<std::uintptr_t> at;
  std::vector<std::uintptr_t> firstOffsets;
  // Enough blocks for several stretches.
  for (int i = 0; i < 4000; ++i) {
    at.push_back(reinterpret_cast<std::uintptr_t>(object_arena::Allocate(kBytes)));
    if (i > 0 && at[at.size() - 1] - at[at.size() - 2] != 47 * 64) {
      firstOffsets.push_back(at.back() % kPage);
    }
  }
  ASSERT_GE(firstOffsets.size(), 4u);
  std::sort(firstOffsets.begin(), firstOffsets.end());
  EXPECT_EQ(std::unique(firstOffsets.begin(), firstOffsets.end()), firstOffsets.end());
  // Each starts within the first 64 KB of its page: little of a stretch is left unused.
  for (std::uintptr_t offset : firstOffsets) EXPECT_LT(offset, 64u * 1024);
  for (std::uintptr_t a : at) object_arena::Free(reinterpret_cast<void*>(a), kBytes);
}

TEST(ObjectArenaTest, HugePageStretchesStartOnAHugePageAndGoBack) {
  std::pmr::memory_resource* memory = plat::HugePageMemory();
  for (std::size_t bytes : {std::size_t{1}, std::size_t{2u << 20}, std::size_t{(5u << 20) + 3}}) {
    void* block = memory->allocate(bytes, 64);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % (2u << 20), 0u);
    std::memset(block, 7, bytes);
    memory->deallocate(block, bytes, 64);
  }
  EXPECT_TRUE(memory->is_equal(*plat::HugePageMemory()));
}

}  // namespace
