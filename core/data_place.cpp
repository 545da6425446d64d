#include "core/data_place.h"

#include <utility>
#include <vector>

#include "core/config_file.h"

namespace {

struct Place {
  std::string file;
  bool dotted;
  const ConfigBlock* block;
};

std::vector<Place>& Places() {
  static std::vector<Place> places;
  return places;
}

// The first value of the key, found without moving the block's cursor, which its reader may be
// using.
const String* FirstValue(const ConfigBlock& block, const char* key) {
  for (const auto* node = block.FirstNode(); node; node = node->next) {
    if (node->key == key) return node->value;
  }
  return nullptr;
}

}  // namespace

DataPlace::DataPlace(std::string file, ConfigBlock* block) {
  Places().push_back({std::move(file), false, block});
}

DataPlace::DataPlace(DottedName file, ConfigBlock* block) {
  Places().push_back({file.name ? file.name : "", true, block});
}

DataPlace::~DataPlace() { Places().pop_back(); }

std::string CurrentDataPlace() {
  if (Places().empty()) return {};
  const Place& place = Places().back();
  std::string text = place.dotted ? ConfigFilePath(place.file.c_str()).GetText() : place.file;
  if (!place.block) return text;
  const char* separator = ", ";
  for (const char* key : {"type", "name"}) {
    if (const String* value = FirstValue(*place.block, key)) {
      text.append(separator).append(value->View());
      separator = " ";
    }
  }
  return text;
}
