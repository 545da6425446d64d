// The one random generator of the program. Every random choice of the game draws from it,
// so a run is reproducible from its seed and its input.
#pragma once

namespace plat {

inline constexpr int RAND_MAX_15 = 32767;

// Next value in 0..32767.
int Rand();
// Next value as a fraction: Rand() / 32767, in 0..1 (both ends included).
float RandFraction();
// Next value as a signed fraction: Rand() / 16383 - 1, in -1..1.00006.
float RandSigned();
// Restarts the sequence from the given state (the program starts at 1).
void Srand(unsigned int seed);

}  // namespace plat
