#include "core/kept_arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(KeptArenaTest, PiecesAreAlignedApartAndSurviveGrowth) {
  KeptArena arena;
  std::vector<char*> pieces;
  for (int n = 0; n < 300; ++n) {
    const std::size_t size = static_cast<std::size_t>(n % 37) + 1;
    auto* piece = static_cast<char*>(arena.Allocate(size, n % 2 ? 8 : 1));
    if (n % 2) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(piece) % 8, 0u);
    }
    std::fill(piece, piece + size, static_cast<char>(n));
    pieces.push_back(piece);
  }
  arena.Reserve(5000);
  auto* big = static_cast<char*>(arena.Allocate(4000, 8));
  std::fill(big, big + 4000, 'z');
  for (int n = 0; n < 300; ++n) {
    const std::size_t size = static_cast<std::size_t>(n % 37) + 1;
    EXPECT_EQ(std::string(pieces[n], size), std::string(size, static_cast<char>(n))) << n;
  }
}

// A thread that ends frees the block it kept for its next arena (the leak check of the
// sanitizer build sees it otherwise); arenas on other threads keep their own.
TEST(KeptArenaTest, AThreadFreesItsKeptBlockWhenItEnds) {
  std::thread worker([] {
    for (int n = 0; n < 3; ++n) {
      KeptArena arena;
      arena.Reserve(2000 + 100 * static_cast<std::size_t>(n));
      std::fill_n(static_cast<char*>(arena.Allocate(2000, 1)), 2000, 'x');
    }
  });
  worker.join();
  KeptArena here;
  EXPECT_NE(here.Allocate(10, 8), nullptr);
}

}  // namespace
