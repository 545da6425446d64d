// The demo's crafts, weapons, planets, suns and fields, each loaded headless and run for a
// second: the console reports the loaded object's id, the lines each case expects, and no
// error, warning or missing file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/app/game_run.h"

namespace {

struct ContentCase {
  std::string load;                   // console lines that end by loading an object
  std::vector<std::string> expected;  // lines of the output, in order
};

void ExpectLoadsWithoutProblems(const ContentCase& c) {
  SCOPED_TRACE(c.load);
  const GameRun run = RunWithStartupLines(c.load + "\necho last=\ng_last_loaded_object\n", {}, 50);
  const std::string& output = run.output;
  EXPECT_EQ(run.exitCode, 0) << output;
  std::size_t at = 0;
  for (const std::string& line : c.expected) {
    at = output.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << output;
  }
  at = output.find("last=\n", at);
  ASSERT_NE(at, std::string::npos) << output;
  EXPECT_GE(std::atoi(output.c_str() + at + 6), 0) << output;
  EXPECT_NE(output[at + 6], '-') << output;
  for (const char* problem : kLoadProblems) {
    EXPECT_EQ(output.find(problem), std::string::npos) << problem << "\n" << output;
  }
  EXPECT_EQ(output.find("Object not found"), std::string::npos) << output;
}

// A craft loaded alone by its file, then its named parts looked up (each prints its symbols; a
// part that is not there prints "Object not found").
ContentCase Craft(const char* name, const std::vector<std::string>& parts) {
  std::string load = std::string("loadobject(test1,Test,crafts.") + name + ")";
  for (const std::string& part : parts) load += "\nsymbols(" + part + ")";
  return {load, {}};
}

TEST(DemoContent, EveryCraftLoadsWithItsParts) {
  // Weapons are named "ss", cameras by their helper, devices by the helper of the first device of
  // their configuration (the station's second point-defence gun is a copy named "pd1" too).
  for (const ContentCase& c :
       {Craft("heavyfighter", {"ss", "camera_1", "camera_3"}), Craft("bomber", {"ss", "camera_2"}),
        Craft("freighter", {"pd1", "camera_1"}), Craft("station", {"pd1", "camera_2"}),
        Craft("marauder", {"ss", "camera_1"}), Craft("drone_escort", {"ss"})}) {
    ExpectLoadsWithoutProblems(c);
  }
}

// The star systems, each with its own sun, planets and fields, and a field's object in them.
TEST(DemoContent, EveryStarSystemLoadsItsSunPlanetsAndFields) {
  for (const ContentCase& c :
       {ContentCase{"loadgalaxy\nloadstarsystem(starsystems.vessen)\n"
                    "loadobject(test1,Rock,objects.rock)",
                    {"vessen -> objects.sun\n", "vessen -> objects.planet_vessen",
                     "vessen -> objects.planet_gas"}},
        ContentCase{"loadgalaxy\nloadstarsystem(starsystems.aurin)\n"
                    "loadobject(test1,Rock,objects.rock)",
                    {"aurin -> objects.sun_white", "aurin -> objects.planet_lava",
                     "aurin -> objects.asteroidfield"}},
        ContentCase{"loadgalaxy\nloadstarsystem(starsystems.belvas)\n"
                    "loadobject(test1,Ice,objects.rock_ice)",
                    {"belvas -> objects.sun_red", "belvas -> objects.planet_ice",
                     "belvas -> objects.icefield"}}}) {
    ExpectLoadsWithoutProblems(c);
  }
}

}  // namespace
