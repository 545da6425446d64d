// Every part a bundled craft mounts on its model names a place the model has: guns and devices
// an axis helper, scoop and cargo input points a point helper, engines a node that carries their
// flame (a glow, light or mesh), turrets a mesh of the hull. A name the model lacks leaves the
// gun or device out, the point unused, or the engine without its flame and light. Cargo bays are
// mounted on nothing: their objects sit at the cargo input points.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/h3d_parser.h"
#include "tests/tools/game_files.h"

namespace {

namespace h3d = plat::render::h3d;

using KeyBlock = std::map<std::string, std::string>;

// The blocks of a configuration file (separated by "BLOCK" lines), each as its keys.
std::vector<KeyBlock> KeyBlocks(const std::string& text) {
  std::vector<KeyBlock> blocks(1);
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "BLOCK") {
      blocks.emplace_back();
    } else if (const auto eq = line.find('='); eq != std::string::npos && line[0] != '#') {
      blocks.back().emplace(line.substr(0, eq), line.substr(eq + 1));
    }
  }
  return blocks;
}

std::string KeyValue(const KeyBlock& block, const std::string& key) {
  const auto found = block.find(key);
  return found == block.end() ? "" : found->second;
}

// The names a model offers each kind of mount.
struct Places {
  std::set<std::string> axes, points, nodes, meshes;
};

Places PlacesOf(const std::string& modelName) {
  const std::filesystem::path file = gamefiles::GameDir() / "gfx" / (modelName + ".h3d");
  h3d::ModelDef model;
  h3d::ParseError error;
  EXPECT_TRUE(h3d::Parse(gamefiles::ReadText(file), model, error))
      << file << ":" << error.line << ": " << error.message;
  Places places;
  for (const h3d::HelperDef& helper : model.helpers) {
    if (helper.kind == 0) places.points.insert(helper.name);
    if (helper.kind == 1) places.axes.insert(helper.name);
  }
  for (const h3d::MeshDef& mesh : model.meshes) {
    places.meshes.insert(mesh.name);
    places.nodes.insert(mesh.name);
  }
  for (const h3d::LightDef& light : model.lights) places.nodes.insert(light.name);
  for (const h3d::EffectDef& effect : model.effects) places.nodes.insert(effect.name);
  return places;
}

// The places of each mount subtype, and what a missing one is called.
const std::set<std::string>* PlacesFor(const Places& places, const std::string& subtype) {
  if (subtype == "shotsource" || subtype == "device") return &places.axes;
  if (subtype == "scoop-point" || subtype == "cargo-input-point") return &places.points;
  if (subtype == "engine") return &places.nodes;
  if (subtype == "cannon") return &places.meshes;
  return nullptr;  // cargo bays
}

TEST(BundledCrafts, EveryMountNamesAPlaceOfTheModel) {
  const std::filesystem::path crafts = gamefiles::GameDir() / "scripts" / "crafts";
  std::map<std::string, std::vector<KeyBlock>> files;
  for (const auto& entry : std::filesystem::directory_iterator(crafts)) {
    if (entry.path().extension() != ".ini") continue;
    files[entry.path().stem().string()] = KeyBlocks(gamefiles::ReadText(entry.path()));
  }
  // Each craft's model: its own, or for a turret's file (which has none) the model of the craft
  // that mounts it, whose part it becomes.
  std::map<std::string, std::string> models;
  for (const auto& [name, blocks] : files) {
    for (const KeyBlock& block : blocks) {
      if (KeyValue(block, "type") == "model") models[name] = KeyValue(block, "file");
    }
  }
  for (const auto& [name, blocks] : files) {
    for (const KeyBlock& block : blocks) {
      const std::string config = KeyValue(block, "config");
      if (KeyValue(block, "subtype") == "cannon" && config.rfind("crafts.", 0) == 0 &&
          models.count(name)) {
        models.emplace(config.substr(7), models[name]);
      }
    }
  }
  int mounts = 0;
  for (const auto& [name, blocks] : files) {
    if (!models.count(name)) continue;  // no model and mounted by none: a loose part
    const Places places = PlacesOf(models[name]);
    for (const KeyBlock& block : blocks) {
      if (KeyValue(block, "type") != "object") continue;
      const std::set<std::string>* names = PlacesFor(places, KeyValue(block, "subtype"));
      if (!names) continue;
      ++mounts;
      EXPECT_TRUE(names->count(KeyValue(block, "name")))
          << name << ": " << KeyValue(block, "subtype") << " \"" << KeyValue(block, "name")
          << "\" is on no such place of the model " << models[name];
    }
  }
  EXPECT_GT(mounts, 0);
}

}  // namespace
