// The world-simulation fixture: a scratch game folder whose affiliation files, "homearea" and
// star systems the tests write, with the battle-level sides reset from those files, an
// affiliation manager made the Engine's world simulation, and the objective events recorded
// with the campaign variables they carry.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ai/affiliation.h"
#include "ai/affiliation_factories.h"
#include "ai/worldsim/affiliation_manager.h"
#include "ai/worldsim/fleet.h"
#include "ai/worldsim/sim_affiliation.h"
#include "ai/worldsim/sim_group.h"
#include "ai/worldsim/sim_unit.h"
#include "craft/craft.h"
#include "tests/world/star_system_fixture.h"

class WorldSimTest : public StarSystemTest {
 protected:
  void SetUp() override {
    StarSystemTest::SetUp();
    if (IsSkipped()) return;
    std::filesystem::remove_all(std::filesystem::path(GameFolder()) / "scripts" / "affiliations");
    WorldSimObject::SetEngine(engine);
    AffiliationManager::RotatingIndex() = 0;
    // The AI script of materialised units.
    WriteScript("ai/basic.ini", "label=ai_test1\nSCRIPT\n$patrolled = 1;\nEND SCRIPT\n");
    Factories().sendObjectiveEvent = [this](Engine&, const char* event) {
      events.push_back(event + Carried(event));
    };
  }

  void TearDown() override {
    WorldSimObject::SetEngine(nullptr);
    AffiliationManager::RotatingIndex() = 0;
    StarSystemTest::TearDown();
  }

  // scripts/affiliations/NAME.ini with a head block naming it, then the given blocks.
  void WriteSide(const std::string& name, const std::string& blocks = "") {
    WriteScript("affiliations/" + name + ".ini",
                "type=head\nname=" + name + "\nfullname=" + name + " side\n" + blocks);
  }

  // Resets the battle-level sides and makes a new manager the Engine's world simulation.
  AffiliationManager* MakeManager() {
    ResetAffiliations(*engine);
    delete engine->worldSimulation;
    manager = new AffiliationManager();
    engine->worldSimulation = manager;
    return manager;
  }

  // A star system of the galaxy at (x, y) with nav1, jp1np and the given extra blocks.
  void WriteStar(const std::string& name, int x, int y, const std::string& extra = "") {
    WriteSystem(name, "type=head\nclass=system\nname=" + name + "\nx=" + std::to_string(x) +
                          "\ny=" + std::to_string(y) + "\n" + extra);
  }

  // A craft of a test-folder file ("crafts.bare"; none: empty) placed in the world at x.
  Craft* AddCraft(const char* config, double x = 0) {
    const std::string text = config ? std::string("config=") + config : std::string();
    auto* craft = new Craft("", text.c_str(), nullptr);
    craft->SetPosition(Position::FromDoubles(x, 0, 0));
    craft->JoinDimension(world);
    return craft;
  }

  // Loads a star system into the fixture's world and makes it the current world.
  void LoadInto(const std::string& name) { world->LoadObjectFile(("starsystems." + name).c_str()); }

  std::string Number(const char* variable) const {
    return std::to_string(static_cast<int>(manager->GetNumber(variable)));
  }
  std::string Text(const char* variable) const { return manager->GetText(variable).GetText(); }

  // The campaign variables an event carries, as "(a,b,...)".
  std::string Carried(const std::string& event) const {
    if (!manager) return "";
    if (event == "jump") {
      return "(" + Number("jump_who") + "," + Text("jump_who_name") + "," + Text("jump_to") + ")";
    }
    if (event == "arrive") {
      return "(" + Text("arrive_starsystem") + "," + Text("arrive_to_name") + "," +
             Text("arrive_who_name") + ")";
    }
    return "";
  }

  AffiliationManager* manager = nullptr;
  std::vector<std::string> events;
};
