// What every fuzz target shares: a scratch game folder for the input, and a way through the
// game's fatal-data exits, so that one input ending the game does not end the fuzzing run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The scratch game folder (made once per process, with "scripts", "gfx", "sound\music" and
// "movies"): the files layer's current directory and the base data directory. Message boxes are
// dropped.
const std::string& GameFolder();
// Writes the bytes to a file of the game folder ("scripts/fuzz.ini"); returns its real path.
std::string WriteGameFile(const std::string& relativePath, const std::uint8_t* data,
                          std::size_t size);
// The bytes as text.
inline std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Runs body; an exit inside it (a script parse error, a bad clone, the "exit" command) returns
// false instead of ending the process. The game ends there by design, so it is not a finding.
bool RunUntilFatalExit(void (*body)(void*), void* context);
template <class Body>
bool RunUntilFatalExit(Body&& body) {
  return RunUntilFatalExit([](void* c) { (*static_cast<Body*>(c))(); }, &body);
}

}  // namespace fuzz
