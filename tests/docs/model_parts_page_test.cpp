// The generated table of the bundled models' parts against the models and the crafts that use
// them: every weapon, turret and device a bundled craft mounts (each needs its helper) is in
// its model's row.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_paths.h"
#include "tools/model_parts_reference.h"

namespace {

// The result points into the vector passed in, so it holds only while that vector lives unchanged.
// An unknown name gives null, which callers check before use.
const docs::ModelParts* Find(const std::vector<docs::ModelParts>& models, const std::string& name) {
  const auto it = std::find_if(models.begin(), models.end(),
                               [&name](const docs::ModelParts& m) { return m.model == name; });
  return it == models.end() ? nullptr : &*it;
}

bool Has(const docs::ModelParts& model, const std::string& name) {
  return std::any_of(model.parts.begin(), model.parts.end(),
                     [&name](const docs::ModelPart& part) { return part.name == name; });
}

TEST(DocsReferenceModelParts, TheFightersRowNamesItsHelpersAndEffects) {
  const std::vector<docs::ModelParts> models = docs::ReadModelParts(testpaths::GameDir() + "/gfx");
  const docs::ModelParts* fighter = Find(models, "fighter");
  ASSERT_NE(fighter, nullptr);
  for (const char* name :
       {"gun1", "gun2", "gun3", "missile1", "engine1", "engine2", "input1", "nozzle1", "nozzle2",
        "tractor", "camera_1", "camera_2", "camera_3", "camera_4"}) {
    EXPECT_TRUE(Has(*fighter, name)) << name;
  }
  const std::string table = docs::FormatModelPartsTable(models);
  // The text runs from the start of the row, so it also pins the order of the parts: `gun3` after
  // `missile1` shows the row is not sorted by name.
  EXPECT_NE(table.find("| `fighter` | `camera_1` `gun1` `gun2` `missile1` `gun3` `camera_2`"),
            std::string::npos)
      << table;
}

// The blocks of a configuration file, split at its "BLOCK" lines.
std::vector<std::string> Blocks(const std::filesystem::path& file) {
  std::ifstream in(file);
  // Starting with one empty block gives the lines before the first "BLOCK" a place and keeps
  // back() valid.
  std::vector<std::string> blocks(1);
  for (std::string line; std::getline(in, line);) {
    // With CR LF files a leftover '\r' would hide the "BLOCK" lines and end up in the values.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "BLOCK") {
      blocks.emplace_back();
    } else {
      blocks.back() += line + "\n";
    }
  }
  return blocks;
}

// The added "\n" lets a key match only at the start of a line, the first included, and makes the
// found position that of the key in the block itself. In "type=model\nfile=fighter\n", "file" is
// found at 11, so its value begins at 11 + 4 + 1 = 16. A missing key and an empty value both give
// "".
std::string ValueOf(const std::string& block, const std::string& key) {
  const auto at = ("\n" + block).find("\n" + key + "=");
  if (at == std::string::npos) return "";
  const auto begin = at + key.size() + 1;
  return block.substr(begin, block.find('\n', begin) - begin);
}

TEST(DocsReferenceModelParts, EveryMountOfABundledCraftIsInItsModelsRow) {
  const std::vector<docs::ModelParts> models = docs::ReadModelParts(testpaths::GameDir() + "/gfx");
  int checked = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(testpaths::SourceDir() + "/game/scripts/crafts")) {
    const std::vector<std::string> blocks = Blocks(entry.path());
    const docs::ModelParts* model = nullptr;
    for (const std::string& block : blocks) {
      // With several model blocks the last one decides, even when its lookup gives null.
      if (ValueOf(block, "type") == "model") model = Find(models, ValueOf(block, "file"));
    }
    if (!model) continue;
    // A second pass, so that mounts standing before the model block are checked too.
    for (const std::string& block : blocks) {
      const std::string name = ValueOf(block, "name");
      const std::string subtype = ValueOf(block, "subtype");
      const bool mount = subtype == "shotsource" || subtype == "cannon" || subtype == "device";
      if (ValueOf(block, "type") != "object" || name.empty() || !mount) continue;
      // A mount "gun1" is satisfied by a part "gun1" or "gun1-axis".
      EXPECT_TRUE(Has(*model, name) || Has(*model, name + "-axis"))
          << entry.path().filename() << ": " << name << " is not in " << model->model << "'s row";
      ++checked;
    }
  }
  // Without this the test would pass when no mount was found at all.
  EXPECT_GT(checked, 0);
}

}  // namespace
