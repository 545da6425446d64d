// The sounds the game plays: a channel count or sample rate outside these, read from a file, is
// bad data and is refused before anything is sized from it (a crafted header can claim
// gigabytes per second).
#pragma once

namespace plat::sound {

inline constexpr int kMinChannels = 1;
inline constexpr int kMaxChannels = 8;
inline constexpr int kMinRate = 8000;
inline constexpr int kMaxRate = 192000;

}  // namespace plat::sound
