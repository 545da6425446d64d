// Where the tests find their files: the checkout's folders, the build's folders and programs.
// The paths are compiled into test_paths.cpp alone rather than into every test: a test's object
// then holds no path of its checkout, and the compiler cache serves it to any checkout of the
// same code.
#pragma once

#include <string>

namespace testpaths {

// The checkout (sources, docs and the game's sources in game/).
const std::string& SourceDir();
// The tests' data folder (tests/data of the checkout).
const std::string& TestData();
// The game folder the build made: the game's sources with the generated assets.
const std::string& GameDir();
// The build folder.
const std::string& BuildDir();
// The game's executable and the tool that makes the test movies, as the build made them.
const std::string& GameExe();
const std::string& MakeMovieExe();

}  // namespace testpaths
