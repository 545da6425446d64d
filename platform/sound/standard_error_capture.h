// The sound library and the libraries under it (ALSA, JACK) print their complaints straight to
// the process's standard error, many lines per failed device open. The audio core runs such
// calls with standard error caught, and folds what they printed into one line of its own.
#pragma once

#include <functional>
#include <string>

namespace plat::sound::detail {

// Runs fn with standard error going to a temporary file instead of the terminal; what was
// written to it meanwhile (the first 64 KiB). Runs fn plainly when standard error cannot be
// redirected.
std::string CaptureStandardError(const std::function<void()>& fn);

// The last line of text that is not blank, without its surrounding blanks.
std::string LastLine(const std::string& text);

}  // namespace plat::sound::detail
