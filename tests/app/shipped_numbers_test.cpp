// Every number in the shipped game folder's configuration files (those generated at build time
// too) as the game reads it: the game's number reader knows no exponent ("1e-06" reads as -1),
// so no shipped file may write one, and every plain number must read as written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "core/text_number.h"
#include "tests/support/test_paths.h"

namespace {

// A number standing on its own: not part of a name, a path or a longer number.
const std::regex kNumber(
    R"((^|[^\w.\\/])([-+]?(?:\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)(?=$|[^\w.\\/]))");

TEST(ShippedNumbers, EveryNumberReadsAsWrittenWithoutExponent) {
  const std::filesystem::path game(testpaths::GameDir());
  int numbers = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(game)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".ini" && extension != ".cfg")) continue;
    std::ifstream in(entry.path());
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      if (line.starts_with("#")) continue;
      const std::string where = entry.path().string() + ":" + std::to_string(number) + ": ";
      for (std::sregex_iterator match(line.begin(), line.end(), kNumber), end; match != end;
           ++match) {
        ++numbers;
        const std::string text = (*match)[2];
        const double read = TextToFloat(text.c_str());
        if ((*match)[3].matched) {
          ADD_FAILURE() << where << text << " has an exponent; the game reads it as " << read;
          continue;
        }
        const double written = std::strtod(text.c_str(), nullptr);
        EXPECT_LE(std::abs(read - written), 1e-9 * std::max(1.0, std::abs(written)))
            << where << text << " reads as " << read;
      }
    }
  }
  EXPECT_GT(numbers, 0);
}

}  // namespace
