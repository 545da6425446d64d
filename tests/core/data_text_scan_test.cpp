#include "core/data_text_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// The marks as the rules give them, one byte after another.
DataTextMarks MarksByteWise(std::string_view text) {
  DataTextMarks marks;
  marks.stop = text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == 0) {
      marks.stop = i;
      break;
    }
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
      marks.stop = i;
      marks.loneLf = true;
      break;
    }
  }
  marks.emptyLine = text.substr(0, marks.stop).find("\r\n\r\n");
  return marks;
}

// Where every block separator before the stop starts, overlapping ones too.
std::vector<std::size_t> SeparatorsByteWise(std::string_view text, std::size_t stop) {
  std::vector<std::size_t> out;
  for (std::size_t at = text.find(kBlockSeparator);
       at != std::string_view::npos && at + kBlockSeparator.size() <= stop;
       at = text.find(kBlockSeparator, at + 1)) {
    out.push_back(at);
  }
  return out;
}

void ExpectMarks(std::string_view text, const std::string& what) {
  const DataTextMarks expected = MarksByteWise(text);
  std::vector<std::size_t> separators;
  for (const bool withSeparators : {false, true}) {
    const DataTextMarks found = ScanDataText(text, withSeparators ? &separators : nullptr);
    EXPECT_EQ(found.stop, expected.stop) << what;
    EXPECT_EQ(found.loneLf, expected.loneLf) << what;
    EXPECT_EQ(found.emptyLine, expected.emptyLine) << what;
  }
  EXPECT_EQ(separators, SeparatorsByteWise(text, expected.stop)) << what;
}

TEST(DataTextScanTest, ShortTexts) {
  const struct {
    std::string text;
    std::size_t stop;
    bool loneLf;
    std::size_t emptyLine;
  } cases[] = {
      {"", 0, false, std::string_view::npos},
      {"\n", 0, true, std::string_view::npos},
      {"\r", 1, false, std::string_view::npos},
      {std::string("\0a", 2), 0, false, std::string_view::npos},
      {"a\r\n\r\nb\n", 6, true, 1},
      {"a\r\n\r\n", 5, false, 1},
      {"a\r\n\r\r\n", 6, false, std::string_view::npos},  // a CR alone makes no empty line
      {std::string("a\r\n\0\r\n", 6), 3, false, std::string_view::npos},
  };
  for (const auto& c : cases) {
    const DataTextMarks marks = ScanDataText(c.text);
    EXPECT_EQ(marks.stop, c.stop) << c.text;
    EXPECT_EQ(marks.loneLf, c.loneLf) << c.text;
    EXPECT_EQ(marks.emptyLine, c.emptyLine) << c.text;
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
  }
}

}  // namespace
