// Where the game data being read was written, for the boxes of the errors found in it: a loader
// that builds from a block of a file names that place while it does, so that a file the block
// names and is missing, or a script of it that does not parse, says where to mend it. Places
// nest; the innermost is the one named.
#pragma once

#include <string>

#include "core/config_block.h"

// A configuration file by its dotted name ("crafts.fighter"), found only when an error names it.
struct DottedName {
  const char* name;
};

class DataPlace {
 public:
  // file: as the data author finds it ("scripts\missions\demo1.ini"), or a dotted name; block:
  // the block in it, named by its type and "name" ("ship kestrel"), or null for the whole file.
  DataPlace(std::string file, ConfigBlock* block);
  DataPlace(DottedName file, ConfigBlock* block);
  ~DataPlace();
  DataPlace(const DataPlace&) = delete;
  DataPlace& operator=(const DataPlace&) = delete;
};

// "FILE, TYPE NAME" (or "FILE") of the innermost place; empty outside every place.
std::string CurrentDataPlace();
