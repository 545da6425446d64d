#include "platform/sound/standard_error_capture.h"

#include <unistd.h>

#include <cstdio>

namespace plat::sound::detail {
namespace {

constexpr std::size_t kMaxCaptured = 64 * 1024;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string CaptureStandardError(const std::function<void()>& fn) {
  std::fflush(stderr);
  FILE* file = std::tmpfile();
  const int saved = file ? dup(STDERR_FILENO) : -1;
  if (saved < 0 || dup2(fileno(file), STDERR_FILENO) < 0) {
    if (saved >= 0) close(saved);
    if (file) std::fclose(file);
    fn();
    return {};
  }
  fn();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::string text;
  std::rewind(file);
  char buffer[4096];
  std::size_t n = 0;
  while (text.size() < kMaxCaptured && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, n);
  }
  std::fclose(file);
  if (text.size() > kMaxCaptured) text.resize(kMaxCaptured);
  return text;
}

std::string LastLine(const std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && IsBlank(text[end - 1])) --end;
  if (end == 0) return {};
  std::size_t begin = text.rfind('\n', end - 1);
  begin = begin == std::string::npos ? 0 : begin + 1;
  while (begin < end && IsBlank(text[begin])) ++begin;
  return text.substr(begin, end - begin);
}

}  // namespace plat::sound::detail
