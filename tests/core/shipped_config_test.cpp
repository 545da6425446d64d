// Every configuration file the game ships (the game folder as written and as built) is read into
// blocks and every block parsed; the blocks, keys and values are compared with a dump recorded
// earlier, so that a change to the reader that alters what the game reads shows here. After a
// deliberate change of the shipped files (or of the reader's rules) record the dump again with
// OV_RECORD_GOLDEN=1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/config_block.h"
#include "core/config_file.h"
#include "tests/core/core_data_fixture.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

const std::string kGoldenPath = testpaths::TestData() + "/config_dump/shipped_configs.txt";

// The text with backslashes, control bytes and bytes above 126 written as escapes, on one line.
std::string DumpedText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (byte < 32 || byte > 126) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

// FNV-1a, 64 bits: a short stand-in for a block's whole text.
std::uint64_t TextHash(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  return hash;
}

// The .ini and .cfg files under folder, as paths relative to it, in name order.
std::vector<std::string> ConfigFiles(const fs::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".ini" || extension == ".cfg")) {
      files.push_back(entry.path().lexically_relative(folder).generic_string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Every block of the file (its size and hash) and every entry of the parsed block.
void DumpFile(const std::string& path, std::ostream& out) {
  BlockList blocks(true);
  LoadConfigBlocks(&blocks, path.c_str(), -1);
  int number = 0;
  for (blocks.Rewind(); !blocks.IsAtEnd(); blocks.Advance()) {
    const String& text = *blocks.GetCurrent();
    out << "-- block " << number++ << ": " << text.GetLength() << " bytes, hash " << std::hex
        << TextHash(text.View()) << std::dec << "\n";
    ConfigBlock block(true);
    ParseConfigBlock(&block, text);
    for (block.Rewind(); !block.IsAtEnd(); block.Advance()) {
      out << DumpedText(block.GetCurrentName().View()) << " = "
          << DumpedText(block.GetCurrent()->View()) << "\n";
    }
  }
}

std::string DumpFolder(const fs::path& folder, const std::string& title) {
  std::ostringstream out;
  for (const std::string& file : ConfigFiles(folder)) {
    out << "== " << title << "/" << file << "\n";
    DumpFile((folder / file).string(), out);
  }
  return out.str();
}

// The first line where the two texts differ, for the failure message.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
  std::istringstream a(actual), e(expected);
  std::string lineA, lineE, file;
  for (int line = 1;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA));
    const bool moreE = static_cast<bool>(std::getline(e, lineE));
    if (!moreA && !moreE) return "";
    if (moreE && lineE.rfind("== ", 0) == 0) file = lineE;
    if (!moreA || !moreE || lineA != lineE) {
      return "line " + std::to_string(line) + " (in " + file +
             ")\n  read:     " + (moreA ? lineA : "(end)") +
             "\n  recorded: " + (moreE ? lineE : "(end)");
    }
  }
}

using ShippedConfigTest = CoreDataTest;

TEST_F(ShippedConfigTest, EveryShippedFileReadsAsRecorded) {
  const std::string dump = DumpFolder(testpaths::SourceDir() + "/game", "game") +
                           DumpFolder(testpaths::GameDir(), "build/game");
  EXPECT_TRUE(boxes_.empty()) << boxes_.front().second;
  ASSERT_NE(dump.find("-- block"), std::string::npos) << "no configuration file was found";

  const char* record = std::getenv("OV_RECORD_GOLDEN");
  if (record && std::string(record) == "1") {
    fs::create_directories(fs::path(kGoldenPath).parent_path());
    std::ofstream(kGoldenPath, std::ios::binary) << dump;
    GTEST_SKIP() << "recorded " << kGoldenPath;
  }
  std::ifstream in(kGoldenPath, std::ios::binary);
  ASSERT_TRUE(in) << "no dump at " << kGoldenPath << " (record it with OV_RECORD_GOLDEN=1)";
  std::ostringstream recorded;
  recorded << in.rdbuf();
  EXPECT_TRUE(dump == recorded.str()) << "the shipped files read differently from the dump: "
                                      << FirstDifference(dump, recorded.str());
}

}  // namespace
