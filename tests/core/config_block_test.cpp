#include "core/config_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/core/string_printer.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries EntriesOf(ConfigBlock& block) {
  Entries out;
  for (block.Rewind(); !block.IsAtEnd(); block.Advance()) {
    const std::string key = block.GetCurrentKey();
    out.emplace_back(key, std::string(block.GetCurrent()->View()));
  }
  return out;
}

Entries Parse(const std::string& text) {
  ConfigBlock block(true);
  ParseConfigBlock(&block, String::FromBytes(text.data(), static_cast<std::int32_t>(text.size())));
  return EntriesOf(block);
}

struct BlockCase {
  const char* name;
  std::string text;
  Entries expected;
};

TEST(ConfigBlockTest, LinesOfABlock) {
  const BlockCase cases[] = {
      {"blanks around the equals sign", "key = value \r\n", {{"key ", "value"}}},
      {"flags and empty values",
       "a=\r\nbare\r\n=x\r\n\r\nb=2",
       {{"a", "1"}, {"bare", "1"}, {"b", "2"}}},
      {"value keeps inner equals", "cmd=a=b", {{"cmd", "a=b"}}},
      {"comment only at the first character", "#x=1\r\n #y=2", {{" #y", "2"}}},
      {"script section",
       "SCRIPT\r\n$a = 1;\r\n$b = 2;\r\nEND SCRIPT",
       {{"script", "$a = 1;$b = 2;"}, {"END SCRIPT", "1"}}},
      {"named section key is trimmed",
       "SCRIPT=main \r\nx;\r\nEND SCRIPT",
       {{"main", "x;"}, {"END SCRIPT", "1"}}},
      {"blank before the equals sign names no section",
       "SCRIPT =main\r\nx;\r\nEND SCRIPT",
       {{"script", "x;"}, {"END SCRIPT", "1"}}},
      {"comment inside a section",
       "SCRIPT\r\na;\r\n#b;\r\nc;\r\nEND SCRIPT",
       {{"script", "a;c;"}, {"END SCRIPT", "1"}}},
      {"SCRIPT inside a section restarts it",
       "SCRIPT\r\nlost;\r\nSCRIPT=two\r\nkept;\r\nEND SCRIPT",
       {{"two", "kept;"}, {"END SCRIPT", "1"}}},
      {"open section at the end is dropped", "a=1\r\nSCRIPT\r\nx;", {{"a", "1"}}},
      {"END SCRIPT outside a section is a flag",
       "END SCRIPT\r\nz=1",
       {{"END SCRIPT", "1"}, {"z", "1"}}},
      {"keys keep their case and duplicates",
       "Type=a\r\ntype=b\r\ntype=c",
       {{"Type", "a"}, {"type", "b"}, {"type", "c"}}},
      {"empty text", "", {}},
      {"lines longer than a look",
       "a_key_of_more_than_thirty_two_bytes_=1\r\nk=" + std::string(70, 'v') + "=w\r\n" +
           std::string(40, 'f'),
       {{"a_key_of_more_than_thirty_two_bytes_", "1"},
        {"k", std::string(70, 'v') + "=w"},
        {std::string(40, 'f'), "1"}}},
      {"a lone LF is no line end",
       "a=1\nb=2\r\n\nc=3\r\nd",
       {{"a", "1\nb=2"}, {"\nc", "3"}, {"d", "1"}}},
      {"a line end at the end stays in the last line",
       "x=1\r\nflag\r\n",
       {{"x", "1"}, {"flag\r\n", "1"}}},
      {"line ends in a row", "a=1\r\n\r\n\r\r\n=b\r\nc", {{"a", "1"}, {"\r", "1"}, {"c", "1"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.text), c.expected) << c.name;
}

TEST(ConfigBlockTest, OneLineBlocks) {
  ConfigBlock block(true);
  ParseConfigLine(&block, "x=0|y=0|z=0");
  EXPECT_EQ(EntriesOf(block), (Entries{{"x", "0"}, {"y", "0"}, {"z", "0"}}));
  ConfigBlock leading(true);
  ParseConfigLine(&leading, "|jumppoint=jp1|config=effects.ps");
  EXPECT_EQ(EntriesOf(leading), (Entries{{"jumppoint", "jp1"}, {"config", "effects.ps"}}));
  ConfigBlock longer(true);
  const std::string name(50, 'n');
  ParseConfigLine(&longer, String(("a=" + name + "||b|").c_str()));
  EXPECT_EQ(EntriesOf(longer), (Entries{{"a", name}, {"b|", "1"}}));
}

// The entries of key=value lines and flags (no comments, no script sections) by the rules, one
// line after another: lines split at the separator as String::Split splits, left to right (a
// separator overlapping the one before is none; one within the last bytes splits nothing).
Entries EntriesByTheRules(const std::string& text, const std::string& separator) {
  const auto trim = [](std::string piece) {
    const std::size_t first = piece.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    return piece.substr(first, piece.find_last_not_of(" \t\r\n") - first + 1);
  };
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator);
       at != std::string::npos && at + separator.size() < text.size();
       at = text.find(separator, start)) {
    lines.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  Entries out;
  for (const std::string& line : lines) {
    const std::size_t equals = line.find('=');
    if (line.empty() || equals == 0) continue;
    const std::string value = equals == std::string::npos ? "" : trim(line.substr(equals + 1));
    out.emplace_back(line.substr(0, equals), value.empty() ? "1" : value);
  }
  return out;
}

// Lines are looked at many bytes at a time: each line end, "=" and separator is read right
// wherever it lies against those looks (a line start moved over every position of them), with
// separators of one byte, of two, and of two alike (which may overlap).
TEST(ConfigBlockTest, LinesAreReadAtEveryPosition) {
  for (const std::string separator : {"\r\n", "|", "::"}) {
    for (std::size_t shift = 0; shift < 140; ++shift) {
      const std::string& sep = separator;
      std::string text = std::string(shift % 7, ' ') + std::string(shift, 'k') + "=1" + sep +
                         "long=" + std::string(shift % 67, 'v') + "=w " + sep + "flag" + sep + sep +
                         "=skipped" + sep + std::string(shift % 5, ':') + "a = b" + sep + "\r" +
                         sep + std::string(70, 'x') + "=" + std::string(shift % 3, 'y');
      if (shift % 2) text += sep;
      ConfigBlock block(true);
      ParseBlock(&block, separator.c_str(),
                 String::FromBytes(text.data(), static_cast<std::int32_t>(text.size())));
      EXPECT_EQ(EntriesOf(block), EntriesByTheRules(text, separator))
          << "separator \"" << separator << "\", shift " << shift;
    }
  }
}

TEST(ConfigBlockTest, LookupsGiveTheFirstEntry) {
  ConfigBlock block(true);
  ParseConfigBlock(&block, String("type=craft\r\ntype=planet\r\nspeed= 12 \r\nempty="));
  EXPECT_EQ(GetBlockType(&block), "craft");
  EXPECT_STREQ(GetConfigValue("speed", &block), "12");
  EXPECT_EQ(block.GetCurrentName(), "speed");  // the cursor is left on the entry
  EXPECT_STREQ(GetConfigValue("empty", &block), "1");
  EXPECT_STREQ(GetConfigValue("missing", &block), "");
  EXPECT_STREQ(GetConfigValue("speed", nullptr), "");
  EXPECT_EQ(GetBlockType(nullptr), "");
  ConfigBlock untyped(true);
  ParseConfigBlock(&untyped, String("a=1"));
  EXPECT_EQ(GetBlockType(&untyped), "");
}

// A copy (a clone's configuration) follows its source's entries that have a value, after the
// entries it already has, and outlives the source; its entries leave like any other.
TEST(ConfigBlockTest, CopiedEntriesFollowTheSourceAndOutliveIt) {
  auto source = std::make_unique<ConfigBlock>(true);
  ParseConfigLine(source.get(), "config=crafts.fighter|name=gun|name=twin|empty=");
  source->Add(nullptr, "novalue");
  source->Add(new String(""), "blank");
  ConfigBlock copy(true);
  ParseConfigLine(&copy, "x=1");
  CopyConfigEntries(&copy, source.get());
  CopyConfigEntries(&copy, nullptr);
  CopyConfigEntries(nullptr, source.get());
  source.reset();
  EXPECT_EQ(EntriesOf(copy), (Entries{{"x", "1"},
                                      {"config", "crafts.fighter"},
                                      {"name", "gun"},
                                      {"name", "twin"},
                                      {"empty", "1"},
                                      {"blank", ""}}));
  EXPECT_TRUE(copy.FindNodeByName("config"));
  copy.RemoveCurrent();
  EXPECT_STREQ(GetConfigValue("name", &copy), "gun");
  EXPECT_STREQ(GetConfigValue("config", &copy), "");
  ConfigBlock empty(true);
  CopyConfigEntries(&copy, &empty);
  EXPECT_EQ(copy.GetCount(), 5);
  // Later copies into the same list make room of their own; the earlier entries stay.
  ConfigBlock many(true);
  for (int i = 0; i < 20; ++i) many.Add(new String(std::to_string(i).c_str()), "n");
  CopyConfigEntries(&copy, &many);
  CopyConfigEntries(&copy, &many);
  EXPECT_EQ(copy.GetCount(), 45);
  EXPECT_STREQ(GetConfigValue("name", &copy), "gun");
  EXPECT_STREQ(GetConfigValue("n", &copy), "0");
  EXPECT_EQ(EntriesOf(copy).back(), (Entries::value_type{"n", "19"}));
}

}  // namespace
