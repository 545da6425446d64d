#include "core/config_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/data_paths.h"
#include "tests/core/core_data_fixture.h"
#include "tests/core/string_printer.h"

namespace {

std::vector<std::string> Texts(BlockList& list) {
  std::vector<std::string> out;
  for (list.Rewind(); !list.IsAtEnd(); list.Advance()) {
    out.emplace_back(list.GetCurrent()->View());
  }
  return out;
}

// The "file" value of the first block, which names the file that was read.
std::string FirstFileKey(BlockList& blocks) {
  blocks.Rewind();
  if (blocks.IsAtEnd()) return "";
  ConfigBlock block(true);
  ParseConfigBlock(&block, *blocks.GetCurrent());
  return GetConfigValue("file", &block);
}

using ConfigFileTest = CoreDataTest;

TEST_F(ConfigFileTest, DataPathsFollowTheBaseDirectory) {
  const std::string base = Here() + "\\";
  EXPECT_EQ(DataPath(), base.c_str());
  EXPECT_EQ(ScriptPath(), (base + "scripts\\").c_str());
  EXPECT_EQ(GfxPath(), (base + "gfx\\").c_str());
  EXPECT_EQ(SoundPath(), (base + "sound\\").c_str());
  EXPECT_TRUE(FileExists("scripts\\menu.ini"));
  EXPECT_TRUE(FileExists("SCRIPTS\\MENU.INI"));
  EXPECT_FALSE(FileExists("scripts\\absent.ini"));
  EXPECT_FALSE(FileExists("scripts"));
  EXPECT_FALSE(FileExists(nullptr));
  EXPECT_TRUE(DirectoryExists("scripts"));
  EXPECT_FALSE(DirectoryExists("absent"));
  EXPECT_EQ(Here(), DataFolder());
}

TEST_F(ConfigFileTest, CrLfAndLfFilesReadAlike) {
  BlockList crlf(true);
  BlockList lf(true);
  LoadConfigBlocks(&crlf, "blocks_crlf.ini", -1);
  LoadConfigBlocks(&lf, "blocks_lf.ini", -1);
  EXPECT_TRUE(boxes_.empty());
  ASSERT_EQ(crlf.GetCount(), 3);
  EXPECT_EQ(Texts(crlf), Texts(lf));
  // The separator lines and the blank lines around them are gone.
  const std::vector<std::string> texts = Texts(crlf);
  EXPECT_EQ(texts[1].substr(0, 16), "type=gameobject\r");
  EXPECT_EQ(texts[0].substr(texts[0].size() - 10), "END SCRIPT");

  ConfigBlock first(true);
  crlf.Rewind();
  ParseConfigBlock(&first, *crlf.GetCurrent());
  EXPECT_STREQ(GetConfigValue("name ", &first), "Viper");
  EXPECT_STREQ(GetConfigValue("script", &first), "$a = 1;$b = 2;");
  EXPECT_STREQ(GetConfigValue("flag", &first), "1");
  ConfigBlock last(true);
  crlf.Advance();
  crlf.Advance();
  ParseConfigBlock(&last, *crlf.GetCurrent());
  EXPECT_EQ(GetBlockType(&last), "planet");
  EXPECT_FALSE(last.FindNodeByName("script"));  // its section never ends
  // The cursor of a loaded list is at its start.
  BlockList again(true);
  LoadConfigBlocks(&again, "blocks_crlf.ini", -1);
  EXPECT_EQ(std::string(again.GetCurrent()->View()), texts[0]);
}

TEST_F(ConfigFileTest, ByteLimitAndSeparatorOnTheFirstLine) {
  EXPECT_EQ(ReadTextFile("menu.ini", 4), "file");
  EXPECT_EQ(ReadTextFile("menu.ini", -1), "file=menu\r\n");
  EXPECT_EQ(Here(), DataFolder());
  BlockList blocks(true);
  LoadConfigBlocks(&blocks, "startblock.ini", -1);
  ASSERT_EQ(blocks.GetCount(), 2);
  ConfigBlock first(true);
  blocks.Rewind();
  ParseConfigBlock(&first, *blocks.GetCurrent());
  EXPECT_STREQ(GetConfigValue("BLOCK", &first), "1");
  EXPECT_STREQ(GetConfigValue("file", &first), "startblock");
}

TEST_F(ConfigFileTest, MissingFileShowsTheReadBoxAndGivesNoBlock) {
  BlockList blocks(true);
  LoadConfigBlocks(&blocks, "absent.ini", -1);
  EXPECT_EQ(blocks.GetCount(), 0);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].first, "Script read failed");
  EXPECT_EQ(boxes_[0].second, "File  " + Here() + "/scripts\\absent.ini not found!");
  EXPECT_EQ(Here(), DataFolder());
  EXPECT_EQ(GetScript("absent"), "");
}

TEST_F(ConfigFileTest, MissingScriptsFolderIsReportedAndReadingGoesOn) {
  ASSERT_TRUE(plat::fs::SetCurrentDirectory(DataFolder() + "/noscripts"));
  InitCoreForEngine();
  EXPECT_EQ(ReadTextFile("readme.txt", -1), "This folder has no scripts folder.\r\n");
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], Box("OV:V error", "Could not change to directory scripts"));
}

TEST_F(ConfigFileTest, TextEndsAtTheFirstNul) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ov_core_nul_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "scripts");
  {
    std::ofstream out(folder / "scripts" / "nul.ini", std::ios::binary);
    out << std::string("a=1\0b=2", 7);
  }
  ASSERT_TRUE(plat::fs::SetCurrentDirectory(folder.string()));
  InitCoreForEngine();
  EXPECT_EQ(ReadTextFile("nul.ini", -1), "a=1");
  std::filesystem::remove_all(folder);
}

struct DottedCase {
  const char* name;
  const char* file;  // the "file" key of the file read; "" when none was read
  const char* selector;
};

TEST_F(ConfigFileTest, DottedNamesSelectFolderFileAndSelector) {
  const DottedCase cases[] = {
      {"effects.lightbeam", "effects/lightbeam", ""},  // a folder, matched without case
      {"EFFECTS.LIGHTBEAM", "effects/lightbeam", ""},
      {"sounds.boom", "sounds", "boom"},              // no folder: the file and a selector
      {"ai.basic.ai_test1", "ai/basic", "ai_test1"},  // a folder, a file and a selector
      {"a.b.c", "a", "c"},                            // the middle part is dropped
      {"menu", "menu", ""},
      {"ai.basic", "ai/basic", ""},
  };
  for (const auto& c : cases) {
    BlockList blocks(true);
    const String selector = LoadConfigFile(&blocks, c.name);
    EXPECT_EQ(FirstFileKey(blocks), c.file) << c.name;
    EXPECT_EQ(selector, c.selector) << c.name;
    EXPECT_EQ(Here(), DataFolder()) << c.name;
  }
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(ConfigFileTest, GetScriptPicksTheFirstSelectedBlockWithAScript) {
  EXPECT_EQ(GetScript("ai.basic.ai_test2"), "call two();");
  EXPECT_EQ(GetScript("ai.basic.ai_test1"), "call one();");
  EXPECT_EQ(GetScript("ai.basic.AI_TEST1"), "");  // labels compare exactly
  EXPECT_EQ(GetScript("ai.basic.none"), "");
  // No selector: the first block that has a script (the first block has none).
  EXPECT_EQ(GetScript("ai.basic"), "call one();");
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(ConfigFileTest, ScanDirectoryListsMatchesSortedByName) {
  const String pattern = ScriptPath() + "starsystems\\*.ini";
  auto names = ScanDirectory(pattern.GetText());
  EXPECT_EQ(Texts(*names),
            (std::vector<std::string>{"Alpha.ini", "beta.ini", "Gamma.INI", "zeta.ini"}));
  auto none = ScanDirectory((ScriptPath() + "starsystems\\*.xyz").GetText());
  EXPECT_EQ(none->GetCount(), 0);
}

// Files written into a temporary data folder, read through the files layer.
class ConfigTextTest : public CoreDataTest {
 protected:
  void SetUp() override {
    CoreDataTest::SetUp();
    folder_ =
        std::filesystem::temp_directory_path() / ("ov_core_text_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_ / "scripts");
    ASSERT_TRUE(plat::fs::SetCurrentDirectory(folder_.string()));
    InitCoreForEngine();
  }
  void TearDown() override {
    CoreDataTest::TearDown();
    std::filesystem::remove_all(folder_);
  }
  void Write(const std::string& bytes) {
    std::ofstream(folder_ / "scripts" / "t.ini", std::ios::binary) << bytes;
    plat::fs::ClearCache();
  }

  std::filesystem::path folder_;
};

struct SplitCase {
  const char* name;
  std::string file;
  std::vector<std::string> blocks;
};

TEST_F(ConfigTextTest, BlocksOfLineEndMixturesAndSeparatorsAtTheEnds) {
  const SplitCase cases[] = {
      {"empty file", "", {}},
      {"CR LF only", "a=1\r\nBLOCK\r\nb=2", {"a=1", "b=2"}},
      {"a lone LF turns every LF", "a=1\nBLOCK\r\nb=2\n", {"a=1", "b=2\r\n"}},
      {"a lone LF at the start", "\nBLOCK\r\nb", {"", "b"}},
      {"a lone CR stays", "a\rBLOCK\r\nb", {"a\rBLOCK\r\nb"}},
      {"separator first", "\r\nBLOCK\r\nb", {"", "b"}},
      {"separator last never splits", "a\r\nBLOCK\r\n", {"a\r\nBLOCK\r\n"}},
      {"separator alone", "\r\nBLOCK\r\n", {"\r\nBLOCK\r\n"}},
      {"two separators in a row", "a\r\nBLOCK\r\nBLOCK\r\nb", {"a", "BLOCK\r\nb"}},
      {"BLOCK inside lines",
       "xBLOCK\r\nBLOCKS\r\n BLOCK\r\nBLOC",
       {"xBLOCK\r\nBLOCKS\r\n BLOCK\r\nBLOC"}},
      {"blank lines around a separator", "a\r\n\r\nBLOCK\r\n\r\nb", {"a", "b"}},
      {"three line ends keep two", "a\r\n\r\n\r\nb", {"a\r\n\r\nb"}},
      {"four line ends keep two", "a\r\n\r\n\r\n\r\nb", {"a\r\n\r\nb"}},
      {"five line ends keep three", "a\r\n\r\n\r\n\r\n\r\nb", {"a\r\n\r\n\r\nb"}},
      {"line ends at both ends", "\r\n\r\na\r\n\r\n", {"\r\na\r\n"}},
      {"LF pairs become one CR LF", "a\n\nBLOCK\n\nb", {"a", "b"}},
      {"text after a NUL is gone", std::string("a\r\nBLOCK\r\nb\0\r\nBLOCK\r\nc", 20), {"a", "b"}},
  };
  for (const auto& c : cases) {
    Write(c.file);
    BlockList blocks(true);
    LoadConfigBlocks(&blocks, "t.ini", -1);
    EXPECT_EQ(Texts(blocks), c.blocks) << c.name;
    // Blocks are set texts of their own length, as copies of them are.
    for (blocks.Rewind(); !blocks.IsAtEnd(); blocks.Advance()) {
      const String& block = *blocks.GetCurrent();
      EXPECT_TRUE(block.IsSet()) << c.name;
      EXPECT_EQ(std::strlen(block.GetText()), static_cast<std::size_t>(block.GetLength()))
          << c.name;
      EXPECT_EQ(String(block), block) << c.name;
    }
  }
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(ConfigTextTest, ByteLimitCountsTheConvertedText) {
  const struct {
    const char* file;
    int maxBytes;
    const char* text;
  } cases[] = {
      {"a\nb\n", 2, "a\r"},  // the cut falls between the CR and the LF it added
      {"a\nb\n", 3, "a\r\n"}, {"a\r\nb\n", 4, "a\r\nb"},  // one lone LF converts the whole text
      {"ab", 9, "ab"},        {"", 1, ""},
  };
  for (const auto& c : cases) {
    Write(c.file);
    EXPECT_EQ(ReadTextFile("t.ini", c.maxBytes), c.text) << c.file << " " << c.maxBytes;
    BlockList blocks(true);
    LoadConfigBlocks(&blocks, "t.ini", c.maxBytes);
    EXPECT_EQ(Texts(blocks),
              *c.text ? std::vector<std::string>{c.text} : std::vector<std::string>{})
        << c.file;
  }
}

// Parsed blocks read their texts from storage of their own: they outlive the block list they
// were parsed from, and copies and moved-out entries outlive them.
TEST_F(ConfigTextTest, ParsedBlocksOutliveTheirFileAndHandOverCopies) {
  Write("type=craft\r\nname = Viper \r\nSCRIPT\r\na;\r\nb;\r\nEND SCRIPT\r\nBLOCK\r\nx=1");
  auto block = std::make_unique<ConfigBlock>(true);
  {
    BlockList blocks(true);
    LoadConfigBlocks(&blocks, "t.ini", -1);
    ASSERT_EQ(blocks.GetCount(), 2);
    ParseConfigBlock(block.get(), *blocks.GetCurrent());
    ParseConfigLine(block.get(), String("extra=2|flag"));
  }
  EXPECT_STREQ(GetConfigValue("name ", block.get()), "Viper");
  EXPECT_STREQ(GetConfigValue("script", block.get()), "a;b;");
  EXPECT_STREQ(GetConfigValue("flag", block.get()), "1");
  const String copy = *block->FindByName("type");
  ConfigBlock other(true);
  block->Rewind();
  block->MoveNextTo(other);  // the "type" entry
  EXPECT_EQ(block->GetCount(), 5);
  block.reset();
  EXPECT_EQ(copy, "craft");
  ASSERT_EQ(other.GetCount(), 1);
  EXPECT_STREQ(other.GetCurrentKey(), "type");
  EXPECT_EQ(*other.GetCurrent(), "craft");
}

}  // namespace
