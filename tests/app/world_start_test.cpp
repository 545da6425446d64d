// The executable on a copy of the bundled game folder whose start-up commands end by loading
// objects: the console reports the id of each and no error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/app/game_run.h"

namespace {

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
        Case{{"loadobject(fighter1,Kestrel,crafts.fighter)", "symbols(ss)"}},
        Case{{"loadobject(raider1,Raider,crafts.raider)"}}}) {
    std::string lines;
    for (const std::string& load : c.loads) lines += load + "\necho last=\ng_last_loaded_object\n";
    SCOPED_TRACE(lines);
    const GameRun run = RunWithStartupLines(lines);
    const std::string& output = run.output;
    EXPECT_EQ(run.exitCode, 0) << output;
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
