// The crafts of the bundled game folder, as it is built: crafts placed as "loadobject" places
// them, clones of a prototype kept outside the world.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/data_paths.h"
#include "objects/clone_object.h"
#include "tests/craft/cargo_fixture.h"
#include "tests/support/test_paths.h"

// Every craft the demo game bundles, by configuration.
inline constexpr const char* kBundledCrafts[] = {
    "crafts.carrier", "crafts.station",  "crafts.freighter",
    "crafts.fighter", "crafts.bomber",   "crafts.heavyfighter",
    "crafts.raider",  "crafts.marauder", "crafts.drone_escort"};

class CraftDemoTest : public CargoTest {
 protected:
  void SetUp() override {
    CargoTest::SetUp();
    savedBase_ = DataPath().GetText();
    ASSERT_TRUE(plat::fs::SetCurrentDirectory(testpaths::GameDir()));
    SetBaseDataDirectory((testpaths::GameDir() + "\\").c_str());
  }

  void TearDown() override {
    // The prototypes stand outside the world: their parts go with them.
    for (auto& prototype : prototypes_) DeleteParts(prototype.get());
    prototypes_.clear();
    CargoTest::TearDown();
    SetBaseDataDirectory(savedBase_.c_str());
  }

  // A clone of the file's prototype placed in the world, as loadobject makes it.
  Craft* Place(const char* name, const char* config, double x) {
    auto* prototype = new Craft(name, (std::string("config=") + config).c_str(), nullptr);
    prototypes_.emplace_back(prototype);
    Craft* craft = AsCraftObject(CloneObject(prototype, nullptr));
    craft->SetPosition(Position::FromDoubles(x, 0, 0));
    craft->JoinDimension(world);
    return craft;
  }

 private:
  static void DeleteParts(zObject* object) {
    for (zObject* child : std::vector<zObject*>(object->children)) {
      if (!child) continue;
      DeleteParts(child);
      delete child;
    }
  }

  std::vector<std::unique_ptr<Craft>> prototypes_;
  std::string savedBase_;
};
