// The table of keys the game answers itself: each row's code is the key its text names in the
// bundled keys.ini, no two rows answer one key, and the player's list shows each action once.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/fixed_keys.h"
#include "tests/support/test_paths.h"

namespace {

// keys.ini's key names by code.
std::map<int, std::string> BundledKeyNames() {
  std::ifstream file(testpaths::GameDir() + "/scripts/keys.ini");
  std::map<int, std::string> names;
  bool keyCodes = false;
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with(":")) keyCodes = line.starts_with(":KEYCODES");
    std::istringstream words(line);
    std::string name;
    int code = 0;
    if (keyCodes && words >> name >> code) names[code] = name;
  }
  return names;
}

TEST(FixedKeyTable, EveryRowsCodeIsTheKeyItsTextNames) {
  const std::map<int, std::string> names = BundledKeyNames();
  ASSERT_FALSE(names.empty());
  // The texts that differ from keys.ini's names; letters and function keys are the same.
  const std::map<std::string, std::string> spelled = {
      {"Escape", "ESCAPE"},      {"Return", "RETURN"},     {"Space", "SPACE"},
      {"Numpad /", "DIVIDE"},    {"Numpad +", "ADD"},      {"Numpad -", "SUBTRACT"},
      {"Right Shift", "RSHIFT"}, {"Left click", "MOUSE1"}, {"Right button", "MOUSE2"}};
  const std::vector<std::pair<std::string, KeyModifier>> prefixes = {
      {"Ctrl+", KeyModifier::kCtrl}, {"Left Alt+", KeyModifier::kLeftAlt}};
  for (const FixedKey& row : kFixedKeys) {
    SCOPED_TRACE(row.action);
    std::string key = row.keys;
    KeyModifier modifier = KeyModifier::kNone;
    for (const auto& [prefix, held] : prefixes) {
      if (key.starts_with(prefix)) {
        key.erase(0, prefix.size());
        modifier = held;
      }
    }
    EXPECT_EQ(row.modifier, modifier) << row.keys;
    const auto name = names.find(row.code);
    ASSERT_NE(name, names.end()) << row.keys << ": code " << row.code << " has no name";
    const auto spelling = spelled.find(key);
    EXPECT_EQ(name->second, spelling == spelled.end() ? key : spelling->second) << row.keys;
  }
}

TEST(FixedKeyTable, NoTwoRowsAnswerTheSameKey) {
  std::set<std::pair<int, KeyModifier>> seen;
  for (const FixedKey& row : kFixedKeys) {
    EXPECT_TRUE(seen.emplace(row.code, row.modifier).second) << row.keys << ": " << row.action;
  }
}

// One line per action text, its keys in table order; the debug keys are left out.
TEST(FixedKeyTable, ThePlayersListHasEachActionOnceWithoutTheDebugKeys) {
  const std::vector<BoundAction> list = ListFixedKeys();
  std::size_t keys = 0;
  std::size_t shownRows = 0;
  std::set<std::string> titles;
  for (const BoundAction& line : list) {
    EXPECT_TRUE(titles.insert(line.title).second) << line.title;
    keys += line.keys.size();
  }
  for (const FixedKey& row : kFixedKeys) {
    shownRows += row.debug ? 0 : 1;
    EXPECT_EQ(titles.contains(row.action), !row.debug) << row.action;
  }
  EXPECT_EQ(keys, shownRows);
  const std::string views = FixedKeyRow(FixedKeyId::kView2).action;
  const auto line = std::find_if(list.begin(), list.end(), [&views](const BoundAction& shown) {
    return shown.title == views;
  });
  ASSERT_NE(line, list.end());
  EXPECT_EQ(line->keys, (std::vector<std::string>{"F2", "F3", "F4"}));
}

}  // namespace
