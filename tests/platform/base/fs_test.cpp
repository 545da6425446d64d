#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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
