// The longest text a script can build. Joining texts doubles them, so a few dozen statements
// would otherwise ask for gigabytes and end the game; a join that would pass the limit leaves
// the text as it was and shows one error line.
#pragma once

#include <cstddef>

inline constexpr std::size_t kMaxScriptTextLength = 1 << 20;

// True when a text of `length` characters may be built; false (after the error line, shown
// the first time only) when it is too long.
bool ScriptTextFits(std::size_t length);
