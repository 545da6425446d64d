// The world fixture over a scratch copy of the tiny game folder, into whose
// "scripts\starsystems" the tests write small star-system files; crafts can be built, and the
// console's lines are read back.
#pragma once

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "craft/craft_factories.h"
#include "engine/console/console.h"
#include "tests/support/test_paths.h"
#include "tests/world/world_fixture.h"
#include "world/galaxy.h"
#include "world/star_system.h"
#include "world/world_factories.h"

class StarSystemTest : public WorldTest {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    scratch_ = std::filesystem::temp_directory_path() /
               (std::string("ov_starsystems_") + info->test_suite_name() + "_" + info->name() +
                "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(scratch_);
    std::filesystem::copy(testpaths::TestData() + "/world/game", scratch_,
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(scratch_ / "scripts" / "starsystems");
    WorldTest::SetUp();
    RegisterCraftFactories(Factories());
  }

  void TearDown() override {
    DeleteWorlds();
    WorldTest::TearDown();
    std::filesystem::remove_all(scratch_);
  }

  std::string GameFolder() override { return scratch_.string(); }

  // Writes scripts/starsystems/NAME.ini; blocks are separated by "BLOCK" lines.
  void WriteSystem(const std::string& name, const std::string& text) {
    WriteScript("starsystems/" + name + ".ini", text);
  }
  void WriteScript(const std::string& path, const std::string& text) {
    const std::filesystem::path file = scratch_ / "scripts" / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  // The galaxy of the scratch folder, made the Engine's.
  Galaxy* LoadGalaxy() {
    delete engine->galaxy;
    engine->galaxy = CreateGalaxy();
    return static_cast<Galaxy*>(engine->galaxy);
  }

  // The console's lines printed from the mark on.
  std::int32_t Mark() const { return engine->console->GetLineCount(); }
  std::vector<std::string> LinesSince(std::int32_t mark) const {
    std::vector<std::string> lines;
    for (std::int32_t i = mark; i < engine->console->GetLineCount(); ++i) {
      lines.emplace_back(engine->console->GetLine(i).text.GetText());
    }
    return lines;
  }

  WorldObject* Find(const char* name) const { return AsWorld(world->FindObjectByName(name)); }

 private:
  std::filesystem::path scratch_;
};

// The components of a vector or colour, for comparisons.
inline std::vector<float> Parts(const Vector& v) { return {v.x, v.y, v.z}; }
inline std::vector<float> Parts(const Color& c) { return {c.r, c.g, c.b}; }

// The three coordinates of a position as doubles.
inline std::vector<double> Coordinates(const Position& p) {
  return {p.x.ToDouble(), p.y.ToDouble(), p.z.ToDouble()};
}

// True when every coordinate lies within the tolerance of the wanted one.
inline bool Near(const Position& p, const std::vector<double>& want, double tolerance = 0.5) {
  const std::vector<double> got = Coordinates(p);
  for (std::size_t i = 0; i < 3; ++i) {
    if (!(std::fabs(got[i] - want[i]) <= tolerance)) return false;
  }
  return true;
}
