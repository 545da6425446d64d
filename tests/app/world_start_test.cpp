// The executable on a copy of the bundled game folder whose start-up commands end by loading
// two rocks: the console reports the id of the last one and no error.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(WorldStart, LoadedRocksGetAnIdWithoutErrors) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("ov_world_start_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::copy(OV_GAME_DIR, folder, std::filesystem::copy_options::recursive);
  {
    std::ofstream autoexec(folder / "scripts" / "autoexec.cfg", std::ios::app);
    autoexec << "loadobject(rock1,Rock,objects.rock)\n"
                "loadobject(rock2,Rock,objects.rock)\n"
                "echo last=\n"
                "g_last_loaded_object\n";
  }
  const auto log = folder / "run.log";
  const std::string command = "OV_NO_DIALOGS=1 ALSOFT_DRIVERS=null \"" + std::string(OV_GAME_EXE) +
                              "\" --data \"" + folder.string() + "\" --headless --frames 5 > \"" +
                              log.string() + "\" 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(log, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string output = text.str();
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  const auto at = output.find("last=\n");
  ASSERT_NE(at, std::string::npos) << output;
  const int id = std::atoi(output.c_str() + at + 6);
  EXPECT_GE(id, 0) << output;
  EXPECT_NE(output.c_str()[at + 6], '-') << output;
  // Headless runs have no sound device, which the sound system reports; nothing else may fail.
  for (const char* problem : {"Unable to create", "not found", "h3d:", "texture:", "exit now"}) {
    EXPECT_EQ(output.find(problem), std::string::npos) << problem << "\n" << output;
  }
}

}  // namespace
