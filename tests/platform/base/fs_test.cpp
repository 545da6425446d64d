#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs/fs.h"
#include "tests/support/test_paths.h"

namespace {

class FsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = plat::fs::CurrentDirectory();
    ASSERT_TRUE(plat::fs::SetCurrentDirectory(testpaths::TestData() + "/fs"));
  }
  void TearDown() override { plat::fs::SetCurrentDirectory(saved_); }
  std::string saved_;
};

TEST_F(FsTest, ResolvesWindowsPathsCaseInsensitively) {
  const std::string root = testpaths::TestData() + "/fs";
  struct Case {
    const char* path;
    const char* real;  // relative to the fixture folder
  } cases[] = {
      {"scripts\\crlf.ini", "Scripts/crlf.ini"},
      {"SCRIPTS\\SUB\\deep.CFG", "Scripts/Sub/Deep.cfg"},
      {"Scripts/lf.ini", "Scripts/lf.ini"},
      {"starsystems\\.\\..\\scripts\\lf.ini", "Scripts/lf.ini"},
      {"scripts\\missing.ini", "Scripts/missing.ini"},
      {"nowhere\\Deeper\\x.ini", "nowhere/Deeper/x.ini"},
      // Climbing back out of missing folders finds the real names again.
      {"nowhere\\..\\scripts\\lf.ini", "Scripts/lf.ini"},
      {"nowhere\\deeper\\..\\..\\SCRIPTS\\SUB\\deep.cfg", "Scripts/Sub/Deep.cfg"},
      {"scripts\\nowhere\\..\\SUB\\deep.cfg", "Scripts/Sub/Deep.cfg"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::fs::Resolve(c.path), root + "/" + c.real) << c.path;
  }
  EXPECT_TRUE(plat::fs::FileExists("scripts\\CRLF.INI"));
  EXPECT_FALSE(plat::fs::FileExists("scripts"));
  EXPECT_TRUE(plat::fs::DirectoryExists("scripts\\sub"));
  EXPECT_FALSE(plat::fs::DirectoryExists("scripts\\crlf.ini"));
}

// What a path is, as every call of the layer must agree.
enum class Seen { kMissing, kFile, kFolder, kOther };

struct PathCase {
  std::string path;
  std::string real;  // Resolve's answer below the folder the case starts in ("" for the folder)
  Seen seen;
};

void ExpectSeenAs(const std::string& base, const PathCase& c) {
  SCOPED_TRACE("path \"" + c.path + "\"");
  const std::string real = c.real.empty() ? base : base + "/" + c.real;
  EXPECT_EQ(plat::fs::Resolve(c.path), real);
  EXPECT_EQ(plat::fs::FileExists(c.path), c.seen == Seen::kFile);
  EXPECT_EQ(plat::fs::DirectoryExists(c.path), c.seen == Seen::kFolder);
  EXPECT_EQ(plat::fs::ResolveFile(c.path),
            c.seen == Seen::kFile ? std::optional<std::string>(real) : std::nullopt);
  EXPECT_EQ(plat::fs::ReadFile(c.path).has_value(), c.seen == Seen::kFile);
  const DWORD attributes = c.seen == Seen::kMissing  ? INVALID_FILE_ATTRIBUTES
                           : c.seen == Seen::kFolder ? FILE_ATTRIBUTE_DIRECTORY
                                                     : FILE_ATTRIBUTE_NORMAL;
  EXPECT_EQ(GetFileAttributesA(c.path.c_str()), attributes);
  if (c.seen != Seen::kOther) {
    std::FILE* f = plat::fs::Open(c.path, "rb");
    EXPECT_EQ(f != nullptr, c.seen != Seen::kMissing);
    if (f) std::fclose(f);
  }
  const std::string before = plat::fs::CurrentDirectory();
  EXPECT_EQ(plat::fs::SetCurrentDirectory(c.path), c.seen == Seen::kFolder);
  EXPECT_EQ(plat::fs::CurrentDirectory(), c.seen == Seen::kFolder ? real : before);
  plat::fs::SetCurrentDirectory(before);
}

// Every spelling of a path gives one answer in every call: the names on disk, and what is there.
TEST_F(FsTest, EverySpellingOfAPathIsSeenAlikeByEveryCall) {
  const std::string root = testpaths::TestData() + "/fs";
  const PathCase cases[] = {
      {"Scripts\\lf.ini", "Scripts/lf.ini", Seen::kFile},
      {"SCRIPTS\\Sub\\Deep.cfg", "Scripts/Sub/Deep.cfg", Seen::kFile},
      {"Scripts\\Sub\\deep.CFG", "Scripts/Sub/Deep.cfg", Seen::kFile},
      {"Scripts\\Sub\\..\\lf.ini", "Scripts/lf.ini", Seen::kFile},
      {"Scripts\\..\\starsystems\\..\\StarSystems", "StarSystems", Seen::kFolder},
      {".\\Scripts\\.\\Sub\\.\\Deep.cfg", "Scripts/Sub/Deep.cfg", Seen::kFile},
      {"Scripts\\\\Sub//\\Deep.cfg", "Scripts/Sub/Deep.cfg", Seen::kFile},
      {"Scripts\\Sub\\", "Scripts/Sub", Seen::kFolder},
      {"scripts\\sub//", "Scripts/Sub", Seen::kFolder},
      // A trailing separator is an empty component, left out like the others.
      {"Scripts\\lf.ini\\", "Scripts/lf.ini", Seen::kFile},
      {"", "", Seen::kFolder},
      {".", "", Seen::kFolder},
      {"Scripts\\..", "", Seen::kFolder},
      {root + "\\SCRIPTS\\LF.INI", "Scripts/lf.ini", Seen::kFile},
      {root + "/Scripts/lf.ini", "Scripts/lf.ini", Seen::kFile},
      // A folder where a file is asked, a file where a folder is.
      {"StarSystems\\zfolder.ini", "StarSystems/zfolder.ini", Seen::kFolder},
      {"starsystems\\ZFOLDER.INI", "StarSystems/zfolder.ini", Seen::kFolder},
      {"Scripts\\lf.ini\\x.ini", "Scripts/lf.ini/x.ini", Seen::kMissing},
      {"scripts\\LF.INI\\x.ini", "Scripts/lf.ini/x.ini", Seen::kMissing},
      // Missing files and middle folders are kept as written.
      {"Scripts\\none.ini", "Scripts/none.ini", Seen::kMissing},
      {"Scripts\\nowhere\\lf.ini", "Scripts/nowhere/lf.ini", Seen::kMissing},
      {"scripts\\NOWHERE\\sub\\Deep.cfg", "Scripts/NOWHERE/sub/Deep.cfg", Seen::kMissing},
  };
  for (const PathCase& c : cases) ExpectSeenAs(root, c);
}

// Folders reached through symbolic links, names that differ only in case (the exact one wins,
// else the first in sorted order) and a pipe named like a data file (refused, never opened: no
// reader waits for a writer).
TEST_F(FsTest, LinksTwinNamesAndPipesAreSeenAlikeByEveryCall) {
  namespace stdfs = std::filesystem;
  const stdfs::path dir =
      stdfs::temp_directory_path() / ("ov_fs_spellings_" + std::to_string(::getpid()));
  stdfs::remove_all(dir);
  stdfs::create_directories(dir / "real");
  std::ofstream(dir / "real" / "File.ini") << "x";
  std::ofstream(dir / "twin.ini") << "lower";
  std::ofstream(dir / "Twin.ini") << "upper";
  stdfs::create_directory_symlink("real", dir / "Link");
  stdfs::create_symlink("nowhere", dir / "Dangling");
  ASSERT_EQ(::mkfifo((dir / "pipe.ini").c_str(), 0600), 0);
  const std::string base = dir.string();
  ASSERT_TRUE(plat::fs::SetCurrentDirectory(base));
  const PathCase cases[] = {
      {"Link\\File.ini", "Link/File.ini", Seen::kFile},
      {"LINK\\file.INI", "Link/File.ini", Seen::kFile},
      {"link", "Link", Seen::kFolder},
      {"Link\\..\\real\\File.ini", "real/File.ini", Seen::kFile},
      {"Dangling", "Dangling", Seen::kMissing},
      {"dangling\\File.ini", "Dangling/File.ini", Seen::kMissing},
      {"twin.ini", "twin.ini", Seen::kFile},
      {"Twin.ini", "Twin.ini", Seen::kFile},
      {"TWIN.INI", "Twin.ini", Seen::kFile},
      {"pipe.ini", "pipe.ini", Seen::kOther},
      {"PIPE.INI", "pipe.ini", Seen::kOther},
  };
  for (const PathCase& c : cases) ExpectSeenAs(base, c);
  EXPECT_EQ(plat::fs::ReadFile("twin.ini"), "lower");
  EXPECT_EQ(plat::fs::ReadFile("TWIN.INI"), "upper");
  plat::fs::SetCurrentDirectory(testpaths::TestData() + "/fs");
  stdfs::remove_all(dir);
}

// A data file can name a path of thousands of folders (a garbled frame list, say): it resolves
// as written, in time proportional to its length, and a ".." back out of all of them still
// reaches the real file.
TEST_F(FsTest, AVeryLongPathOfMissingFoldersResolvesAsWritten) {
  const std::string root = testpaths::TestData() + "/fs";
  std::string deep, written;
  for (int i = 0; i < 20000; ++i) deep += "x\\", written += "/x";
  EXPECT_EQ(plat::fs::Resolve(deep + "lf.ini"), root + written + "/lf.ini");
  EXPECT_FALSE(plat::fs::FileExists(deep + "lf.ini"));
  std::string back = deep;
  for (int i = 0; i < 20000; ++i) back += "..\\";
  EXPECT_TRUE(plat::fs::FileExists(back + "scripts\\LF.ini"));
}

// A path ends at its first NUL byte, as a C string does: what follows is never looked up, however
// long it is, and never reaches the system's file calls.
TEST_F(FsTest, APathEndsAtItsFirstNulByte) {
  const std::string root = testpaths::TestData() + "/fs";
  std::string tail(1, '\0');
  for (int i = 0; i < 20000; ++i) tail += "x\\";
  EXPECT_EQ(plat::fs::Resolve("scripts\\lf.ini" + tail), root + "/Scripts/lf.ini");
  EXPECT_TRUE(plat::fs::FileExists("scripts\\lf.ini" + tail));
  EXPECT_EQ(plat::fs::Resolve(tail + "scripts"), root);
  EXPECT_FALSE(plat::fs::FileExists(tail + "scripts\\lf.ini"));
}

TEST_F(FsTest, CurrentDirectoryIsOwnValue) {
  const std::string root = testpaths::TestData() + "/fs";
  EXPECT_TRUE(plat::fs::SetCurrentDirectory("scripts"));
  EXPECT_EQ(plat::fs::CurrentDirectory(), root + "/Scripts");
  EXPECT_TRUE(plat::fs::FileExists("lf.ini"));
  EXPECT_FALSE(plat::fs::SetCurrentDirectory("lf.ini"));
  EXPECT_FALSE(plat::fs::SetCurrentDirectory("nowhere"));
  EXPECT_EQ(plat::fs::CurrentDirectory(), root + "/Scripts");
  EXPECT_TRUE(plat::fs::SetCurrentDirectory(".."));
  EXPECT_EQ(plat::fs::CurrentDirectory(), root);

  char small[4];
  EXPECT_FALSE(plat::fs::GetCurrentDirectory(small, sizeof small));
  char buf[4096];
  ASSERT_TRUE(plat::fs::GetCurrentDirectory(buf, sizeof buf));
  EXPECT_EQ(std::string(buf), root);
}

TEST_F(FsTest, FilesAreReadIntoTheRoomTheCallerGives) {
  std::string room = "untouched";
  std::size_t asked = 0;
  const auto read = plat::fs::ReadFileInto("scripts\\lf.ini", [&](std::size_t size) {
    asked = size;
    room.resize(size + 2, '#');
    return room.data() + 1;
  });
  ASSERT_TRUE(read);
  EXPECT_EQ(asked, 8u);
  EXPECT_EQ(*read, "a=1\nb=2\n");
  EXPECT_EQ(read->data(), room.data() + 1);
  EXPECT_EQ(room, "ua=1\nb=2\n#");
  EXPECT_EQ(*plat::fs::ReadFile("scripts\\crlf.ini"), "a=1\r\nb=2\r\n");
  const auto never = [](std::size_t) -> char* {
    ADD_FAILURE() << "no room is asked for a file that is not read";
    return nullptr;
  };
  EXPECT_FALSE(plat::fs::ReadFileInto("scripts\\none.ini", never));
  EXPECT_FALSE(plat::fs::ReadFileInto("scripts", never));
  EXPECT_FALSE(plat::fs::ReadFile("scripts\\none.ini"));
}

// A file larger than any game data is refused with a message instead of being read whole (a
// sparse file: no disk space is used).
TEST_F(FsTest, FilesAboveTheSizeLimitAreRefused) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ov_fs_big_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path big = dir / "huge.cfg";
  std::ofstream(big) << "echo(hello)";
  std::filesystem::resize_file(big, plat::fs::kMaxFileBytes + 1);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(plat::fs::ReadFile(big.string()).has_value());
  EXPECT_FALSE(plat::fs::ReadFileInto(big.string(), [](std::size_t) -> char* {
    ADD_FAILURE() << "no room is asked for a file that is refused";
    return nullptr;
  }));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("huge.cfg: too large to read (268435457 bytes; the limit is 256 MB)"),
            std::string::npos)
      << err;
  std::filesystem::resize_file(big, 11);
  EXPECT_EQ(plat::fs::ReadFile(big.string()), "echo(hello)");
  std::filesystem::remove_all(dir);
}

TEST_F(FsTest, ScansAreSortedCaseInsensitivelyWithFolders) {
  std::vector<std::string> names;
  for (const auto& e : plat::fs::Scan("starsystems\\*.ini")) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"alpha.INI", "Beta.ini", "delta.ini", "zfolder.ini"}));

  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileA("STARSYSTEMS\\?eta.*", &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, "Beta.ini");
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
  EXPECT_FALSE(FindNextFileA(h, &data));
  EXPECT_TRUE(FindClose(h));

  h = FindFirstFileA("starsystems\\z*", &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  FindClose(h);

  EXPECT_EQ(FindFirstFileA("starsystems\\*.xyz", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(FindFirstFileA("nowhere\\*", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileAttributesA("scripts\\lf.ini"), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(GetFileAttributesA("Scripts"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesA("scripts\\none"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FsTest, OpenIsBinary) {
  std::FILE* f = plat::fs::Open("SCRIPTS\\LF.INI", "r");
  ASSERT_NE(f, nullptr);
  char buf[16] = {};
  const size_t n = std::fread(buf, 1, sizeof buf, f);
  std::fclose(f);
  EXPECT_EQ(std::string(buf, n), "a=1\nb=2\n");
  EXPECT_EQ(plat::fs::Open("scripts\\none.ini", "rb"), nullptr);
}

}  // namespace
