// The built game folder holds every file its scripts name: pictures and models in gfx, songs
// and sound effects in sound, and every "-sfx" key names a sound registered at start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/tools/game_files.h"

namespace {

namespace fs = std::filesystem;

// Game paths are Windows style.
fs::path Native(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

TEST(GameFolder, EveryFileTheScriptsNameExists) {
  const fs::path game = gamefiles::GameDir();
  const fs::path gfx = game / "gfx", sound = game / "sound";
  const std::set<std::string> pictureKeys = {
      "texture-base", "texture-left", "texture-middle", "texture-right", "texture-corner",
      "texture-edge", "texture-fill", "graphic",        "filename",      "icon"};

  // The sounds registered at start: "loadsfx(ID,NAME,FILE)".
  std::set<std::string> sfxNames;
  const std::string autoexec = gamefiles::ReadText(game / "scripts" / "autoexec.cfg");
  const std::regex loadsfx(R"(loadsfx\(-?\d+,([^,)]+),([^,)]+)\))");
  for (std::sregex_iterator m(autoexec.begin(), autoexec.end(), loadsfx), end; m != end; ++m) {
    sfxNames.insert((*m)[1]);
    EXPECT_TRUE(fs::exists(sound / Native((*m)[2]))) << m->str();
  }
  ASSERT_FALSE(sfxNames.empty());

  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(game / "scripts")) {
    if (entry.path().extension() != ".ini") continue;
    ++files;
    const std::string script = entry.path().filename().string();
    std::istringstream text(gamefiles::ReadText(entry.path()));
    std::string line;
    while (std::getline(text, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::size_t equals = line.find('=');
      if (equals == std::string::npos) continue;
      const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
      SCOPED_TRACE(script + ": " + line);
      if (pictureKeys.count(key)) {
        EXPECT_TRUE(fs::exists(gfx / Native(value)));
      } else if (key == "file") {
        // The font table names pictures; everything else names a model.
        EXPECT_TRUE(
            fs::exists(script == "fonts.ini" ? gfx / Native(value) : gfx / Native(value + ".h3d")));
      } else if (key == "song") {
        EXPECT_TRUE(fs::exists(sound / "music" / Native(value.substr(0, value.find('|')))));
      } else if (key.size() > 4 && key.compare(key.size() - 4, 4, "-sfx") == 0) {
        EXPECT_TRUE(sfxNames.count(value));
      }
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
