#include "platform/fs/fs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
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

// What the disk says of a real path, symbolic links followed: one system call.
enum class Kind : std::uint8_t { kMissing, kFile, kDirectory, kOther };
struct Status {
  Kind kind = Kind::kMissing;
  std::uintmax_t size = 0;  // of a file
};

Status StatusOf(const std::string& real) {
  struct stat st {};
  if (::stat(real.c_str(), &st) != 0) return {};
  if (S_ISREG(st.st_mode)) return {Kind::kFile, static_cast<std::uintmax_t>(st.st_size)};
  return {S_ISDIR(st.st_mode) ? Kind::kDirectory : Kind::kOther, 0};
}

// A resolved path and what the disk said of it while it was resolved.
struct Found {
  std::string path;
  Status status;
};

// The on-disk name of one component: exact first (with its status), then case-insensitive from
// the listing (status not asked); none when absent.
struct Match {
  std::string name;
  std::optional<Status> status;
};

std::optional<Match> MatchComponent(const std::string& dir, const std::string& name) {
  if (const Status exact = StatusOf(JoinPath(dir, name)); exact.kind != Kind::kMissing) {
    return Match{name, exact};
  }
  const auto listing = ListDirectory(dir);
  for (const DirEntry& e : *listing) {
    if (CompareNoCase(e.name, name) == 0) return Match{e.name, std::nullopt};
  }
  return std::nullopt;
}

// Calls visit(component) for each component of a path with "/" separators, leaving out empty
// ones and "."; stops when visit returns false.
template <typename Visit>
void ForEachComponent(std::string_view path, Visit visit) {
  for (std::size_t pos = 0; pos <= path.size();) {
    std::size_t next = path.find('/', pos);
    if (next == std::string_view::npos) next = path.size();
    const std::string_view part = path.substr(pos, next - pos);
    pos = next + 1;
    if (!part.empty() && part != "." && !visit(part)) return;
  }
}

void AppendComponent(std::string& path, std::string_view part) {
  if (path != "/") path += '/';
  path += part;
}

// Where a path with "/" separators starts: the root or the current directory.
std::string StartOf(const std::string& path) {
  return !path.empty() && path[0] == '/' ? std::string(1, '/') : CurrentDir();
}

// Resolves component by component, as Resolve says.
Found Walk(const std::string& p) {
  std::string result = StartOf(p);
  std::optional<Status> status;  // of result, when known
  // Nothing exists below a component that does not: later components are joined as written,
  // without looking at the disk, until a ".." climbs back above it. The result grows in place,
  // so a long path of missing folders costs its length, not its length squared.
  std::size_t missingBelow = std::string::npos;
  ForEachComponent(p, [&](std::string_view part) {
    if (part == "..") {
      const std::size_t slash = result.find_last_of('/');
      if (slash != std::string::npos) result.resize(slash == 0 ? 1 : slash);
      if (missingBelow != std::string::npos && result.size() <= missingBelow) {
        missingBelow = std::string::npos;
      }
      status.reset();
      return true;
    }
    std::optional<Match> found;
    if (missingBelow == std::string::npos) {
      found = MatchComponent(result, std::string(part));
      if (!found) missingBelow = result.size();
    }
    status = found ? found->status : Status{};
    AppendComponent(result, found ? found->name : part);
    return true;
  });
  return {result, status ? *status : StatusOf(result)};
}

// Resolve's path with its status. The disk is asked first for the path as written (every
// component exact, which the walk would choose too) and walked only when that is not there; a
// path with ".." is always walked, as a folder it climbs out of may not exist.
Found Lookup(const std::string& path) {
  // A path ends at its first NUL byte, as the C strings of the system's file calls do; the disk is
  // never asked about a name such a call would cut short.
  std::string p = path.substr(0, path.find('\0'));
  std::replace(p.begin(), p.end(), '\\', '/');
  std::string written = StartOf(p);
  bool climbs = false;
  ForEachComponent(p, [&](std::string_view part) {
    climbs = part == "..";
    if (!climbs) AppendComponent(written, part);
    return !climbs;
  });
  if (!climbs) {
    if (const Status status = StatusOf(written); status.kind != Kind::kMissing) {
      return {std::move(written), status};
    }
  }
  return Walk(p);
}

// A file opened for reading, closed when it goes; fd is negative when it did not open.
struct ReadOnlyFile {
  explicit ReadOnlyFile(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~ReadOnlyFile() {
    if (fd >= 0) ::close(fd);
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  const int fd;
};

// Reads exactly size bytes into at; false when the file ends sooner or cannot be read.
bool ReadFully(int fd, char* at, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    const ::ssize_t got = ::read(fd, at + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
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

std::string Resolve(const std::string& path) { return Lookup(path).path; }

bool SetCurrentDirectory(const std::string& path) {
  Found target = Lookup(path);
  if (target.status.kind != Kind::kDirectory) return false;
  CurrentDir() = std::move(target.path);
  return true;
}

bool FileExists(const std::string& path) { return Lookup(path).status.kind == Kind::kFile; }

bool DirectoryExists(const std::string& path) {
  return Lookup(path).status.kind == Kind::kDirectory;
}

std::optional<std::string> ResolveFile(const std::string& path) {
  Found file = Lookup(path);
  if (file.status.kind != Kind::kFile) return std::nullopt;
  return std::move(file.path);
}

std::FILE* Open(const std::string& path, const char* mode) {
  std::string m = mode ? mode : "rb";
  if (m.find('b') == std::string::npos) m += 'b';
  std::FILE* f = std::fopen(Resolve(path).c_str(), m.c_str());
  if (f && m.find_first_of("wa+") != std::string::npos) ClearCache();
  return f;
}

std::optional<std::string_view> ReadFileInto(const std::string& path, const FileRoom& room) {
  const Found file = Lookup(path);
  if (file.status.kind != Kind::kFile) return std::nullopt;
  const std::uintmax_t size = file.status.size;
  if (size > kMaxFileBytes) {
    std::fprintf(stderr, "file: %s: too large to read (%ju bytes; the limit is %ju MB)\n",
                 path.c_str(), size, kMaxFileBytes >> 20);
    return std::nullopt;
  }
  const ReadOnlyFile opened(file.path);
  if (opened.fd < 0) return std::nullopt;
  // Straight into the room; a file that has shrunk since it was looked up is not read.
  const auto bytes = static_cast<std::size_t>(size);
  char* const at = room(bytes);
  if (!ReadFully(opened.fd, at, bytes)) return std::nullopt;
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
  const Found dir = Lookup(folder);
  std::vector<DirEntry> result;
  if (dir.status.kind != Kind::kDirectory) return result;
  const auto listing = ListDirectory(dir.path);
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
  using plat::fs::Kind;
  switch (plat::fs::Lookup(path ? path : "").status.kind) {
    case Kind::kMissing:
      return INVALID_FILE_ATTRIBUTES;
    case Kind::kDirectory:
      return FILE_ATTRIBUTE_DIRECTORY;
    case Kind::kFile:
    case Kind::kOther:
      return FILE_ATTRIBUTE_NORMAL;
  }
  return INVALID_FILE_ATTRIBUTES;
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
