#include "object/symbol_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

TEST(SymbolTableTest, ANewTableAnswersEveryQueryWithNothing) {
  SymbolTable table;
  EXPECT_EQ(table.GetTypeAt(0), 1);
  EXPECT_EQ(table.GetNumberAt(0), 0.0);
  EXPECT_EQ(&table.GetTextAt(0), &String::Empty());
  EXPECT_EQ(&table.GetText("x"), &String::Empty());
  EXPECT_EQ(table.FindIndex("x"), -1);
  EXPECT_EQ(table.GetNumber("x"), 0.0);
}

TEST(SymbolTableTest, NumbersReadAsTextInTheirFormattedForm) {
  SymbolTable table;
  table.SetNumberOrAdd("speed", 100.0);
  const std::int32_t index = table.FindIndex("speed");
  EXPECT_EQ(table.GetTypeAt(index), 1);
  EXPECT_STREQ(table.GetText("speed").GetText(), "100");
  table.SetNumberAt(index, 7.25);
  EXPECT_STREQ(table.GetText("speed").GetText(), "7.25");
  table.SetNumberAt(index, 7.0);
  EXPECT_STREQ(table.GetText("speed").GetText(), "7");
  table.SetNumberAt(index, -12.0);
  EXPECT_STREQ(table.GetText("speed").GetText(), "-12");
  table.SetNumberAt(index, 0.5);
  EXPECT_STREQ(table.GetText("speed").GetText(), "0.50");
  // Huge numbers are written in full, whatever their length.
  table.SetNumberAt(index, 1e80);
  EXPECT_EQ(std::string(table.GetText("speed").GetText()).size(), 81u);
}

TEST(SymbolTableTest, TextsReadAsNumbers) {
  SymbolTable table;
  table.SetTextOrAdd("x", "4.5");
  EXPECT_EQ(table.GetTypeAt(table.FindIndex("x")), 2);
  EXPECT_EQ(table.GetNumber("x"), 4.5);
}

TEST(SymbolTableTest, NamesAreNotUniqueAndTheOldestIsFound) {
  SymbolTable table;
  EXPECT_EQ(table.AddSymbol("a", "first"), 0);
  EXPECT_EQ(table.AddSymbol("a", "second"), 1);
  EXPECT_EQ(table.GetSymbolCount(), 2);
  EXPECT_EQ(table.FindIndex("a"), 0);
  EXPECT_STREQ(table.GetTextAt(1).GetText(), "second");
}

TEST(SymbolTableTest, SettersReportBadIndicesAndNamesAndChangeNothing) {
  BoxRecorder recorder;
  SymbolTable table;
  table.AddSymbol("a", "x");
  table.SetNumberAt(1, 1.5);
  table.SetNumberAt(-1, 2.0);
  table.SetTextAt(5, "hello");
  table.SetText("missing", "value");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"zEngine Error", "Error in setting symbol 1 -> 1.50. Index out of bounds."},
      {"zEngine Error", "Error in setting symbol -1 -> 2.00. Index out of bounds."},
      {"zEngine Error", "Error in setting symbol 5 -> hello. Index out of bounds."},
      {"zEngine Error", "Error in setting symbol missing -> value. Symbol not found."},
  };
  EXPECT_EQ(recorder.boxes, expected);
  EXPECT_EQ(table.GetSymbolCount(), 1);
  EXPECT_STREQ(table.GetTextAt(0).GetText(), "x");
}

TEST(SymbolTableTest, AddSymbolsTakesEveryEntryWithNullForMissingValues) {
  NamedList<String> list(true);
  list.Add(new String("1"), "one");
  list.Add(nullptr, "none");
  SymbolTable table;
  table.AddSymbols(list);
  EXPECT_STREQ(table.GetText("one").GetText(), "1");
  EXPECT_STREQ(table.GetText("none").GetText(), "NULL");
}

TEST(SymbolTableTest, SymbolListIsTheNameIndexWalk) {
  SymbolTable table;
  for (const char* name : {"alpha", "beta", "gamma", "delta", "epsilon"})
    table.AddSymbol(name, name);
  for (int round = 0; round < 2; ++round) {
    const auto list = table.GetSymbolList();
    std::vector<std::string> names;
    for (list->Rewind(); !list->IsAtEnd(); list->Advance()) names.push_back(list->GetCurrentKey());
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 5u);
    // Buckets in order: the walk follows the name hash, not the order of creation.
    std::vector<std::string> byBucket = names;
    std::stable_sort(byBucket.begin(), byBucket.end(), [](const auto& a, const auto& b) {
      return NameHashBucket(a.c_str(), 4) < NameHashBucket(b.c_str(), 4);
    });
    EXPECT_EQ(names, byBucket);
  }
}

TEST(SymbolTableTest, CopySymbolsOverwritesAndAdds) {
  SymbolTable source;
  source.SetNumberOrAdd("n", 2.5);
  source.SetTextOrAdd("t", "text");
  SymbolTable target;
  target.SetTextOrAdd("n", "old");
  target.CopySymbols(nullptr);
  EXPECT_EQ(target.GetSymbolCount(), 1);
  target.CopySymbols(&source);
  EXPECT_EQ(target.GetSymbolCount(), 2);
  EXPECT_EQ(target.FindIndex("n"), 0);
  EXPECT_EQ(target.GetTypeAt(0), 1);
  EXPECT_EQ(target.GetNumber("n"), 2.5);
  EXPECT_EQ(target.GetTypeAt(target.FindIndex("t")), 2);
  EXPECT_STREQ(target.GetText("t").GetText(), "text");
  target.CopySymbols(&target);
  EXPECT_EQ(target.GetSymbolCount(), 2);
}

// A clone's table: one symbol per name, in the original's walk order, of the value of the
// name's newest entry (numbers stay numbers, a text a script built up is copied as it reads);
// unnamed symbols stay behind. Copying a table onto itself gives each name's oldest symbol the
// newest one's value.
TEST(SymbolTableTest, CopySymbolsIntoAFreshTableFollowsTheWalk) {
  SymbolTable source;
  source.AddSymbol("a", "first a");
  source.SetNumberOrAdd("speed", 2.5);
  source.AddSymbol("", "unnamed");
  source.AddSymbol("name", "Kestrel");
  source.AddSymbol("a", "second a");
  source.AppendTextAt(source.AddSymbol("log", "one"), " two");
  for (const char* name : {"b", "c", "d", "e", "f", "g"}) source.AddSymbol(name, name);
  source.AddSymbol("speed", "7");

  // The copy as the walk gives it: the names in the order of their first entry.
  std::vector<std::string> names;
  std::map<std::string, std::pair<std::int32_t, std::string>> newest;
  for (const auto& [name, index] : source.WalkNames()) {
    if (name.GetLength() == 0) continue;
    if (!newest.count(name.GetText())) names.push_back(name.GetText());
    newest[name.GetText()] = {source.GetTypeAt(index), source.GetTextAt(index).GetText()};
  }
  SymbolTable copy;
  copy.CopySymbols(&source);
  ASSERT_EQ(copy.GetSymbolCount(), static_cast<std::int32_t>(names.size()));
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const auto index = static_cast<std::int32_t>(i);
    EXPECT_EQ(copy.FindIndex(names[i].c_str()), index);
    EXPECT_EQ(copy.GetTypeAt(index), newest[names[i]].first);
    EXPECT_EQ(copy.GetTextAt(index).GetText(), newest[names[i]].second);
  }
  EXPECT_EQ(copy.GetNumber("speed"), 7.0);
  EXPECT_STREQ(copy.GetText("log").GetText(), "one two");

  source.CopySymbols(&source);
  EXPECT_EQ(source.GetSymbolCount(), 13);
  EXPECT_STREQ(source.GetTextAt(0).GetText(), "second a");
  EXPECT_STREQ(source.GetTextAt(4).GetText(), "second a");
  EXPECT_EQ(source.GetTypeAt(1), 2);
  EXPECT_STREQ(source.GetTextAt(1).GetText(), "7");
}

// A clone's symbols are its own: they outlive the original, and neither table's writes reach
// the other; the records a script bound stay where they are while symbols are added.
TEST(SymbolTableTest, AFreshCopyKeepsItsOwnTextsAndRecords) {
  auto source = std::make_unique<SymbolTable>();
  source->AddSymbol("name", "Kestrel");
  source->AddSymbol("empty", "");
  source->SetNumberOrAdd("speed", 2.5);
  source->AddSymbol("log", "one");
  SymbolTable copy;
  copy.CopySymbols(source.get());
  SymbolTable::Symbol* bound = copy.RecordAt(copy.FindIndex("log"));
  source->SetTextOrAdd("name", "Osprey");
  source.reset();
  EXPECT_STREQ(copy.GetText("name").GetText(), "Kestrel");
  EXPECT_STREQ(copy.GetText("empty").GetText(), "");
  EXPECT_EQ(copy.GetNumber("speed"), 2.5);
  for (int i = 0; i < 40; ++i) copy.AddSymbol(("added" + std::to_string(i)).c_str(), "x");
  EXPECT_EQ(copy.RecordAt(copy.FindIndex("log")), bound);
  copy.AppendTextAt(copy.FindIndex("log"), " two");
  EXPECT_STREQ(copy.GetText("log").GetText(), "one two");
  copy.SetText("name", "Heron");
  copy.AssignTextAt(copy.FindIndex("empty"), "filled");
  copy.SetNumberOrAdd("speed", 4.0);
  EXPECT_STREQ(copy.GetText("name").GetText(), "Heron");
  EXPECT_STREQ(copy.GetText("empty").GetText(), "filled");
  EXPECT_STREQ(copy.GetText("speed").GetText(), "4");
  // A copy of the copy takes the texts as they read now.
  SymbolTable second;
  second.CopySymbols(&copy);
  EXPECT_EQ(second.GetSymbolCount(), copy.GetSymbolCount());
  EXPECT_STREQ(second.GetText("log").GetText(), "one two");
  EXPECT_STREQ(second.GetText("name").GetText(), "Heron");
}

// Every named symbol of a table as "name=type:text", sorted by name (names are unique here).
std::vector<std::string> Values(const SymbolTable& table) {
  std::vector<std::string> values;
  for (const auto& [name, index] : table.WalkNames()) {
    values.push_back(std::string(name.GetText()) + "=" + std::to_string(table.GetTypeAt(index)) +
                     ":" + table.GetTextAt(index).GetText());
  }
  std::sort(values.begin(), values.end());
  return values;
}

// The layout of a table: each name with its index, in the order of the walk.
std::vector<std::string> Layout(const SymbolTable& table) {
  std::vector<std::string> layout;
  for (const auto& [name, index] : table.WalkNames()) {
    layout.push_back(std::string(name.GetText()) + "@" + std::to_string(index));
  }
  return layout;
}

// Copies into fresh tables (clones of one prototype) share their symbols until one writes: a
// write to a copy, whichever way it is made, reaches neither the prototype nor the other copies,
// and a write to the prototype reaches only the copies made after it.
TEST(SymbolTableTest, CopiesOfATableKeepTheirWritesApart) {
  using Write = void (*)(SymbolTable&);
  const std::pair<const char*, Write> writes[] = {
      {"SetNumberAt", [](SymbolTable& t) { t.SetNumberAt(t.FindIndex("speed"), 9.0); }},
      {"SetTextAt", [](SymbolTable& t) { t.SetTextAt(t.FindIndex("name"), "Osprey"); }},
      {"SetText", [](SymbolTable& t) { t.SetText("name", "Heron"); }},
      {"StoreNumberAt", [](SymbolTable& t) { t.StoreNumberAt(t.FindIndex("name"), 3.0); }},
      {"AssignTextAt", [](SymbolTable& t) { t.AssignTextAt(t.FindIndex("speed"), "fast"); }},
      {"AppendTextAt", [](SymbolTable& t) { t.AppendTextAt(t.FindIndex("log"), " two"); }},
      {"AddSymbol", [](SymbolTable& t) { t.AddSymbol("added", "x"); }},
      {"SetNumberOrAdd", [](SymbolTable& t) { t.SetNumberOrAdd("speed", -1.0); }},
      {"RecordAt",
       [](SymbolTable& t) { SymbolTable::StoreNumber(*t.RecordAt(t.FindIndex("name")), 5.0); }},
      {"CopySymbols",
       [](SymbolTable& t) {
         SymbolTable other;
         other.SetTextOrAdd("name", "Kite");
         t.CopySymbols(&other);
       }},
  };
  for (const auto& [what, write] : writes) {
    SCOPED_TRACE(what);
    auto prototype = std::make_unique<SymbolTable>();
    prototype->AddSymbol("name", "Kestrel");
    prototype->SetNumberOrAdd("speed", 2.5);
    prototype->AddSymbol("log", "one");
    for (const char* name : {"b", "c", "d", "e", "f"}) prototype->AddSymbol(name, name);
    const std::vector<std::string> original = Values(*prototype);

    SymbolTable first, second;
    first.CopySymbols(prototype.get());
    second.CopySymbols(prototype.get());
    const std::vector<std::string> layout = Layout(first);
    EXPECT_EQ(Layout(second), layout);
    EXPECT_EQ(Values(first), original);
    write(first);
    const std::vector<std::string> written = Values(first);
    EXPECT_NE(written, original);
    EXPECT_EQ(Values(*prototype), original);
    EXPECT_EQ(Values(second), original);
    // A copy of the written copy has its writes; a copy of the other does not.
    SymbolTable ofFirst, ofSecond;
    ofFirst.CopySymbols(&first);
    ofSecond.CopySymbols(&second);
    EXPECT_EQ(Values(ofFirst), written);
    EXPECT_EQ(Values(ofSecond), original);
    EXPECT_EQ(Layout(ofSecond), layout);

    // The same write to the prototype: the copies made before keep what they had, the next one
    // has the write, and all of them outlive the prototype.
    write(*prototype);
    EXPECT_EQ(Values(*prototype), written);
    SymbolTable third;
    third.CopySymbols(prototype.get());
    EXPECT_EQ(Values(third), written);
    prototype.reset();
    EXPECT_EQ(Values(second), original);
    EXPECT_EQ(Values(ofSecond), original);
    EXPECT_EQ(Values(third), written);
    EXPECT_EQ(Layout(second), layout);
  }
}

// A record the prototype handed out may be written after copies were made of it: the copies
// made before keep the old value, those made after have the new one.
TEST(SymbolTableTest, WritesThroughAPrototypesRecordReachOnlyLaterCopies) {
  SymbolTable prototype;
  prototype.SetNumberOrAdd("speed", 2.5);
  SymbolTable before;
  before.CopySymbols(&prototype);
  SymbolTable::Symbol* record = prototype.RecordAt(0);
  SymbolTable between;
  between.CopySymbols(&prototype);
  SymbolTable::StoreNumber(*record, 7.0);
  SymbolTable after;
  after.CopySymbols(&prototype);
  EXPECT_EQ(before.GetNumber("speed"), 2.5);
  EXPECT_EQ(between.GetNumber("speed"), 2.5);
  EXPECT_EQ(after.GetNumber("speed"), 7.0);
  EXPECT_EQ(prototype.GetNumber("speed"), 7.0);
}

// Texts a copy read stay valid through its first write, also when the prototype is gone (a
// script's "$a = $b" and "$s = $s + $s" on a fresh clone).
TEST(SymbolTableTest, ACopysTextsStayReadableThroughItsFirstWrite) {
  auto prototype = std::make_unique<SymbolTable>();
  prototype->AddSymbol("a", "");
  prototype->AddSymbol("b", "a text longer than the short-text limit of a symbol record");
  prototype->AddSymbol("s", "ab");
  SymbolTable copy, twin;
  copy.CopySymbols(prototype.get());
  twin.CopySymbols(prototype.get());
  prototype.reset();
  copy.AssignTextAt(copy.FindIndex("a"), copy.ViewAt(copy.FindIndex("b")).text);
  EXPECT_STREQ(copy.GetText("a").GetText(), twin.GetText("b").GetText());
  twin.AppendTextAt(twin.FindIndex("s"), twin.ViewAt(twin.FindIndex("s")).text);
  EXPECT_STREQ(twin.GetText("s").GetText(), "abab");
  EXPECT_STREQ(copy.GetText("s").GetText(), "ab");
  EXPECT_STREQ(twin.GetText("a").GetText(), "");
}

TEST(SymbolTableTest, LoadSymbolsReadsOnlySymbolsBlocks) {
  ScriptDataFolder folder;
  SymbolTable table;
  table.LoadSymbols("symbols.ini");
  EXPECT_EQ(table.GetSymbolCount(), 3);  // the "type" entry is a symbol too
  EXPECT_STREQ(table.GetText("type").GetText(), "symbols");
  EXPECT_EQ(table.GetTypeAt(table.FindIndex("count")), 2);
  EXPECT_EQ(table.GetNumber("count"), 4.0);
  EXPECT_STREQ(table.GetText("flag").GetText(), "1");
  EXPECT_EQ(table.FindIndex("ignored"), -1);
}

}  // namespace
