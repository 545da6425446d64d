#include "core/data_text_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kNoLimit = std::string_view::npos;

// The mended text as the rules give it, one byte after another: every LF without a CR before it
// read as CR LF, cut to the limit, then at the first NUL.
std::string MendedByteWise(std::string_view text, std::size_t limit) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  out.resize(std::min(out.size(), limit));
  return out.substr(0, out.find('\0'));
}

// Where every block separator of the mended text starts, overlapping ones too.
std::vector<std::size_t> SeparatorsByteWise(std::string_view mended) {
  std::vector<std::size_t> out;
  for (std::size_t at = mended.find(kBlockSeparator); at != std::string_view::npos;
       at = mended.find(kBlockSeparator, at + 1)) {
    out.push_back(at);
  }
  return out;
}

// The mended text the scan gives: its own when it made one, else the text as read.
std::string MendedByScan(std::string_view text, const DataTextMarks& marks) {
  if (!marks.mended) return std::string(text.substr(0, marks.stop));
  std::string mended(marks.mended.get(), marks.stop);
  // Room for a NUL after it.
  marks.mended[marks.stop] = 0;
  return mended;
}

// The scan's marks, separators and mended text against the byte-wise rules, with and without
// the separators asked for.
void ExpectMarks(std::string_view text, const std::string& what, std::size_t limit = kNoLimit) {
  const std::string expected = MendedByteWise(text, limit);
  std::vector<std::size_t> separators;
  for (const bool withSeparators : {false, true}) {
    const DataTextMarks found = ScanDataText(text, limit, withSeparators ? &separators : nullptr);
    ASSERT_EQ(found.stop, expected.size()) << what;
    EXPECT_EQ(found.emptyLine, expected.find("\r\n\r\n")) << what;
    EXPECT_EQ(MendedByScan(text, found), expected) << what;
  }
  EXPECT_EQ(separators, SeparatorsByteWise(expected)) << what;
}

TEST(DataTextScanTest, ShortTexts) {
  const struct {
    std::string text;
    std::size_t limit;
    std::string mended;
    std::size_t emptyLine;
    bool asRead;  // the text as read is the mended text: no lone LF before the stop
  } cases[] = {
      {"", kNoLimit, "", kNoLimit, true},
      {"\n", kNoLimit, "\r\n", kNoLimit, false},
      {"\r", kNoLimit, "\r", kNoLimit, true},
      {std::string("\0a", 2), kNoLimit, "", kNoLimit, true},
      {"a\r\n\r\nb\n", kNoLimit, "a\r\n\r\nb\r\n", 1, false},
      {"a\n\nb", kNoLimit, "a\r\n\r\nb", 1, false},
      {"a\r\n\nb", kNoLimit, "a\r\n\r\nb", 1, false},
      {"a\n\r\nb", kNoLimit, "a\r\n\r\nb", 1, false},
      {"a\r\n\r\n", kNoLimit, "a\r\n\r\n", 1, true},
      {"a\r\n\r\r\n", kNoLimit, "a\r\n\r\r\n", kNoLimit, true},  // a CR alone is no line end
      {std::string("a\r\n\0\r\n", 6), kNoLimit, "a\r\n", kNoLimit, true},
      {std::string("a\n\0\n", 4), kNoLimit, "a\r\n", kNoLimit, false},
      // The limit counts the mended bytes: it may fall between an added CR and its LF, and an
      // empty line that it cuts is none.
      {"a\nb\n", 4, "a\r\nb", kNoLimit, false},
      {"a\nb\n", 5, "a\r\nb\r", kNoLimit, false},
      {"a\n\n", 4, "a\r\n\r", kNoLimit, false},
      {"a\n\n", 5, "a\r\n\r\n", 1, false},
  };
  for (const auto& c : cases) {
    const DataTextMarks marks = ScanDataText(c.text, c.limit);
    ASSERT_EQ(marks.stop, c.mended.size()) << c.text;
    EXPECT_EQ(marks.emptyLine, c.emptyLine) << c.text;
    EXPECT_EQ(marks.mended == nullptr, c.asRead) << c.text;
    EXPECT_EQ(MendedByScan(c.text, marks), c.mended) << c.text;
  }
}

// Each mark is found wherever it lies against the blocks the text is tested in, and the first
// of each kind is the one given.
TEST(DataTextScanTest, MarksAreFoundAtEveryPosition) {
  const std::string crlf = [] {
    std::string t;
    while (t.size() < 300) t += "key=value\r\n";
    return t;
  }();
  ExpectMarks(crlf, "no mark");
  for (std::size_t at = 0; at < crlf.size(); ++at) {
    const std::string where = " at " + std::to_string(at);
    std::string text = crlf;
    text[at] = '\n';  // an LF, lone unless a CR stands before it
    ExpectMarks(text, "LF" + where);
    text = crlf;
    text[at] = 0;
    ExpectMarks(text, "NUL" + where);
    text = crlf;
    text.insert(at, "\r\n");  // an empty line where at is a line's start
    ExpectMarks(text, "CR LF" + where);
    text.insert(at / 2, "\r\n");  // and a second one before it, maybe
    ExpectMarks(text, "two CR LFs" + where);
    text = crlf;
    text.insert(at, "\r\n");
    text[crlf.size() - at / 3] = '\n';
    ExpectMarks(text, "CR LF and LF" + where);
    text = crlf;
    text.insert(at, "\r\nBLOCK\r\n");  // a separator, whole where at is a line's start
    ExpectMarks(text, "separator" + where);
    text.insert(at / 2, "BLOCK\r\n");    // and one more, or a line that is no separator
    text[text.size() - 1 - at / 4] = 0;  // the text ends before, within or after them
    ExpectMarks(text, "separators and NUL" + where);
    ExpectMarks(text, "separators and a limit" + where, at + 1);
  }
}

// The same over texts whose lines end in lone LFs, and in both kinds by turns: the marks are
// found in the mended text, and the lone LFs are mended wherever they lie.
TEST(DataTextScanTest, LoneLineEndsAreMendedAtEveryPosition) {
  const auto lines = [](bool mixed) {
    std::string t;
    for (int n = 0; t.size() < 300; ++n) t += mixed && n % 2 ? "key=value\r\n" : "key=value\n";
    return t;
  };
  for (const bool mixed : {false, true}) {
    const std::string base = lines(mixed);
    const std::string kind = mixed ? " (mixed)" : " (LF)";
    ExpectMarks(base, "no mark" + kind);
    for (std::size_t at = 0; at < base.size(); ++at) {
      const std::string where = " at " + std::to_string(at) + kind;
      std::string text = base;
      text.insert(at, "\n");  // an empty line where at is a line's start
      ExpectMarks(text, "LF" + where);
      ExpectMarks(text, "LF and a limit" + where, 2 * at / 3 + 1);
      text = base;
      text.insert(at, at % 2 ? "\nBLOCK\n" : "\nBLOCK\r\n");  // a separator of lone LFs
      text.insert(at / 2, "\r\nBLOCK\n");
      ExpectMarks(text, "separators" + where);
      ExpectMarks(text, "separators and a limit" + where, at + 7);
      text[text.size() - 1 - at / 4] = 0;
      ExpectMarks(text, "separators and NUL" + where);
    }
  }
}

// Lone LFs after lines of every length up to more than two looks, wherever the text starts
// against the looks: every stretch between them is copied whole.
TEST(DataTextScanTest, LinesOfEveryLengthAreMended) {
  std::string lines;
  for (std::size_t length = 0; length < 140; ++length) {
    for (std::size_t i = 0; i < length; ++i) lines += static_cast<char>('a' + (i + length) % 26);
    lines += '\n';
  }
  for (std::size_t shift = 0; shift < 70; ++shift) {
    ExpectMarks(std::string_view(lines).substr(shift), "from " + std::to_string(shift));
  }
}

}  // namespace
