// The named parts of the bundled models (helpers, effects and meshes, as their ".h3d" files
// declare them), for the documentation's table of what a craft's blocks can name on each model.
#pragma once

#include <string>
#include <vector>

namespace docs {

struct ModelPart {
  std::string kind;  // "axis", "point", "sphere", ... for a helper; "effect"; "mesh"
  std::string name;
};

struct ModelParts {
  std::string model;             // the file name without ".h3d", as a model block's "file" names it
  std::vector<ModelPart> parts;  // in file order
};

// The models of the folder's ".h3d" files, by name.
std::vector<ModelParts> ReadModelParts(const std::string& gfxFolder);

// A markdown table: one row per model, its parts grouped by kind.
std::string FormatModelPartsTable(const std::vector<ModelParts>& models);

}  // namespace docs
