#include "platform/random/random.h"

#include <cstdint>

namespace plat {
namespace {
std::uint32_t g_state = 1;
}

int Rand() {
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int>((g_state >> 16) & 32767u);
}

float RandFraction() { return static_cast<float>(Rand()) / static_cast<float>(RAND_MAX_15); }

float RandSigned() { return static_cast<float>(Rand()) / 16383.0f - 1.0f; }

void Srand(unsigned int seed) { g_state = seed; }

}  // namespace plat
