#include "platform/fs/fs.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <system_error>

namespace plat::fs {
namespace stdfs = std::filesystem;

namespace {

std::string& CurrentDir() {
  static std::string dir = [] {
    std::error_code ec;
    std::string cwd = stdfs::current_path(ec).generic_string();
    if (const char* env = std::getenv("OV_DATA"); env && *env) {
      stdfs::path p = stdfs::absolute(env, ec).lexically_normal();
      if (stdfs::is_directory(p, ec)) cwd = p.generic_string();
    }
    while (cwd.size() > 1 && cwd.back() == '/') cwd.pop_back();
    return cwd;
  }();
  return dir;
}

int CompareNoCase(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return 0;
}

bool LessNoCaseThenBytes(const std::string& a, const std::string& b) {
  const int c = CompareNoCase(a, b);
  return c != 0 ? c < 0 : a < b;
}

// Directory listings, sorted case-insensitively, cached per real directory path.
using Listing = std::vector<DirEntry>;
std::map<std::string, std::shared_ptr<const Listing>>& ListingCache() {
  static std::map<std::string, std::shared_ptr<const Listing>> cache;
  return cache;
}

std::shared_ptr<const Listing> ListDirectory(const std::string& dir) {
  auto& cache = ListingCache();
  if (auto it = cache.find(dir); it != cache.end()) return it->second;
  auto listing = std::make_shared<Listing>();
  std::error_code ec;
  for (stdfs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeEc;
    listing->push_back({it->path().filename().string(), it->is_directory(typeEc)});
  }
  std::sort(listing->begin(), listing->end(), [](const DirEntry& a, const DirEntry& b) {
    return LessNoCaseThenBytes(a.name, b.name);
  });
  if (ec) return listing;  // unreadable: not cached, so a later call may succeed
  cache[dir] = listing;
  return listing;
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir == "/") return "/" + name;
  return dir + "/" + name;
}

// The on-disk name of one component: exact first, then case-insensitive; none when absent.
std::optional<std::string> MatchComponent(const std::string& dir, const std::string& name) {
  std::error_code ec;
  if (stdfs::exists(JoinPath(dir, name), ec)) return name;
  const auto listing = ListDirectory(dir);
  for (const DirEntry& e : *listing) {
    if (CompareNoCase(e.name, name) == 0) return e.name;
  }
  return std::nullopt;
}

bool WildcardMatch(const char* pattern, const char* name) {
  // Iterative matcher with backtracking on the last "*".
  const char* starP = nullptr;
  const char* starN = nullptr;
  while (*name) {
    const unsigned char p = static_cast<unsigned char>(*pattern);
    const unsigned char n = static_cast<unsigned char>(*name);
    if (p == '*') {
      starP = pattern++;
      starN = name;
    } else if (p == '?' || (p && std::tolower(p) == std::tolower(n))) {
      ++pattern;
      ++name;
    } else if (starP) {
      pattern = starP + 1;
      name = ++starN;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == 0;
}

}  // namespace

std::string CurrentDirectory() { return CurrentDir(); }

bool GetCurrentDirectory(char* buf, int size) {
  const std::string& dir = CurrentDir();
  if (!buf || size <= 0 || static_cast<int>(dir.size()) > size - 1) return false;
  std::copy(dir.begin(), dir.end(), buf);
  buf[dir.size()] = 0;
  return true;
}

std::string Resolve(const std::string& path) {
  // A path ends at its first NUL byte, as the C strings of the system's file calls do; the disk is
  // never asked about a name such a call would cut short.
  std::string p = path.substr(0, path.find('\0'));
  std::replace(p.begin(), p.end(), '\\', '/');
  const bool absolute = !p.empty() && p[0] == '/';
  std::string result = absolute ? std::string(1, '/') : CurrentDir();
  // Nothing exists below a component that does not: later components are joined as written,
  // without looking at the disk, until a ".." climbs back above it. The result grows in place,
  // so a long path of missing folders costs its length, not its length squared.
  std::size_t missingBelow = std::string::npos;
  std::size_t pos = absolute ? 1 : 0;
  while (pos <= p.size()) {
    std::size_t next = p.find('/', pos);
    if (next == std::string::npos) next = p.size();
    const std::string part = p.substr(pos, next - pos);
    pos = next + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      const std::size_t slash = result.find_last_of('/');
      if (slash != std::string::npos) result.resize(slash == 0 ? 1 : slash);
      if (missingBelow != std::string::npos && result.size() <= missingBelow) {
        missingBelow = std::string::npos;
      }
      continue;
    }
    std::optional<std::string> found;
    if (missingBelow == std::string::npos) {
      found = MatchComponent(result, part);
      if (!found) missingBelow = result.size();
    }
    if (result != "/") result += '/';
    result += found ? *found : part;
  }
  return result;
}

bool SetCurrentDirectory(const std::string& path) {
  const std::string target = Resolve(path);
  std::error_code ec;
  if (!stdfs::is_directory(target, ec)) return false;
  CurrentDir() = target;
  return true;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return stdfs::is_regular_file(Resolve(path), ec);
}

bool DirectoryExists(const std::string& path) {
  std::error_code ec;
  return stdfs::is_directory(Resolve(path), ec);
}

std::FILE* Open(const std::string& path, const char* mode) {
  std::string m = mode ? mode : "rb";
  if (m.find('b') == std::string::npos) m += 'b';
  std::FILE* f = std::fopen(Resolve(path).c_str(), m.c_str());
  if (f && m.find_first_of("wa+") != std::string::npos) ClearCache();
  return f;
}

std::optional<std::string_view> ReadFileInto(const std::string& path, const FileRoom& room) {
  const std::string real = Resolve(path);
  std::error_code ec;
  if (!stdfs::is_regular_file(real, ec)) return std::nullopt;
  const std::uintmax_t size = stdfs::file_size(real, ec);
  if (ec) return std::nullopt;
  if (size > kMaxFileBytes) {
    std::fprintf(stderr, "file: %s: too large to read (%ju bytes; the limit is %ju MB)\n",
                 path.c_str(), size, kMaxFileBytes >> 20);
    return std::nullopt;
  }
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(real.c_str(), "rb"),
                                                             &std::fclose);
  if (!file) return std::nullopt;
  // Read straight into the room: no buffer of the stream's own between.
  std::setvbuf(file.get(), nullptr, _IONBF, 0);
  const auto bytes = static_cast<std::size_t>(size);
  char* const at = room(bytes);
  if (bytes > 0 && std::fread(at, 1, bytes, file.get()) != bytes) return std::nullopt;
  return std::string_view(at, bytes);
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::string bytes;
  const auto read = ReadFileInto(path, [&bytes](std::size_t size) {
    bytes.resize(size);
    return bytes.data();
  });
  if (!read) return std::nullopt;
  return bytes;
}

std::vector<DirEntry> Scan(const std::string& pattern) {
  std::string p = pattern;
  std::replace(p.begin(), p.end(), '\\', '/');
  const std::size_t slash = p.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : p.substr(0, slash);
  const std::string mask = slash == std::string::npos ? p : p.substr(slash + 1);
  const std::string dir = folder.empty() ? CurrentDir() : Resolve(folder);
  std::vector<DirEntry> result;
  std::error_code ec;
  if (!stdfs::is_directory(dir, ec)) return result;
  const auto listing = ListDirectory(dir);
  for (const DirEntry& e : *listing) {
    if (WildcardMatch(mask.c_str(), e.name.c_str())) result.push_back(e);
  }
  return result;
}

void ClearCache() { ListingCache().clear(); }

}  // namespace plat::fs

namespace {
struct FindState {
  std::vector<plat::fs::DirEntry> entries;
  std::size_t next = 0;
};

void FillFindData(const plat::fs::DirEntry& e, WIN32_FIND_DATAA* data) {
  data->dwFileAttributes = e.isDirectory ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
  const std::size_t n = std::min(e.name.size(), sizeof(data->cFileName) - 1);
  std::copy_n(e.name.begin(), n, data->cFileName);
  data->cFileName[n] = 0;
}
}  // namespace

DWORD GetFileAttributesA(const char* path) {
  std::error_code ec;
  const std::string real = plat::fs::Resolve(path ? path : "");
  const auto status = std::filesystem::status(real, ec);
  if (ec || !std::filesystem::exists(status)) return INVALID_FILE_ATTRIBUTES;
  return std::filesystem::is_directory(status) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data) {
  if (!pattern || !data) return INVALID_HANDLE_VALUE;
  auto state = std::make_unique<FindState>();
  state->entries = plat::fs::Scan(pattern);
  if (state->entries.empty()) return INVALID_HANDLE_VALUE;
  FillFindData(state->entries[0], data);
  state->next = 1;
  return state.release();
}

BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data) {
  if (!find || find == INVALID_HANDLE_VALUE || !data) return FALSE;
  auto* state = static_cast<FindState*>(find);
  if (state->next >= state->entries.size()) return FALSE;
  FillFindData(state->entries[state->next++], data);
  return TRUE;
}

BOOL FindClose(HANDLE find) {
  if (!find || find == INVALID_HANDLE_VALUE) return FALSE;
  delete static_cast<FindState*>(find);
  return TRUE;
}
