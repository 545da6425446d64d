// The soak: the game played for a long time in one process, meant for the sanitizer build. Each
// test runs this program again as the game (`--play battle|cycles FOLDER RENDERER`), with the
// output in a file, and reads that output: the run ends normally, no line reports an error, a
// warning or a sanitizer's finding (the leak check runs at the end of the game's process), and
// the memory the run measured stays flat: the heap's count (beside the console's lines, which the
// console keeps for the run), the resident size in a build without AddressSanitizer, and the
// renderer's materials at the main menu.
//   battle: mission 4 ("Hold the line") played from the main menu's New game, with the player's
//     craft idle among its waves (and soon shot down), the death menu's Quit to main menu (alive:
//     the debriefing answered) once the battle is over, again from New game each time it ends, for
//     10 minutes of game time and to the end of the battle then under way; memory at every minute
//     and at the main menu after each battle, and the frame times of each minute (printed only).
//   cycles: ten New game / Quit to main menu cycles on the bundled game (30 s of flight each, the
//     in-game menu opened with F11); memory at the main menu after each.
//   gl cycles (SoakGl): two such cycles of 10 s of flight drawn by the gl back end in a 640x480
//     offscreen window, under the C library's heap checks, which stop the process at the first
//     block found overwritten; a real-window test (label window) of a few minutes.
// OV_SOAK_MINUTES, OV_SOAK_CYCLES (2 or more) and OV_SOAK_FLIGHT_SECONDS shorten or lengthen the
// runs.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define OV_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OV_SOAK_ASAN 1
#endif
#endif
#if defined(OV_SOAK_ASAN)
#include <sanitizer/allocator_interface.h>
#elif defined(__GLIBC__)
#include <gnu/libc-version.h>
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "platform/render/gl/pass_drawer.h"
#include "platform/render/inspect.h"
#include "tests/app/game_driver.h"
#include "tests/app/game_run.h"
#include "tests/app/played_game_state.h"
#include "tests/app/played_keys.h"
#include "tests/support/test_paths.h"

namespace {

using namespace played::keys;
constexpr std::uint32_t kMinuteMs = 60 * 1000;

// Memory is flat when the heap at the main menu after each battle (nothing in flight) stays
// within 1 MB of its count after the first, and at every minute within 12 MB of its count at the
// first: a battle's crafts, shots, debris and particles come and go, and its start, with every
// wave placed, stands about 9 MB above its end.
constexpr double kBetweenBattlesToleranceMb = 1.0;
constexpr double kInBattleToleranceMb = 12.0;
// A battle ends within this (the mission's waves, its debriefing and end message).
constexpr int kBattleMinutesAtMost = 8;
// At the main menu between games nothing is in flight.
constexpr double kCycleHeapToleranceMb = 1.0;
// The console keeps every line printed for the run (up to its cap of lines): each game adds the
// lines of its loading and its objectives' events, about 110 of about 170 bytes each (its entry
// and its text) in the bundled game. The heap may stand this much higher per line printed since
// the first sample.
constexpr double kConsoleLineMb = 256.0 / (1024.0 * 1024.0);
// The resident size, where it says something (without AddressSanitizer, whose quarantine of
// freed blocks fills it up to 256 MB as the run goes on), stays within 8 MB of its size at the
// first sample: the C library keeps some of the freed memory in its arenas (one step of 4 MB
// over ten cycles, none over the battle).
constexpr double kResidentToleranceMb = 8.0;

int EnvOr(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

// ---- Memory ----------------------------------------------------------------------------------

constexpr double kMb = 1024.0 * 1024.0;

double ResidentMb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024.0;  // kB
  }
  return 0.0;
}

// The bytes the heap handed out and did not have back: the sanitizer's count under
// AddressSanitizer (whose quarantine and shadow make the resident size say little), the C
// library's otherwise.
double HeapMb() {
#if defined(OV_SOAK_ASAN)
  return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / kMb;
#elif defined(__GLIBC__)
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / kMb;
#else
  return 0.0;
#endif
}

// The renderer's materials: a model's go with the last model that shows them.
int Materials() {
  return gEngine && gEngine->renderer ? plat::render::MaterialCount(gEngine->renderer) : 0;
}

// The lines the console keeps.
int ConsoleLines() { return gEngine && gEngine->console ? gEngine->console->GetLineCount() : 0; }

// One line of the output:
// "soak memory: LABEL: resident R MB, heap H MB, materials M, console lines L".
void PrintMemory(const std::string& label) {
  std::printf("soak memory: %s: resident %.1f MB, heap %.2f MB, materials %d, console lines %d\n",
              label.c_str(), ResidentMb(), HeapMb(), Materials(), ConsoleLines());
  std::fflush(stdout);
}

// The wall time of the main loop's passes since the last print: what a player would feel as the
// frame time (figures only: the speed of a battle is measured by bench/app's benchmark).
class FrameTimes {
 public:
  bool Pass(played::GameDriver& game) {
    const auto start = std::chrono::steady_clock::now();
    const bool running = game.Pass();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    sumMs_ += ms;
    worstMs_ = std::max(worstMs_, ms);
    ++passes_;
    return running;
  }
  // One line of the output: "soak frames: LABEL: mean M ms, worst W ms of N passes".
  void PrintAndReset(const std::string& label) {
    std::printf("soak frames: %s: mean %.2f ms, worst %.1f ms of %d passes\n", label.c_str(),
                passes_ > 0 ? sumMs_ / passes_ : 0.0, worstMs_, passes_);
    std::fflush(stdout);
    *this = FrameTimes();
  }

 private:
  double sumMs_ = 0.0;
  double worstMs_ = 0.0;
  int passes_ = 0;
};

// ---- The game's side --------------------------------------------------------------------------

// The steps that open once the battle is over, won or lost: each waits for the player.
constexpr const char* kBattleOverSteps[] = {"Report to Captain Marr",
                                            "Mission failed: the Vigilant is lost"};
// What a player clicks then: the captain's debriefing answered to its last words (which end the
// campaign), or, the carrier lost, back to the main menu; shot down, the death menu's way there.
constexpr const char* kBattleOverChoices[] = {"Is Skarn finished?", "Kestrel flight standing by.",
                                              "Back to the main menu.", "Quit to main menu"};

// Once the battle is over, clicks the first of those choices the screen offers; false when it
// offers none or the battle goes on.
bool AnswerBattleEnd(played::GameDriver& game) {
  if (std::ranges::none_of(kBattleOverSteps,
                           [](const char* step) { return played::ObjectiveOpen(step); })) {
    return false;
  }
  for (const char* choice : kBattleOverChoices) {
    if (game.Shows(choice)) return game.Click(choice);
  }
  return false;
}

// Mission 4 from New game (the folder's campaign starts with it) until the minutes have gone by
// and the battle then under way has ended; each time the mission ends at the main menu, New game
// again. The idle player's craft is soon shot down: the battle goes on behind the death menu to
// its end, and then the player leaves it for the main menu (alive, the player answers the
// debriefing).
int PlayBattle(const std::string& folder) {
  const int minutes = EnvOr("OV_SOAK_MINUTES", 10);
  played::GameDriver game(folder);
  if (!game.RunUntil([&] { return game.AtMainMenu(); }, kMinuteMs)) return 3;
  int battles = 0;
  FrameTimes frames;
  for (int minute = 1;;) {
    if (game.AtMainMenu()) {
      if (battles > 0) PrintMemory("after battle " + std::to_string(battles));
      if (minute > minutes) break;
      if (!game.Click("New game") || !game.RunUntil([&] { return game.Flying(); }, kMinuteMs)) {
        return 4;
      }
      ++battles;
    } else if (!AnswerBattleEnd(game) &&
               (!frames.Pass(game) || minute > minutes + kBattleMinutesAtMost)) {
      return 5;
    }
    if (game.NowMs() >= static_cast<std::uint32_t>(minute) * kMinuteMs) {
      if (minute <= minutes) {
        PrintMemory("minute " + std::to_string(minute));
        frames.PrintAndReset("minute " + std::to_string(minute));
      }
      ++minute;
    }
  }
  std::printf("soak: %d battles\n", battles);
  return 0;
}

// Whether the C library's heap checks are on in this process: a copy of it, forked before the
// game starts a thread, writes one byte past a block (in the block's slack, where the plain
// allocator never looks) and frees it; the checks stop the copy there.
bool HeapChecksCatchAWritePastABlock() {
#if defined(__GLIBC__) && !defined(OV_SOAK_ASAN)
  const pid_t copy = fork();
  if (copy < 0) return false;
  if (copy == 0) {
    const rlimit noCoreFile{0, 0};
    setrlimit(RLIMIT_CORE, &noCoreFile);
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, STDERR_FILENO);
    constexpr std::size_t kBytes = 20;  // the allocator hands out 24
    char* volatile block = static_cast<char*>(std::malloc(kBytes));
    if (block) block[kBytes] = static_cast<char>(block[kBytes] ^ 0x5a);
    std::free(block);
    _exit(0);
  }
  int status = 0;
  if (waitpid(copy, &status, 0) != copy) return false;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT;
#else
  return false;
#endif
}

// Ends the game's process with a line of its own when no pass of the main loop has ended for
// kStalledSeconds: a thread left waiting on freed memory hangs the game, and the test then reads
// the output up to there instead of meeting its own time limit with none.
class StallWatch {
 public:
  static constexpr int kStalledSeconds = 120;

  StallWatch() : thread_([this](const std::stop_token& stop) { Run(stop); }) {}
  void Passed() { passes_.fetch_add(1, std::memory_order_relaxed); }

 private:
  void Run(const std::stop_token& stop) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    std::uint64_t seen = passes_.load(std::memory_order_relaxed);
    auto since = std::chrono::steady_clock::now();
    while (!wake.wait_for(lock, stop, std::chrono::seconds(1), [] { return false; }) &&
           !stop.stop_requested()) {
      const std::uint64_t passes = passes_.load(std::memory_order_relaxed);
      const auto now = std::chrono::steady_clock::now();
      if (passes != seen) {
        seen = passes;
        since = now;
      } else if (now - since > std::chrono::seconds(kStalledSeconds)) {
        std::printf("soak: no pass of the main loop ended for %d s: the game hangs\n",
                    kStalledSeconds);
        std::fflush(stdout);
        std::_Exit(6);
      }
    }
  }

  std::atomic<std::uint64_t> passes_{0};
  std::jthread thread_;  // last: stopped and joined before the count goes
};

// New game, flight, F11 and Quit to main menu, as often as asked, drawn by the renderer (the gl
// back end in a 640x480 window, which the software driver draws quickly). Prints whether the heap
// checks are on and, after each cycle, the frames whose 3D pass had glow for the bloom.
int PlayCycles(const std::string& folder, const std::string& renderer) {
  const int cycles = EnvOr("OV_SOAK_CYCLES", 10);
  const std::uint32_t flightMs =
      1000u * static_cast<std::uint32_t>(EnvOr("OV_SOAK_FLIGHT_SECONDS", 30));
  std::printf("soak heap checks: %s\n", HeapChecksCatchAWritePastABlock() ? "on" : "off");
  StallWatch stall;  // from the game's start to its end
  played::GameDriver game(folder, renderer);
  int glowFrames = 0;
  std::uint64_t lastFrame = 0;
  game.Watch([&] {
    stall.Passed();
    const plat::render::Frame* frame = plat::render::LastFrame(gEngine->renderer);
    if (!frame || frame->serial == lastFrame) return;
    lastFrame = frame->serial;
    if (std::ranges::any_of(frame->passes, plat::render::gl::PassGlows)) ++glowFrames;
  });
  if (!game.RunUntil([&] { return game.AtMainMenu(); }, kMinuteMs)) return 3;
  if (renderer == "gl") {
    gEngine->ExecuteConsoleCommand("vid_mode(640,480,0)");
    if (!game.RunUntil([&] { return game.AtMainMenu(); }, kMinuteMs)) return 3;
  }
  PrintMemory("cycle 0");
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    if (!game.Click("New game") || !game.RunUntil([&] { return game.Flying(); }, kMinuteMs)) {
      return 4;
    }
    glowFrames = 0;
    game.RunFor(flightMs);
    std::printf("soak glow: cycle %d: %d frames\n", cycle, glowFrames);
    game.PressKey(kF11);
    if (!game.RunUntil([&] { return game.Shows("Quit to main menu"); }, 5000) ||
        !game.Click("Quit to main menu") ||
        !game.RunUntil([&] { return game.AtMainMenu(); }, kMinuteMs)) {
      return 5;
    }
    game.RunFor(2000);
    PrintMemory("cycle " + std::to_string(cycle));
  }
  return 0;
}

// ---- The test's side --------------------------------------------------------------------------

// The figures of each "soak memory" line of the output, by its label.
struct MemorySample {
  double residentMb = 0.0;
  double heapMb = 0.0;
  double materials = 0.0;
  double consoleLines = 0.0;
};
std::map<std::string, MemorySample> MemoryByLabel(const std::string& output) {
  std::map<std::string, MemorySample> samples;
  const std::regex line(
      "soak memory: ([^:]+): resident ([0-9.]+) MB, heap ([0-9.]+) MB, materials ([0-9]+), "
      "console lines ([0-9]+)");
  for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it) {
    samples[(*it)[1].str()] = {std::stod((*it)[2].str()), std::stod((*it)[3].str()),
                               std::stod((*it)[4].str()), std::stod((*it)[5].str())};
  }
  return samples;
}

// Runs this program as the game on the folder, drawn by the renderer, with the environment's
// assignments (NAME=VALUE ...) and the output in a file; its exit code and output. The figures
// are repeated on standard output.
GameRun Play(const char* scenario, const std::filesystem::path& folder,
             const std::string& renderer = "null", const std::string& environment = "") {
  const auto log = TempFile(".log");
  const std::string command = "OV_NO_DIALOGS=1 ALSOFT_DRIVERS=null " + environment + " \"" +
                              std::filesystem::read_symlink("/proc/self/exe").string() +
                              "\" --play " + scenario + " \"" + folder.string() + "\" " + renderer +
                              " > \"" + log.string() + "\" 2>&1";
  GameRun run;
  const int status = std::system(command.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(log, std::ios::binary);
  run.output.assign(std::istreambuf_iterator<char>(in), {});
  std::filesystem::remove(log);
  const std::regex figures("soak[a-z ]*: [^\n]*");
  for (std::sregex_iterator it(run.output.begin(), run.output.end(), figures), end; it != end;
       ++it) {
    std::printf("%s\n", it->str().c_str());
  }
  return run;
}

// The last lines of the output, for failure messages.
std::string Tail(const std::string& output) {
  constexpr std::size_t kTail = 6000;
  return output.size() > kTail ? "...\n" + output.substr(output.size() - kTail) : output;
}

// A copy of the bundled game folder whose campaign starts with mission 4 (the pictures, models,
// sounds and movies linked, not copied); removed at its end.
class MissionFourFolder {
 public:
  MissionFourFolder() : path_(TempFile(".game")) {
    namespace fs = std::filesystem;
    fs::remove_all(path_);
    fs::create_directories(path_);
    for (const fs::directory_entry& entry : fs::directory_iterator(testpaths::GameDir())) {
      const fs::path target = path_ / entry.path().filename();
      if (entry.path().filename() == "scripts") {
        fs::copy(entry.path(), target, fs::copy_options::recursive);
      } else {
        fs::create_directory_symlink(entry.path(), target);
      }
    }
    const fs::path campaign = path_ / "scripts" / "campaigns" / "demo.ini";
    std::ifstream in(campaign);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    in.close();
    std::ofstream(campaign) << std::regex_replace(text, std::regex("\nmission=[\\w.]+"),
                                                  "\nmission=missions.demo4",
                                                  std::regex_constants::format_first_only);
  }
  ~MissionFourFolder() { std::filesystem::remove_all(path_); }
  MissionFourFolder(const MissionFourFolder&) = delete;
  MissionFourFolder& operator=(const MissionFourFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The measure (the heap, the resident size or the materials) of the samples "NAME k", for k
// from first + 1 to last (0: to the last one there), stands at most tolerance above that of
// "NAME first", and perConsoleLine more for each line the console gained since; the first and,
// with a last, every later one are there.
void ExpectFlat(const GameRun& run, double MemorySample::*measure, const std::string& name,
                int first, int last, double tolerance, double perConsoleLine = 0.0) {
  const std::map<std::string, MemorySample> samples = MemoryByLabel(run.output);
  const auto label = [&name](int k) { return name + " " + std::to_string(k); };
  ASSERT_TRUE(samples.contains(label(first))) << label(first) << "\n" << Tail(run.output);
  ASSERT_TRUE(samples.contains(label(first + 1))) << label(first + 1) << "\n" << Tail(run.output);
  for (int k = first + 1; last > 0 ? k <= last : samples.contains(label(k)); ++k) {
    ASSERT_TRUE(samples.contains(label(k))) << label(k) << "\n" << Tail(run.output);
    const MemorySample& start = samples.at(label(first));
    const MemorySample& sample = samples.at(label(k));
    EXPECT_LE(sample.*measure, start.*measure + tolerance +
                                   perConsoleLine * (sample.consoleLines - start.consoleLines))
        << label(k);
  }
}

// Whether the resident size is a measure of the game's memory in this build.
constexpr bool kResidentSays =
#if defined(OV_SOAK_ASAN)
    false;
#else
    true;
#endif

TEST(Soak, MissionFourBattleKeepsMemoryFlatWithoutErrorsOrLeaks) {
  const MissionFourFolder folder;
  const GameRun run = Play("battle", folder.Path());
  ASSERT_EQ(run.exitCode, 0) << Tail(run.output);
  EXPECT_NE(run.output.find("Loading mission missions.demo4"), std::string::npos);
  EXPECT_EQ(ProblemLines(run.output), std::vector<std::string>()) << Tail(run.output);
  const int minutes = EnvOr("OV_SOAK_MINUTES", 10);
  ExpectFlat(run, &MemorySample::heapMb, "minute", 1, minutes, kInBattleToleranceMb,
             kConsoleLineMb);
  ExpectFlat(run, &MemorySample::heapMb, "after battle", 1, 0, kBetweenBattlesToleranceMb,
             kConsoleLineMb);
  ExpectFlat(run, &MemorySample::materials, "after battle", 1, 0, 0.0);
  if (kResidentSays) {
    ExpectFlat(run, &MemorySample::residentMb, "minute", 1, minutes, kResidentToleranceMb);
  }
}

TEST(Soak, NewGameAndQuitToMainMenuCyclesKeepMemoryFlatWithoutErrorsOrLeaks) {
  const GameRun run = Play("cycles", testpaths::GameDir());
  ASSERT_EQ(run.exitCode, 0) << Tail(run.output);
  EXPECT_EQ(ProblemLines(run.output), std::vector<std::string>()) << Tail(run.output);
  const int cycles = EnvOr("OV_SOAK_CYCLES", 10);
  ExpectFlat(run, &MemorySample::heapMb, "cycle", 1, cycles, kCycleHeapToleranceMb, kConsoleLineMb);
  ExpectFlat(run, &MemorySample::materials, "cycle", 1, cycles, 0.0);
  if (kResidentSays) {
    ExpectFlat(run, &MemorySample::residentMb, "cycle", 1, cycles, kResidentToleranceMb);
  }
}

// The environment of a game drawn by the gl back end in an offscreen window (the software
// driver's rasteriser in one thread of its own) under the C library's heap checks: each block
// carries a check byte past its end, tested as the block is freed or grown (the checking
// allocator, preloaded from beside the C library where it is there), and each block is filled as
// it is handed out and freed, so that what reads freed memory meets the filling.
std::string GlUnderHeapChecks() {
  std::string environment =
      "SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=1 MESA_SHADER_CACHE_DISABLE=true MALLOC_CHECK_=3 "
      "MALLOC_PERTURB_=165";
#if defined(__GLIBC__) && !defined(OV_SOAK_ASAN)
  Dl_info libc{};
  if (dladdr(reinterpret_cast<const void*>(&gnu_get_libc_version), &libc) && libc.dli_fname) {
    const auto checking =
        std::filesystem::path(libc.dli_fname).parent_path() / "libc_malloc_debug.so.0";
    if (std::filesystem::exists(checking)) environment += " LD_PRELOAD=" + checking.string();
  }
#endif
  return environment;
}

// Whether the game's process is to run under the heap checks: the C library's allocator, not
// AddressSanitizer's.
constexpr bool kHeapChecksExpected =
#if defined(__GLIBC__) && !defined(OV_SOAK_ASAN)
    true;
#else
    false;
#endif

// New game / Quit to main menu cycles drawn by the gl back end (the software driver's rasteriser
// in a thread of its own, as where the heap was corrupted): every frame's 3D pass with its bloom,
// the objects' icons rendered and read back as each game loads, the window's picture, and all of
// it let go and built again with each game. The run ends normally, with no problem line, under
// heap checks that stop it at a write past a block, and every flight drew frames with glow: a
// block found overwritten stops it, and a thread waiting on freed memory (filled) hangs it until
// the stall watch ends it. Two cycles of 10 s of flight unless OV_SOAK_CYCLES and
// OV_SOAK_FLIGHT_SECONDS ask for more.
TEST(SoakGl, NewGameAndQuitToMainMenuCyclesOnTheGlBackEndKeepTheHeapWhole) {
  const int cycles = EnvOr("OV_SOAK_CYCLES", 2);
  const int flightSeconds = EnvOr("OV_SOAK_FLIGHT_SECONDS", 10);
  const GameRun run = Play("cycles", testpaths::GameDir(), "gl",
                           GlUnderHeapChecks() + " OV_SOAK_CYCLES=" + std::to_string(cycles) +
                               " OV_SOAK_FLIGHT_SECONDS=" + std::to_string(flightSeconds));
  ASSERT_EQ(run.exitCode, 0) << Tail(run.output);
  EXPECT_EQ(ProblemLines(run.output), std::vector<std::string>()) << Tail(run.output);
  if (kHeapChecksExpected) {
    EXPECT_NE(run.output.find("soak heap checks: on"), std::string::npos)
        << "a write past a block went unnoticed: the C library's heap checks are off\n"
        << Tail(run.output);
  }
  std::map<int, int> glowFrames;
  const std::regex glowLine("soak glow: cycle ([0-9]+): ([0-9]+) frames");
  for (std::sregex_iterator it(run.output.begin(), run.output.end(), glowLine), end; it != end;
       ++it) {
    glowFrames[std::stoi((*it)[1].str())] = std::stoi((*it)[2].str());
  }
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    EXPECT_GT(glowFrames[cycle], 0) << "cycle " << cycle << " drew no frame with glow";
  }
  EXPECT_NE(run.output.find("soak memory: cycle " + std::to_string(cycles) + ":"),
            std::string::npos)
      << Tail(run.output);
}

}  // namespace

// The tests, or with "--play battle|cycles FOLDER RENDERER" the game's side of one of them.
int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--play") {
    const std::string scenario = argv[2];
    if (scenario == "battle") return PlayBattle(argv[3]);
    if (scenario == "cycles") return PlayCycles(argv[3], argv[4]);
    return 2;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
