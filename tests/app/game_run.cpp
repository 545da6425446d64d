/*
 * Runs the game executable as a child process through the shell and hands back its exit code and
 * captured output, with helpers that judge that output and the screenshots. The runs either use
 * the bundled game folder directly or go through RunOnEditedCopy(), which makes a temporary copy,
 * changes it, runs on it and deletes it. Screenshots go through the same two paths: the game
 * writes a PNG to a temporary file, which is decoded and removed after the run. Temporary names
 * depend on the test, the process and the extension, so runs within one test reuse the same paths
 * and must follow one another.
 */
#include "tests/app/game_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/test_paths.h"

namespace {

// A file that cannot be opened gives an empty string, and removing one that does not exist is no
// error. The stream is closed before the file is removed.
std::string ReadAndRemove(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  in.close();
  std::filesystem::remove(file);
  return bytes.str();
}

}  // namespace

// Only builds the path and creates nothing. It must be called while a test is running, as there is
// no current test info otherwise. The test "Clicks/3" in process 42 with ".log" gives
// "ov_game_Clicks_3_42.log".
std::filesystem::path TempFile(const char* extension) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // A parameterised test's name holds a "/".
  std::string name = test->name();
  std::replace(name.begin(), name.end(), '/', '_');
  return std::filesystem::temp_directory_path() /
         ("ov_game_" + name + "_" + std::to_string(getpid()) + extension);
}

std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // The search resumes one character on, so overlapping occurrences count: "aa" occurs twice in
  // "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The environment text stands directly before the executable, so it may also end in a wrapping
// command such as "timeout 60". The arguments reach the shell as they are; callers quote any paths
// in them.
GameRun RunGame(const std::string& environment, const std::string& arguments, bool intro) {
  const auto log = TempFile(".log");
  // No dialog boxes, and OpenAL's silent device on machines without a sound card.
  const std::string command = "OV_NO_DIALOGS=1 ALSOFT_DRIVERS=null " + environment + " \"" +
                              testpaths::GameExe() + "\" --data \"" + testpaths::GameDir() + "\" " +
                              (intro ? "" : "--no-intro ") + arguments + " > \"" + log.string() +
                              "\" 2>&1";
  GameRun run;
  const int status = std::system(command.c_str());
  // -1 stands for a command that did not end by a normal exit, so it cannot be mistaken for an
  // exit code.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.output = ReadAndRemove(log);
  return run;
}

std::size_t ExpectCleanRunWithLinesInOrder(const GameRun& run,
                                           std::initializer_list<const char*> lines,
                                           std::size_t from) {
  const std::string& output = run.output;
  EXPECT_EQ(run.exitCode, 0) << output;
  std::size_t at = from;
  for (const char* line : lines) {
    const std::size_t found = output.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << "\n" << output;
    // Stops at the first missing line, without the check for load problems. Given back as `from`,
    // this result makes a following call that has lines to find fail too.
    if (found == std::string::npos) return std::string::npos;
    // The search goes on from the start of the match, not its end, so the same text listed twice
    // is satisfied by one occurrence.
    at = found;
  }
  for (const char* problem : kLoadProblems) {
    EXPECT_EQ(output.find(problem), std::string::npos) << problem << "\n" << output;
  }
  return at;
}

std::vector<std::string> ProblemLines(const std::string& output) {
  std::vector<std::string> problems;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    // Any line that mentions sound is passed over, even if it also holds one of the problem texts.
    if (line.find("sound") != std::string::npos || line.find("Sound") != std::string::npos) {
      continue;
    }
    // "rror" matches both "Error" and "error".
    bool problem = line.find("rror") != std::string::npos ||
                   line.find("Warning") != std::string::npos ||
                   line.find("not found") != std::string::npos;
    for (const char* text : kLoadProblems)
      problem = problem || line.find(text) != std::string::npos;
    if (problem) problems.push_back(line);
  }
  return problems;
}

GameRun RunOnCopy(const GameFiles& files, const std::string& lines, const std::string& arguments) {
  return RunOnEditedCopy(
      [&](const std::filesystem::path& folder) {
        // Writing replaces a bundled file of the same path. If scripts/autoexec.cfg is among the
        // files, the start-up lines are appended to the new contents.
        for (const auto& [path, contents] : files) {
          std::filesystem::create_directories((folder / path).parent_path());
          std::ofstream(folder / path, std::ios::binary) << contents;
        }
      },
      lines, arguments);
}

GameRun RunOnEditedCopy(const std::function<void(const std::filesystem::path&)>& edit,
                        const std::string& lines, const std::string& arguments) {
  const auto folder = TempFile(".game");
  // Files left at this path would make the copy fail, since it is not told to overwrite.
  std::filesystem::remove_all(folder);
  std::filesystem::copy(testpaths::GameDir(), folder, std::filesystem::copy_options::recursive);
  edit(folder);
  // Appended after the edit, so the lines come last whatever the edit did to the script.
  std::ofstream(folder / "scripts" / "autoexec.cfg", std::ios::app) << lines;
  const auto log = TempFile(".log");
  const std::string command = "SDL_VIDEODRIVER=offscreen OV_NO_DIALOGS=1 ALSOFT_DRIVERS=null \"" +
                              testpaths::GameExe() + "\" --data \"" + folder.string() +
                              "\" --no-intro " + arguments + " > \"" + log.string() + "\" 2>&1";
  GameRun run;
  const int status = std::system(command.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.output = ReadAndRemove(log);
  // The copy goes with everything the run wrote into it; a file needed afterwards, such as a
  // screenshot, must lie outside the folder.
  std::filesystem::remove_all(folder);
  return run;
}

GameRun RunWithStartupLines(const std::string& lines, const GameFiles& files, int frames) {
  return RunOnCopy(files, lines, "--headless --frames " + std::to_string(frames));
}

namespace {

// The arguments of an offscreen OpenGL run with the clock step that takes a screenshot of the
// frame into the file.
std::string ScreenshotArguments(const std::filesystem::path& shot, int frame, int stepMs = 10) {
  // The game runs two frames past the screenshot and then exits by itself: frame 40 at a step of
  // 20 ms gives "--screenshot-frame 40 --exit-after-frames 42".
  return "--renderer gl --fixed-step " + std::to_string(stepMs) + " --screenshot \"" +
         shot.string() + "\" --screenshot-frame " + std::to_string(frame) +
         " --exit-after-frames " + std::to_string(frame + 2);
}

// The screenshot the run took, removed from its file.
std::optional<plat::render::Image> TakenScreenshot(const GameRun& run,
                                                   const std::filesystem::path& shot) {
  // A run that failed yields no image even if it wrote one.
  if (run.exitCode != 0 || !std::filesystem::exists(shot)) return std::nullopt;
  return plat::render::DecodeImage(ReadAndRemove(shot));
}

}  // namespace

std::optional<plat::render::Image> OffscreenScreenshot(const std::string& arguments, int frame,
                                                       GameRun& run, int stepMs) {
  const auto shot = TempFile(".png");
  // A picture left by an earlier run of the same test would otherwise pass for this run's.
  std::filesystem::remove(shot);
  run = RunGame("SDL_VIDEODRIVER=offscreen",
                arguments + " " + ScreenshotArguments(shot, frame, stepMs));
  return TakenScreenshot(run, shot);
}

std::optional<plat::render::Image> OffscreenScreenshotOnCopy(const GameFiles& files,
                                                             const std::string& lines, int frame,
                                                             GameRun& run) {
  const auto shot = TempFile(".png");
  std::filesystem::remove(shot);
  // Takes the default step of 10 ms, so frame 100 falls about one second into the game's clock.
  run = RunOnCopy(files, lines, ScreenshotArguments(shot, frame));
  return TakenScreenshot(run, shot);
}

// The right and bottom edges are exclusive and the rectangle is clipped to the image, so total may
// be less than its area, or zero.
Counts CountPixels(const plat::render::Image& image, int x1, int y1, int x2, int y2) {
  Counts counts;
  for (int y = std::max(y1, 0); y < y2 && y < image.height; ++y) {
    for (int x = std::max(x1, 0); x < x2 && x < image.width; ++x) {
      const std::uint32_t p = image.pixels[static_cast<std::size_t>(y) * image.width + x];
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      // The strongest channel decides and alpha is ignored. Bright pixels are counted as lit too:
      // 0xFF1040A0 has channels 16, 64 and 160 and adds to both.
      const int high = std::max(r, std::max(g, b));
      if (high > 150) ++counts.bright;
      if (high > 8) ++counts.lit;
      ++counts.total;
    }
  }
  return counts;
}
