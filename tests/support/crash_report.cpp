// Linked into every test program of builds without sanitizers: a test that dies of a signal
// prints the signal and the call stack before it ends, so that a crash seen once in a long run
// says where it happened.
#include <execinfo.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <initializer_list>

namespace {

void ReportAndDie(int sig) {
  const char* name = strsignal(sig);
  const char head[] = "\nfatal signal: ";
  (void)!write(STDERR_FILENO, head, sizeof head - 1);
  (void)!write(STDERR_FILENO, name, std::strlen(name));
  (void)!write(STDERR_FILENO, "\n", 1);
  void* frames[64];
  backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

const bool kInstalled = [] {
  // The first call loads the unwinder, which must not happen inside the handler.
  void* warm[1];
  backtrace(warm, 1);
  for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, ReportAndDie);
  return true;
}();

}  // namespace
