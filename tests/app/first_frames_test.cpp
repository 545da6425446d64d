// The first frames drawn through the OpenGL back end stay exactly as recorded: the main menu at
// frame 40 and a Proving Ground flight at frame 150, on a fixed seed and clock step. Each frame's
// pixels are reduced to a digest and compared with the one recorded on this machine's GL driver,
// so that a change meant only to draw faster shows here if it moves a single pixel. After a
// deliberate change of the picture (or with another GL driver) record the digests again with
// OV_RECORD_GOLDEN=1.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/app/game_run.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

const std::string kGoldenPath = testpaths::TestData() + "/first_frames/digests.txt";

// The picture as "WxH" and a 64-bit FNV-1a hash of its pixels' bytes (B, G, R, A of each pixel,
// row by row from the top), in hex.
std::string PixelDigest(const plat::render::Image& image) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::uint32_t pixel : image.pixels) {
    for (int shift = 0; shift < 32; shift += 8) {
      hash = (hash ^ ((pixel >> shift) & 0xFF)) * 1099511628211ull;
    }
  }
  std::ostringstream text;
  text << image.width << "x" << image.height << " " << std::hex << hash;
  return text.str();
}

// The recorded digests by frame name, from lines "name digest".
std::map<std::string, std::string> RecordedDigests() {
  std::map<std::string, std::string> digests;
  std::ifstream in(kGoldenPath);
  for (std::string line; std::getline(in, line);) {
    const auto space = line.find(' ');
    if (!line.empty() && line[0] != '#' && space != std::string::npos) {
      digests[line.substr(0, space)] = line.substr(space + 1);
    }
  }
  return digests;
}

struct Frame {
  const char* name;
  const char* arguments;
  int frame;
};

constexpr Frame kFrames[] = {
    {"menu", "", 40},
    {"provingground", "--exec 'exec(flight.cfg)'", 150},
};

TEST(FirstFrames, ArePixelIdenticalToTheRecordedOnes) {
  const char* record = std::getenv("OV_RECORD_GOLDEN");
  const bool recording = record && std::string(record) == "1";
  const auto recorded = RecordedDigests();
  if (!recording) {
    ASSERT_FALSE(recorded.empty())
        << "no digests at " << kGoldenPath << " (record them with OV_RECORD_GOLDEN=1)";
  }
  std::ostringstream lines;
  lines << "# The first frames' pixel digests (tests/app/first_frames_test.cpp).\n";
  for (const Frame& f : kFrames) {
    GameRun run;
    const auto image = OffscreenScreenshot(std::string("--seed 1 ") + f.arguments, f.frame, run,
                                           /*stepMs=*/20);
    ASSERT_TRUE(image.has_value()) << f.name << ": no screenshot\n" << run.output;
    const std::string digest = PixelDigest(*image);
    lines << f.name << " " << digest << "\n";
    if (recording) continue;
    const auto it = recorded.find(f.name);
    if (it == recorded.end()) {
      ADD_FAILURE() << f.name << ": no digest recorded in " << kGoldenPath;
      continue;
    }
    if (digest != it->second) {
      // The frame is kept for a look at what changed.
      const fs::path kept =
          fs::temp_directory_path() / (std::string("ov_first_frame_") + f.name + ".png");
      plat::render::WritePng(kept.string(), image->width, image->height, image->pixels.data());
      ADD_FAILURE() << f.name << " (frame " << f.frame << ") is not the recorded picture: digest "
                    << digest << ", recorded " << it->second << ". The frame is at "
                    << kept.string()
                    << "; if the change is meant (or the GL driver changed), record the digests "
                       "again with OV_RECORD_GOLDEN=1.";
    }
  }
  if (recording) {
    fs::create_directories(fs::path(kGoldenPath).parent_path());
    std::ofstream(kGoldenPath) << lines.str();
    GTEST_SKIP() << "recorded " << kGoldenPath;
  }
}

}  // namespace
