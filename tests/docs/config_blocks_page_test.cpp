// docs/config-blocks.md: its example file, written under a scratch game folder, and its
// one-line block are read by the game's own readers as the page says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/config_block.h"
#include "core/config_file.h"
#include "core/data_paths.h"
#include "core/engine_hooks.h"
#include "core/labelled_blocks.h"
#include "core/text_number.h"
#include "doc_pages.h"
#include "platform/fs/fs.h"
#include "platform/win/messagebox.h"
#include "scratch_folder.h"

namespace {

// The fixture writes the page's examples into a scratch game folder and makes it the current
// directory, so the tests can load them by dotted names such as example.ships. One test checks the
// blocks of the example file, the other parses the one-line block and follows its reference back
// into that file. Message boxes are collected during both, and one box fails the test. The number
// test needs no files and stands outside the fixture.
std::string Value(ConfigBlock* block, const char* key) { return GetConfigValue(key, block); }

class DocsReferenceConfigBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string page = DocsPage("config-blocks.md");
    const std::filesystem::path& folder = folder_.Path();
    std::filesystem::create_directories(folder / "scripts" / "example");
    std::ofstream(folder / "scripts" / "example" / "ships.ini") << FencedExample(page, "```ini");
    oneLine_ = FencedExample(page, "```text");
    if (!oneLine_.empty()) oneLine_.pop_back();  // the fence's line end

    // Saved before the change below; TearDown runs even when the assertion fails and needs the old
    // path.
    savedDirectory_ = plat::fs::CurrentDirectory();
    ASSERT_TRUE(plat::fs::SetCurrentDirectory(folder.string()));
    InitCoreForEngine();
    plat::win::SetMessageBoxHook([this](const char* caption, const char* text) {
      boxes_.push_back(caption + (": " + std::string(text)));
    });
  }

  // Runs before the members are destroyed: the hook points into this object, and folder_ should no
  // longer be the current directory when it goes.
  void TearDown() override {
    plat::win::SetMessageBoxHook({});
    SetBaseDataDirectory("");
    plat::fs::SetCurrentDirectory(savedDirectory_);
  }

  std::string oneLine_;
  std::vector<std::string> boxes_;

 private:
  ScratchFolder folder_{"docs_config_blocks"};
  std::string savedDirectory_;
};

TEST_F(DocsReferenceConfigBlocks, ExampleFileReadsAsThePageSays) {
  LabelledBlockCache cache;
  BlockGroup* unlabelled = cache.Load("example.ships");
  ASSERT_EQ(unlabelled->GetCount(), 1);
  ConfigBlock* scout = unlabelled->FindByName("1");
  EXPECT_EQ(Value(scout, "name"), "Scout");
  EXPECT_EQ(Value(scout, "speed"), "120");
  EXPECT_EQ(Value(scout, "escort"), "1");
  // The file's comment line must not turn up as an entry of the block after it.
  EXPECT_EQ(scout->FindByName("# Two kinds of ship."), nullptr);

  // The third part of the name is a label, which narrows the group to the one block that carries
  // it.
  BlockGroup* selected = cache.Load("example.ships.hauler");
  ASSERT_EQ(selected->GetCount(), 1);
  ConfigBlock* hauler = selected->FindByName("1");
  EXPECT_EQ(Value(hauler, "name"), "Hauler");
  EXPECT_EQ(Value(hauler, "speed"), "40");
  const std::string script = R"(call exec("echo The hauler is ready");)";
  EXPECT_EQ(Value(hauler, "script"), script);
  EXPECT_EQ(std::string(GetScript("example.ships.hauler").GetText()), script);
  // SetUp writes only ships.ini, so hauler is found here as a label and not as a file name.
  EXPECT_EQ(cache.Load("example.hauler")->GetCount(), 1);
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

TEST_F(DocsReferenceConfigBlocks, OneLineBlockNamesTheExampleFile) {
  ConfigBlock probe(true);
  ParseConfigLine(&probe, String(oneLine_.c_str()));
  EXPECT_EQ(Value(&probe, "name"), "Probe");
  EXPECT_EQ(Value(&probe, "speed"), "300");
  LabelledBlockCache cache;
  // The parsed value goes straight to the cache, so it must name exactly one block of the example
  // file.
  EXPECT_EQ(cache.Load(GetConfigValue("config", &probe))->GetCount(), 1);
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// The values the page's "Values" section reads as it says, exponents above all.
TEST(DocsReferenceConfigValues, NumbersReadByPlaceValue) {
  // A character that is no digit still takes a place, as 0: "2e3" is 2, 0, 3 and so 203. A minus
  // anywhere makes the whole number negative: "1e-6" is 1, 0, 0, 6 and so -1006.
  const struct {
    const char* text;
    double number;
  } numbers[] = {{"120", 120.0}, {"-0.5", -0.5},    {"2.25", 2.25},      {"1a", 10.0},
                 {"2e3", 203.0}, {"1e-6", -1006.0}, {"2.5e-3", -2.5003}, {"", 0.0}};
  for (const auto& number : numbers) {
    EXPECT_DOUBLE_EQ(TextToFloat(number.text), number.number) << number.text;
  }
  // The integer reader skips the point without giving it a place, so the digits join to 29, not 2
  // or 209.
  EXPECT_EQ(TextToInt("2.9"), 29);
}

}  // namespace
