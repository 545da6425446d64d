// Configuration blocks: key=value lines with "#" comments and script sections from a line
// beginning with "SCRIPT" to a line beginning with "END SCRIPT". A parsed block keeps one entry
// per key line or script section in line order, keys exactly as written (case-sensitive),
// duplicates kept; every lookup gives the first.
#pragma once

#include "core/named_list.h"
#include "core/string.h"

// A parsed block: key -> value, owning its values.
using ConfigBlock = NamedList<String>;

// Appends the entries of the text's lines (separated by separator) to out:
// - a line beginning with "#" is skipped, also inside a script section;
// - a line beginning with "SCRIPT" (re)opens a section, keyed by the trimmed text after
//   "SCRIPT=" or else "script"; the section's lines are joined without separators and stored
//   at its "END SCRIPT" line (a section still open at the end is dropped);
// - outside a section key = the text before the first "=", value = the trimmed rest, "1" when
//   empty; a line without "=" is a flag (value "1"); a line beginning with "=" is skipped. An
//   "END SCRIPT" line thus also adds the flag "END SCRIPT".
void ParseBlock(ConfigBlock* out, const char* separator, const String& text);
// A block of CR LF lines.
void ParseConfigBlock(ConfigBlock* out, const String& text);
// A block written on one line with "|" between entries ("x=0|y=0|z=0").
void ParseConfigLine(ConfigBlock* out, const String& text);
// Appends a copy of every entry of from that has a value, in order (a value up to its first
// NUL); the copies borrow their keys and values from one text that out keeps.
void CopyConfigEntries(ConfigBlock* out, ConfigBlock* from);

// The value text of the first entry with that key (owned by the block; the cursor is left on
// the entry); "" for a null block or a missing key.
const char* GetConfigValue(const char* key, ConfigBlock* block);
// A copy of the first "type" value; empty for a null block or none.
String GetBlockType(ConfigBlock* block);
