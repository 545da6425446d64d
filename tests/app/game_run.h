// Runs the game executable on the bundled game folder with its output captured, and takes
// offscreen screenshots of chosen frames.
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/image_codec.h"

struct GameRun {
  int exitCode = -1;
  std::string output;  // standard output and standard error
};

// A file in the temporary folder named after the running test and this process (several test
// runs may share the folder).
std::filesystem::path TempFile(const char* extension);

// How often part occurs in text.
std::size_t CountOf(const std::string& text, const std::string& part);

// Runs the game with the arguments (and environment assignments in front); the intro that the
// start-up commands queue is dropped (--no-intro) unless asked for.
GameRun RunGame(const std::string& environment, const std::string& arguments, bool intro = false);

// Files added to the copy of the game folder: the path under the folder and the contents.
using GameFiles = std::vector<std::pair<std::string, std::string>>;

// Texts of a run's output that report a problem with the game data. Headless runs have no sound
// device, which the sound system reports; none of these is that report.
inline constexpr const char* kLoadProblems[] = {"Error:",      "error:",  "Fatal",    "Warning: no",
                                                "not found",   "h3d:",    "texture:", "Unable to",
                                                "read failed", "exit now"};

// The run ended normally, its output holds the lines in this order (each found after the one
// before, from `from` on) and reports no problem with the game data; the position of the last.
std::size_t ExpectCleanRunWithLinesInOrder(const GameRun& run,
                                           std::initializer_list<const char*> lines,
                                           std::size_t from = 0);
// The lines of a run's output that report a problem: errors, warnings, "not found" and the load
// problems above; the one line that says nothing can be heard is not one.
std::vector<std::string> ProblemLines(const std::string& output);

// Runs the game with the arguments on a copy of the bundled game folder with the files added,
// whose start-up commands end with the lines, without the intro; the run's exit code and whole
// output.
GameRun RunOnCopy(const GameFiles& files, const std::string& lines, const std::string& arguments);

// The same on a copy that `edit` changes first (it gets the copy's folder): files changed or
// removed, as well as added.
GameRun RunOnEditedCopy(const std::function<void(const std::filesystem::path&)>& edit,
                        const std::string& lines, const std::string& arguments);

// Runs the game headless for `frames` frames on a copy of the bundled game folder with the files
// added, whose start-up commands end with the lines; the run's exit code and whole output.
GameRun RunWithStartupLines(const std::string& lines, const GameFiles& files = {}, int frames = 5);

// Runs the game offscreen through the OpenGL back end with a fixed clock step (10 ms unless
// given) and the arguments, and decodes the screenshot of the frame; none when the run failed or
// took none.
std::optional<plat::render::Image> OffscreenScreenshot(const std::string& arguments, int frame,
                                                       GameRun& run, int stepMs = 10);
// The same on a copy of the bundled game folder with the files added, whose start-up commands
// end with the lines.
std::optional<plat::render::Image> OffscreenScreenshotOnCopy(const GameFiles& files,
                                                             const std::string& lines, int frame,
                                                             GameRun& run);

// Bright, text-like pixels (a channel above 150) and lit pixels (above 8) of a rectangle of the
// image.
struct Counts {
  int bright = 0;
  int lit = 0;
  int total = 0;
};
Counts CountPixels(const plat::render::Image& image, int x1, int y1, int x2, int y2);
