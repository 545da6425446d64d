// The built game folder holds every file its scripts name: pictures and models in gfx, songs
// and sound effects in sound, and every "-sfx" key names a sound registered at start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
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

// Every bundled shot type is heard as itself: no two fire with the same sound.
TEST(GameFolder, EachShotTypeFiresWithItsOwnSound) {
  const fs::path scripts = gamefiles::GameDir() / "scripts";
  std::map<std::string, std::string> firedBy;  // sound -> the shot file that first uses it
  int shotFiles = 0;
  for (const auto& entry : fs::directory_iterator(scripts)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("shot") || entry.path().extension() != ".ini") continue;
    ++shotFiles;
    std::istringstream text(gamefiles::ReadText(entry.path()));
    std::string label = name;
    for (std::string line; std::getline(text, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.starts_with("label=")) label = name + ": " + line.substr(6);
      if (!line.starts_with("activate-sfx=")) continue;
      const std::string sound = line.substr(13);
      const auto [first, added] = firedBy.emplace(sound, label);
      EXPECT_TRUE(added) << label << " fires with " << sound << ", as " << first->second << " does";
    }
  }
  EXPECT_GE(shotFiles, 3);
  EXPECT_GE(firedBy.size(), 4u);
}

}  // namespace
