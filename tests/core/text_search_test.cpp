#include "core/text_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/kept_arena.h"

namespace {

// Every position ByteHits gives, asked from each hit on (as a splitter asks), against find.
std::vector<std::size_t> AllHits(std::string_view text, std::string_view what) {
  std::vector<std::size_t> hits;
  ByteHits scan(text, what);
  for (std::size_t at = scan.Next(0); at != ByteHits::npos; at = scan.Next(at + 1)) {
    hits.push_back(at);
  }
  return hits;
}

std::vector<std::size_t> FoundHits(std::string_view text, std::string_view what) {
  std::vector<std::size_t> hits;
  for (std::size_t at = text.find(what); at != std::string_view::npos;
       at = text.find(what, at + 1)) {
    hits.push_back(at);
  }
  return hits;
}

// Texts around the 64-byte windows: hits at their edges, a pair split by a window's end, a
// text that ends in the middle of a pair, texts shorter than a window.
TEST(ByteHitsTest, FindsWhatFindFindsAtEveryLengthAndOffset) {
  for (const std::string_view what : {std::string_view("\r\n"), std::string_view("=")}) {
    for (std::size_t length = 0; length <= 200; ++length) {
      for (std::size_t step : {1u, 5u, 31u, 63u, 64u, 65u}) {
        std::string text(length, 'a');
        for (std::size_t at = step - 1; at < length; at += step) {
          text[at] = '\r';
          if (at + 1 < length) text[at + 1] = at % 3 ? '\n' : '=';
          if (at % 7 == 0) text[at] = '=';
        }
        EXPECT_EQ(AllHits(text, what), FoundHits(text, what))
            << "length " << length << ", step " << step << ", what " << what.size();
      }
    }
  }
}

TEST(ByteHitsTest, AsksFromAnyPositionAndPastTheEnd) {
  const std::string text = std::string(70, 'x') + "\r\n" + std::string(100, 'y') + "\r\n";
  ByteHits scan(text, "\r\n");
  EXPECT_EQ(scan.Next(171), 172u);  // a later window first
  EXPECT_EQ(scan.Next(0), 70u);     // then back to an earlier one
  EXPECT_EQ(scan.Next(71), 172u);
  EXPECT_EQ(scan.Next(173), ByteHits::npos);
  EXPECT_EQ(scan.Next(text.size() + 10), ByteHits::npos);
}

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
