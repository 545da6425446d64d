// The executable on a copy of the bundled game folder whose start-up commands end by loading
// objects: the console reports the id of each and no error.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the game headless for five frames with the lines appended to its start-up commands;
// the whole output, and whether it ended with code 0.
std::string RunWith(const std::string& lines, bool& cleanExit) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("ov_world_start_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::copy(OV_GAME_DIR, folder, std::filesystem::copy_options::recursive);
  {
    std::ofstream autoexec(folder / "scripts" / "autoexec.cfg", std::ios::app);
    autoexec << lines;
  }
  const auto log = folder / "run.log";
  const std::string command = "OV_NO_DIALOGS=1 ALSOFT_DRIVERS=null \"" + std::string(OV_GAME_EXE) +
                              "\" --data \"" + folder.string() + "\" --headless --frames 5 > \"" +
                              log.string() + "\" 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(log, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::filesystem::remove_all(folder);
  cleanExit = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return text.str();
}

TEST(WorldStart, LoadedObjectsGetIdsWithoutErrors) {
  struct Case {
    std::vector<std::string> loads;
  };
  for (const Case& c :
       {Case{{"loadobject(rock1,Rock,objects.rock)", "loadobject(rock2,Rock,objects.rock)"}},
        Case{{"loadobject(planet1,Planet,objects.planet_vessen)",
              "loadobject(rock2,Rock,objects.rock)"}},
        // A craft with its turret, device and camera, each found by name afterwards (the last
        // loaded id stays the carrier's).
        Case{{"loadobject(carrier1,Carrier,crafts.carrier)", "symbols(turret1)", "symbols(pd1)",
              "symbols(camera_1)", "loadobject(fighter1,Fighter,crafts.fighter)"}},
        // The carrier's tractor arm and a canister to pick up.
        Case{{"loadobject(carrier1,Carrier,crafts.carrier)",
              "loadobject(can1,Canister,objects.canister)", "symbols(ta1)"}},
        // A fighter with its guns ("ss", the weapons' name) and missile.
        Case{{"loadobject(fighter1,Kestrel,crafts.fighter)", "symbols(ss)"}}}) {
    std::string lines;
    for (const std::string& load : c.loads) lines += load + "\necho last=\ng_last_loaded_object\n";
    SCOPED_TRACE(lines);
    bool cleanExit = false;
    const std::string output = RunWith(lines, cleanExit);
    EXPECT_TRUE(cleanExit) << output;
    std::size_t at = 0;
    for (std::size_t i = 0; i < c.loads.size(); ++i) {
      at = output.find("last=\n", at);
      ASSERT_NE(at, std::string::npos) << output;
      at += 6;
      EXPECT_GE(std::atoi(output.c_str() + at), 0) << output;
      EXPECT_NE(output.c_str()[at], '-') << output;
    }
    // Headless runs have no sound device, which the sound system reports; nothing else may fail.
    for (const char* problem :
         {"Unable to create", "not found", "h3d:", "texture:", "exit now", "Object not found"}) {
      EXPECT_EQ(output.find(problem), std::string::npos) << problem << "\n" << output;
    }
  }
}

}  // namespace
