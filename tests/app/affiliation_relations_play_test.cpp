// The sides' relations from the bundled affiliation files after the ways a player loads worlds:
// a flight (flight.cfg, a star system loaded on its own) and the campaign, one after another in
// either order and again. Every load resets the sides; the relations stay as the files give them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/affiliation.h"
#include "engine/core/engine.h"
#include "object/type_codes.h"
#include "tests/app/game_driver.h"
#include "tests/app/played_keys.h"
#include "tests/support/test_paths.h"

namespace affiliation_relations_play {

using played::keys::kSecond;

Affiliation* Side(const char* name) {
  zObject* entry = gEngine->FindNamedEntry((std::string("affiliation-") + name).c_str());
  return entry && entry->GetTypeCode() == kTypeAffiliation ? static_cast<Affiliation*>(entry)
                                                           : nullptr;
}

// The relations as the files state them, one line per pair, or what is missing.
std::string RelationsProblems() {
  Affiliation* coalition = Side("coalition");
  Affiliation* raiders = Side("raiders");
  Affiliation* traders = Side("traders");
  if (!coalition || !raiders || !traders) return "a side is missing";
  std::string problems;
  const struct {
    Affiliation* side;
    Affiliation* other;
    bool enemy, ally;
    const char* pair;
  } relations[] = {{coalition, raiders, true, false, "coalition-raiders"},
                   {coalition, traders, false, true, "coalition-traders"},
                   {raiders, coalition, true, false, "raiders-coalition"},
                   {raiders, traders, true, false, "raiders-traders"},
                   {traders, coalition, false, true, "traders-coalition"},
                   {traders, raiders, true, false, "traders-raiders"}};
  for (const auto& relation : relations) {
    if (relation.side->IsEnemy(relation.other) != relation.enemy ||
        relation.side->IsAlly(relation.other) != relation.ally) {
      problems += std::string(relation.pair) + " ";
    }
  }
  return problems;
}

class RelationsPlay : public ::testing::TestWithParam<std::vector<const char*>> {};

TEST_P(RelationsPlay, EveryLoadKeepsTheRelationsOfTheFiles) {
  played::GameDriver game(testpaths::GameDir());
  ASSERT_TRUE(game.RunUntil([&] { return game.AtMainMenu(); }, 60 * kSecond));
  for (const char* file : GetParam()) {
    gEngine->ExecuteConsoleCommand((std::string("exec(") + file + ")").c_str());
    ASSERT_TRUE(game.RunUntil([&] { return game.Flying(); }, 10 * kSecond)) << file;
    game.RunFor(kSecond);
    EXPECT_EQ(RelationsProblems(), "") << "after " << file;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Loads, RelationsPlay,
    ::testing::Values(std::vector<const char*>{"flight.cfg", "flight.cfg", "flight.cfg"},
                      std::vector<const char*>{"campaign.cfg", "flight.cfg", "flight.cfg"},
                      std::vector<const char*>{"flight.cfg", "campaign.cfg", "flight.cfg"}),
    [](const auto& info) {
      std::string name;
      for (const char* file : info.param) name += std::string(file).substr(0, 1) == "c" ? "C" : "F";
      return name;
    });

}  // namespace affiliation_relations_play
