// The keyboard's scan codes of the keys the cockpit tests press, written apart from the game's
// table of fixed keys so that a played test also checks the table's codes.
#pragma once

namespace cockpit_key {

inline constexpr int kR = 19, kT = 20, kY = 21, kU = 22, kO = 24;
inline constexpr int kA = 30, kF = 33, kG = 34, kH = 35, kK = 37, kL = 38;
inline constexpr int kB = 48, kN = 49, kM = 50;
inline constexpr int kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66,
                     kF9 = 67;
inline constexpr int kNumpadMinus = 74, kNumpadPlus = 78, kNumpadSlash = 181;
inline constexpr int kRightShift = 54;

}  // namespace cockpit_key
