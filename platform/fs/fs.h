// Files as the game sees them: Windows-style paths ("scripts\\ships.ini") resolved against a
// current directory held here (never the process's own), names matched case-insensitively.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/wintypes.h"

namespace plat::fs {

// The game's current directory: absolute, "/" separators, no trailing separator.
std::string CurrentDirectory();
// Writes the current directory into buf (at most size - 1 characters); false when it does not fit.
bool GetCurrentDirectory(char* buf, int size);
// Relative or absolute; false (and no change) when the target is not a directory.
bool SetCurrentDirectory(const std::string& path);

// The real path of a game path: "\\" becomes "/", relative paths start at the current directory,
// each component matches exactly first, then case-insensitively (first in sorted order).
// Components that do not exist are kept as written.
std::string Resolve(const std::string& path);

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// The real path of a file (as Resolve gives it) when path names one; else none.
std::optional<std::string> ResolveFile(const std::string& path);

// Binary open of a resolved path; null when it cannot be opened.
std::FILE* Open(const std::string& path, const char* mode);
// The largest file the readers take: more than any game data file, little enough to hold.
inline constexpr std::uintmax_t kMaxFileBytes = 256u << 20;
// Where ReadFileInto puts a file of size bytes: room for them, not cleared first.
using FileRoom = std::function<char*(std::size_t size)>;
// The whole file read into the room that room gives for its size; the bytes read. Nullopt when
// it cannot be read, or (with a line on stderr) when it is larger than kMaxFileBytes.
std::optional<std::string_view> ReadFileInto(const std::string& path, const FileRoom& room);
// The whole file as bytes; nullopt as for ReadFileInto.
std::optional<std::string> ReadFile(const std::string& path);

// Names in a folder matching a wildcard pattern ("starsystems\\*.ini"; "*" and "?",
// case-insensitive), folders included, sorted case-insensitively (ties by bytes).
struct DirEntry {
  std::string name;  // as on disk
  bool isDirectory = false;
};
std::vector<DirEntry> Scan(const std::string& pattern);

// Forgets cached directory listings (after files were written by a test or a tool).
void ClearCache();

}  // namespace plat::fs

// Windows-shaped file calls over the layer above.
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10u;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80u;

struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes = 0;
  char cFileName[MAX_PATH] = {};
};

DWORD GetFileAttributesA(const char* path);
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data);
BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data);
BOOL FindClose(HANDLE find);
