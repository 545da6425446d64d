#include "tests/support/test_paths.h"

#include <cstdio>
#include <filesystem>

namespace {

// The path, with a message on standard error when nothing is there: the checkout or the build
// was moved after the tests were built, and every test that reads the path fails.
std::string Checked(const char* path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    std::fprintf(stderr, "test paths: %s not found (moved since the tests were built? rebuild)\n",
                 path);
  }
  return path;
}

}  // namespace

namespace testpaths {

const std::string& SourceDir() {
  static const std::string path = Checked(OV_SOURCE_DIR);
  return path;
}

const std::string& TestData() {
  static const std::string path = Checked(OV_SOURCE_DIR "/tests/data");
  return path;
}

const std::string& GameDir() {
  static const std::string path = Checked(OV_BUILD_DIR "/game");
  return path;
}

const std::string& BuildDir() {
  static const std::string path = Checked(OV_BUILD_DIR);
  return path;
}

const std::string& GameExe() {
  static const std::string path = Checked(OV_GAME_EXE);
  return path;
}

const std::string& MakeMovieExe() {
  static const std::string path = Checked(OV_MAKE_MOVIE);
  return path;
}

}  // namespace testpaths
