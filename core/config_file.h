// Configuration files under the scripts folder. A file is a list of blocks separated by lines
// that are exactly "BLOCK"; files are named by dotted names ("effects.lightbeam",
// "ai.basic.ai_test1"): leading parts that name folders become folders, the next part names
// the ".ini" file, and a last part may select blocks by their "label". Every call reads the
// file again; the current directory is the base data directory when they return.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/config_block.h"
#include "core/named_list.h"
#include "core/string.h"

// Block texts in file order (empty keys), owning them.
using BlockList = NamedList<String>;

// The text of a file relative to the scripts folder (or absolute), read whole (or its first
// maxBytes bytes when maxBytes >= 1) up to its first NUL; lone LFs read as CR LF. A missing
// file shows the "Script read failed" box and gives the empty text.
String ReadTextFile(const char* name, std::int32_t maxBytes);
// Appends the blocks of the file to out and rewinds out. An empty or missing file adds none.
void LoadConfigBlocks(BlockList* out, const char* name, std::int32_t maxBytes);
// LoadConfigBlocks over a whole file's bytes already read: size bytes at the start of bytes,
// which have room for a NUL after them.
void LoadConfigBlocksFromBytes(BlockList* out, std::unique_ptr<char[]> bytes, std::size_t size);
// Appends the blocks of the file that the dotted name selects and returns the selector (the
// last part after the file part; empty when there is none).
String LoadConfigFile(BlockList* out, const char* dottedName);
// The file that the dotted name selects as a data author finds it: "scripts\crafts\fighter.ini"
// for "crafts.fighter" (and for "crafts.fighter.kestrel").
String ConfigFilePath(const char* dottedName);
// The "script" value of the first block with one whose "label" equals the selector (any block
// with an empty selector); empty when none.
String GetScript(const char* dottedName);
// The bare names of the entries that match a wildcard pattern ("...\starsystems\*.ini"),
// sorted by name, folders included.
std::unique_ptr<BlockList> ScanDirectory(const char* pattern);
