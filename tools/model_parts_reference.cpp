/*
 * Turns the text of ".h3d" models into a markdown table of their named parts. ReadModelParts takes
 * a folder, has PartsOf scan each model file line by line, and returns the models sorted by name.
 * FormatModelPartsTable then writes a row per model, calling NamesOf once for each column after
 * the first. The two steps share no state beyond the returned vector.
 */
#include "tools/model_parts_reference.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace docs {
namespace {

// The parts of one model file: its "helper KIND NAME", "effect KIND NAME" and "mesh NAME" lines.
std::vector<ModelPart> PartsOf(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<ModelPart> parts;
  for (std::string line; std::getline(in, line);) {
    // Splitting on whitespace ignores indentation, so "helper sphere zcollision-fore" gives kind
    // "sphere" and name "zcollision-fore"; words after the third are dropped.
    std::stringstream words(line);
    std::string first, second, third;
    words >> first >> second >> third;
    if (first == "helper" && !third.empty()) {
      parts.push_back({second, third});
    } else if (first == "effect" && !third.empty()) {
      // The effect's own kind is discarded, so all effects land in one column.
      parts.push_back({"effect", third});
    } else if (first == "mesh" && !second.empty()) {
      parts.push_back({"mesh", second});
    }
  }
  return parts;
}

// The names of the parts of that kind (or, with an empty kind, of the helper kinds not listed
// in their own column), as "`a` `b`".
std::string NamesOf(const ModelParts& model, const std::string& kind) {
  static const std::vector<std::string> columns = {"axis", "point", "sphere", "effect", "mesh"};
  std::string cell;
  for (const ModelPart& part : model.parts) {
    const bool listed = std::find(columns.begin(), columns.end(), part.kind) != columns.end();
    // An empty kind inverts the test: listed kinds are skipped, and the rest are kept with their
    // kind in brackets.
    if (kind.empty() ? listed : part.kind != kind) continue;
    if (!cell.empty()) cell += " ";
    cell += "`" + part.name + "`" + (kind.empty() ? " (" + part.kind + ")" : "");
  }
  return cell;
}

}  // namespace

std::vector<ModelParts> ReadModelParts(const std::string& gfxFolder) {
  std::vector<ModelParts> models;
  for (const auto& entry : std::filesystem::directory_iterator(gfxFolder)) {
    if (entry.path().extension() != ".h3d") continue;
    models.push_back({entry.path().stem().string(), PartsOf(entry.path())});
  }
  // Directory iteration has no specified order, so sorting keeps the table the same from run to
  // run.
  std::sort(models.begin(), models.end(),
            [](const ModelParts& a, const ModelParts& b) { return a.model < b.model; });
  return models;
}

std::string FormatModelPartsTable(const std::vector<ModelParts>& models) {
  std::string table =
      "The named parts of every bundled model (`gfx/MODEL.h3d`, the `file` of a `model` block): "
      "the helpers a craft's parts sit on (weapons and cameras on axis helpers, tractor and cargo "
      "points on point helpers, collision spheres), the effects (engine flames) and the "
      "meshes.\n\n"
      "| Model | Axis helpers | Point helpers | Spheres | Other helpers | Effects | Meshes |\n"
      "| --- | --- | --- | --- | --- | --- | --- |\n";
  for (const ModelParts& model : models) {
    // The cells must follow the order of the header's columns.
    table += "| `" + model.model + "` | " + NamesOf(model, "axis") + " | " +
             NamesOf(model, "point") + " | " + NamesOf(model, "sphere") + " | " +
             NamesOf(model, "") + " | " + NamesOf(model, "effect") + " | " +
             NamesOf(model, "mesh") + " |\n";
  }
  return table;
}

}  // namespace docs
