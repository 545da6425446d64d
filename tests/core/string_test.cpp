#include "core/string.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <string_view>
#include <vector>

#include "core/named_list.h"
#include "tests/core/string_printer.h"

namespace {

std::vector<std::string> Pieces(NamedList<String>& list) {
  std::vector<std::string> out;
  for (list.Rewind(); !list.IsAtEnd(); list.Advance()) {
    out.emplace_back(list.GetCurrent()->View());
  }
  return out;
}

TEST(StringTest, UnsetStringReadsAsEmptyAndStaysUnsetWhereTheRulesSay) {
  String s;
  EXPECT_STREQ(s.GetText(), "");
  EXPECT_EQ(s.GetLength(), 0);
  EXPECT_FALSE(s.IsSet());
  EXPECT_EQ(s.Find('x'), 0);
  EXPECT_EQ(s.ReverseFind('x'), 0);
  const String mid = s.Mid(0, -1);
  EXPECT_TRUE(mid.IsSet());
  EXPECT_EQ(mid.GetLength(), 0);
  s.SetMid(0, 1);
  EXPECT_FALSE(s.IsSet());
  EXPECT_TRUE(s == "");
  EXPECT_TRUE(s == nullptr);
  EXPECT_FALSE(s.CompareAt(0, 0, ""));
  EXPECT_STREQ(s.MidText(0, -1).get(), "");
  EXPECT_EQ(s.MidText(0, -1).get(), kSharedEmptyText);
  EXPECT_STREQ(String::GetText(nullptr), "");
}

TEST(StringTest, CopiesAndAssignmentsAreSetAndDeep) {
  const String unset;
  const String copy(unset);
  EXPECT_TRUE(copy.IsSet());

  String a("hello");
  String b(a);
  b = "world";
  EXPECT_EQ(a, "hello");
  EXPECT_EQ(b, "world");
  EXPECT_EQ(a.GetCapacity(), 6);

  // Assigning a String its own text leaves it unchanged.
  a = a.GetText();
  EXPECT_EQ(a, "hello");
  const String& same = a;  // through a reference: clang warns of a plain self-assignment
  a = same;
  EXPECT_EQ(a, "hello");

  String moved(std::move(b));
  EXPECT_EQ(moved, "world");
  EXPECT_STREQ(b.GetText(), "");  // NOLINT(bugprone-use-after-move): moved-from is empty

  EXPECT_EQ(StringFromText(nullptr), "");
  EXPECT_TRUE(StringFromText(&unset).IsSet());
}

TEST(StringTest, FromBytesKeepsEmbeddedNulsUpToTheLength) {
  const String s = String::FromBytes("a\0b", 3);
  EXPECT_EQ(s.GetLength(), 3);
  const String copy(s);
  EXPECT_EQ(copy.View(), std::string_view("a\0b", 3));
}

struct MidCase {
  const char* text;
  int start;
  int count;
  const char* expected;
};

TEST(StringTest, MidClampsToTheText) {
  const MidCase cases[] = {
      {"abc", 1, -1, "bc"}, {"abc", 2, 5, "c"},           {"abc", 3, 1, ""},
      {"abc", 0, 0, ""},    {"abc", 0, 3, "abc"},         {"abc", 9, -1, ""},
      {"abc", 1, 1, "b"},   {"abc", 0, -5, ""},           {"abc", -1, 2, ""},
      {"", 0, -1, ""},      {"abc", 1, 2147483647, "bc"},
  };
  for (const auto& c : cases) {
    const String s(c.text);
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.start) + " " +
                 std::to_string(c.count));
    EXPECT_EQ(s.Mid(c.start, c.count), c.expected);
    EXPECT_STREQ(s.MidText(c.start, c.count).get(), c.expected);
    String t(c.text);
    t.SetMid(c.start, c.count);
    EXPECT_EQ(t, c.expected);
  }
}

TEST(StringTest, FindReportsAbsenceWithTheLength) {
  const String abc("abc");
  EXPECT_EQ(abc.Find('z'), 3);
  EXPECT_EQ(abc.Find('b'), 1);
  EXPECT_EQ(abc.ReverseFind('z'), 3);
  EXPECT_EQ(String("abcb").ReverseFind('b'), 3);
  EXPECT_EQ(String("abcb").Find('b'), 1);
  EXPECT_EQ(IndexOfChar('c', "abc"), 2);
  EXPECT_EQ(IndexOfChar('z', "abc"), -1);
  EXPECT_EQ(IndexOfChar('\0', "abc"), -1);
  EXPECT_EQ(IndexOfChar('a', nullptr), -1);
}

TEST(StringTest, CompareAtNeedsAFullNonEmptyMatchInsideTheText) {
  const String s("SCRIPT=main");
  EXPECT_TRUE(s.CompareAt(0, 6, "SCRIPT"));
  EXPECT_TRUE(s.CompareAt(7, 4, "main"));
  EXPECT_FALSE(s.CompareAt(7, 5, "main"));  // count differs from the text's length
  EXPECT_FALSE(s.CompareAt(8, 4, "main"));  // runs past the end
  EXPECT_FALSE(s.CompareAt(0, -1, "SCRIPT"));
  EXPECT_FALSE(s.CompareAt(0, 0, ""));
  EXPECT_FALSE(s.CompareAt(0, 6, "script"));  // case-sensitive
  EXPECT_FALSE(s.CompareAt(0, 6, nullptr));
}

TEST(StringTest, EqualityRules) {
  EXPECT_TRUE(String("abc") == "abc");
  EXPECT_FALSE(String("abc") == "abd");
  EXPECT_FALSE(String("abc") == "");
  EXPECT_FALSE(String("abc") == nullptr);
  EXPECT_TRUE(String("") == nullptr);
  EXPECT_FALSE(String("") == "x");
  EXPECT_TRUE(String().EqualsString(String("")));
  EXPECT_TRUE(String("ab").EqualsString(String("ab")));
  EXPECT_FALSE(String("ab").EqualsString(String("abc")));
  EXPECT_FALSE(String("ab").EqualsString(String("ac")));
}

TEST(StringTest, ConcatenationRecordsCapacityEqualToLength) {
  const String joined = String("ab").ConcatString(String("cd"));
  EXPECT_EQ(joined, "abcd");
  EXPECT_EQ(joined.GetLength(), 4);
  EXPECT_EQ(joined.GetCapacity(), 4);
  EXPECT_TRUE(joined.IsSet());
  EXPECT_EQ(String("x") + nullptr, "x");
  EXPECT_EQ(String() + "y", "y");
  EXPECT_EQ(String("x").ConcatInt(-12), "x-12");
  EXPECT_EQ(String("x").ConcatInt(-2147483647 - 1), "x-2147483648");
  EXPECT_EQ(String("x").ConcatFloat(3.14159f), "x3.14");
}

TEST(StringTest, ConcatFloatFormatsTwoDecimalsForAnyValue) {
  const std::pair<float, const char*> cases[] = {
      {0.5f, "0.50"}, {123.456f, "123.46"}, {-1.0f, "-1.00"}, {0.0f, "0.00"}, {7.0f, "7.00"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(String().ConcatFloat(value), expected);
  // The largest float has 39 digits before the point; the text must hold all of them.
  const String big = String("v=").ConcatFloat(FLT_MAX);
  EXPECT_EQ(big.GetLength(), 2 + 39 + 3);
  EXPECT_EQ(String().ConcatFloat(-FLT_MAX).GetLength(), 1 + 39 + 3);
}

TEST(StringTest, ReplaceAllDoesNotRescanWhatItWrote) {
  String s("\r\n\r\n\r\n\r\n");
  s.ReplaceAll("\r\n\r\n", "\r\n");
  EXPECT_EQ(s, "\r\n\r\n");
  String t("aaa");
  t.ReplaceAll("a", "aa");
  EXPECT_EQ(t, "aaaaaa");
  String u("a.b.c");
  u.ReplaceAll(".", "");
  EXPECT_EQ(u, "abc");
  String v("same");
  v.ReplaceAll("", "x");
  EXPECT_EQ(v, "same");
  String w("n\nn");
  w.ReplaceAll("\n", " ");
  EXPECT_EQ(w, "n n");
}

TEST(StringTest, WhitespaceTrimAndFirstWord) {
  EXPECT_TRUE(String().IsWhitespace());
  EXPECT_TRUE(String(" \t\r\n").IsWhitespace());
  EXPECT_FALSE(String(" x ").IsWhitespace());
  EXPECT_TRUE(String::IsWhitespace(nullptr));

  const std::pair<const char*, const char*> trims[] = {
      {" \tx y \r\n", "x y"}, {"   ", ""}, {"", ""}, {"a", "a"}, {"\ta\t", "a"}, {"a b", "a b"},
  };
  for (const auto& [text, expected] : trims) {
    const String t = String::Trim(String(text));
    EXPECT_EQ(t, expected) << '"' << text << '"';
    EXPECT_TRUE(t.IsSet());
  }
  EXPECT_EQ(String::Trim(String()), "");

  const std::pair<const char*, const char*> words[] = {
      {"  move  ship 3", "move"}, {"\t\r\n", ""}, {"", ""}, {"one", "one"}, {"a\tb", "a"},
  };
  for (const auto& [text, expected] : words) EXPECT_EQ(FirstWord(text), expected) << text;
  EXPECT_EQ(FirstWord(nullptr), "");
}

struct StringSplitCase {
  const char* text;
  const char* separator;
  int limit;
  std::vector<std::string> pieces;
};

TEST(StringTest, SplitTable) {
  const int all = 999999999;
  const StringSplitCase cases[] = {
      {"a,b,,c", ",", all, {"a", "b", "", "c"}},
      {"a,b,", ",", all, {"a", "b,"}},  // a separator in the last m characters never splits
      {",", ",", all, {","}},
      {",a", ",", all, {"", "a"}},
      {"x\r\ny\r\n", "\r\n", all, {"x", "y\r\n"}},
      {"a,b", ",", 1, {"a", "b"}},
      {"a,b,c", ",", 1, {"a", "b,c"}},
      {"a,b,c", ",", 0, {"a,b,c"}},
      {"abc", ",", all, {"abc"}},
      {"abc", "", all, {"abc"}},
      {"", ",", all, {}},
      {"a||b||", "||", all, {"a", "b||"}},
  };
  for (const auto& c : cases) {
    NamedList<String> out(true);
    const String text(c.text);
    String::Split(&out, c.separator, &text, c.limit);
    // The cursor is back on the sentinel: GetCurrent yields the first piece.
    if (!c.pieces.empty()) {
      EXPECT_EQ(std::string(out.GetCurrent()->View()), c.pieces[0]);
    }
    EXPECT_EQ(Pieces(out), c.pieces) << c.text << " / " << c.separator;
  }
  NamedList<String> out(true);
  const String unset;
  String::Split(&out, ",", &unset, all);
  EXPECT_EQ(out.GetCount(), 0);
}

// The pieces as the splitting rule gives them, searched with std::string_view::find.
std::vector<std::string> PiecesByFind(std::string_view text, std::string_view separator,
                                      int limit) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (int n = 1; n <= limit; ++n) {
    const std::size_t hit = text.find(separator, start);
    if (hit == std::string_view::npos || hit + separator.size() >= text.size()) break;
    pieces.emplace_back(text.substr(start, hit - start));
    start = hit + separator.size();
  }
  if (start < text.size()) pieces.emplace_back(text.substr(start));
  return pieces;
}

// Separators are found wherever they lie against the stretches of 64 bytes the text is
// searched in, also in runs where they overlap and at the very end.
TEST(StringTest, SplitFindsSeparatorsAtEveryPosition) {
  for (const std::string separator : {"|", "\r\n", "||"}) {
    for (const std::size_t size : {1u, 15u, 63u, 64u, 65u, 66u, 127u, 128u, 130u}) {
      for (std::size_t at = 0; at < size; ++at) {
        std::string text(size, 'x');
        text.replace(at, separator.size(), separator);
        text.replace((at * 7 + 3) % size, 3, "|||");  // a run, maybe cut by the end
        text.resize(size);
        for (const int limit : {999999999, 2}) {
          NamedList<String> out(true);
          const String whole = String::FromBytes(text.data(), static_cast<std::int32_t>(size));
          String::Split(&out, separator.c_str(), &whole, limit);
          EXPECT_EQ(Pieces(out), PiecesByFind(text, separator, limit))
              << separator.size() << " " << size << " " << at << " " << limit;
        }
      }
    }
  }
}

TEST(StringTest, SplitAppendsToWhatTheListHolds) {
  NamedList<String> out(true);
  out.Add(new String("first"), "k");
  const String text("a b");
  String::Split(&out, " ", &text, 999999999);
  EXPECT_EQ(Pieces(out), (std::vector<std::string>{"first", "a", "b"}));
  out.Rewind();
  EXPECT_EQ(out.GetCurrent()->View(), "first");
}

TEST(StringTest, NumberReadings) {
  EXPECT_EQ(String("-15").ToInt(), -15);
  EXPECT_DOUBLE_EQ(String("2.5").ToFloat(), 2.5);
  EXPECT_EQ(String::ToInt(nullptr), 0);
  EXPECT_EQ(String::ToFloat(nullptr), 0.0);
  const String s("0.25");
  EXPECT_DOUBLE_EQ(String::ParseFloat(&s), 0.25);
  EXPECT_DOUBLE_EQ(String::ParseFloatOrZero(&s), 0.25);
  EXPECT_EQ(String::ParseFloatOrZero(nullptr), 0.0);
}

}  // namespace
