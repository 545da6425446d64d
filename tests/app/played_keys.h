// The keys the played tests press, as the game's scan codes, and a second of the game's clock.
#pragma once

#include <cstdint>

namespace played::keys {

inline constexpr int kTwo = 3, kT = 20, kY = 21, kU = 22, kLeftCtrl = 29, kP = 25, kA = 30, kJ = 36,
                     kK = 37, kB = 48, kM = 50, kRightShift = 54, kLeftAlt = 56, kSpace = 57,
                     kF7 = 65, kF8 = 66, kF11 = 87, kRight = 205, kTab = 15, kX = 45, kLeft = 203,
                     kUp = 200, kDown = 208, kV = 47;
inline constexpr std::uint32_t kSecond = 1000;  // ms

}  // namespace played::keys
