// SIGTERM and SIGINT sent to a running game end it as closing its window does: the main loop
// ends in order and the process exits with code 0, promptly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/game_run.h"
#include "tests/support/test_paths.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game started headless with no end of its own and the input script, its output going to
// the log.
pid_t StartGame(const std::filesystem::path& log, const std::filesystem::path& script) {
  std::vector<std::string> words = {
      testpaths::GameExe(), "--headless",     "--no-intro",   "--data",
      testpaths::GameDir(), "--input-script", script.string()};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  setenv("OV_NO_DIALOGS", "1", 1);
  pid_t pid = -1;
  if (posix_spawn(&pid, testpaths::GameExe().c_str(), &files, nullptr, argv.data(), environ) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

// Whether the process has a handler of its own for the signal (its "SigCgt" mask).
bool Catches(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (!line.starts_with("SigCgt:")) continue;
    const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
    return (mask >> (signal - 1)) & 1ULL;
  }
  return false;
}

// The process's wait status once it has ended within the time, else nothing (it is then
// killed).
std::optional<int> WaitForEnd(pid_t pid, std::chrono::seconds limit) {
  const auto end = Clock::now() + limit;
  int status = 0;
  while (Clock::now() < end) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return std::nullopt;
}

TEST(QuitSignal, TermAndIntEndTheGameInOrderWithCodeZero) {
  // The window loses and gains the focus every 20 ms for ten seconds: a stream of window
  // messages, as a window being mapped brings. While the start-up commands run, the console
  // takes window messages of its own between its lines, and a later one must not make it forget
  // the quit.
  const std::filesystem::path script = TempFile(".script");
  {
    std::ofstream focus(script);
    for (int ms = 0; ms < 10000; ms += 20) focus << ms << " focus " << (ms / 20) % 2 << "\n";
  }
  // Each signal while the start-up commands run and while the main loop goes round.
  struct Case {
    int signal;
    int afterMs;
  };
  for (const Case c :
       {Case{SIGTERM, 0}, Case{SIGINT, 0}, Case{SIGTERM, 1500}, Case{SIGINT, 1500}}) {
    SCOPED_TRACE((c.signal == SIGTERM ? "SIGTERM after " : "SIGINT after ") +
                 std::to_string(c.afterMs) + " ms");
    const std::filesystem::path log = TempFile(".log");
    const pid_t pid = StartGame(log, script);
    ASSERT_GT(pid, 0);
    // Counted from when the game has set out to catch it (its output is buffered, so the lines
    // it prints tell nothing while it runs).
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!Catches(pid, c.signal) && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(c.afterMs));
    kill(pid, c.signal);
    const std::optional<int> status = WaitForEnd(pid, std::chrono::seconds(10));
    const std::string output = ReadAll(log);
    std::filesystem::remove(log);
    ASSERT_TRUE(status.has_value()) << "still running 10 s after the signal\n" << output;
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << "\n" << output;
    EXPECT_EQ(WEXITSTATUS(*status), 0) << output;
    // The orderly end: the Engine and its objects are taken down.
    EXPECT_NE(output.find("destructed"), std::string::npos) << output;
  }
  std::filesystem::remove(script);
}

}  // namespace
