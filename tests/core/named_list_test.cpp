#include "core/named_list.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/pointer_list.h"
#include "tests/core/string_printer.h"

namespace {

// A value that records its destruction.
struct Tracked {
  explicit Tracked(int id, std::vector<int>* log) : id(id), log(log) {}
  ~Tracked() { log->push_back(id); }
  int id;
  std::vector<int>* log;
};

// The keys from the cursor's position to the end, the way callers walk.
std::vector<std::string> KeysFromStart(NamedList<String>& list) {
  std::vector<std::string> keys;
  for (list.Rewind(); !list.IsAtEnd(); list.Advance()) keys.emplace_back(list.GetCurrentKey());
  return keys;
}

void Fill(NamedList<String>& list, std::initializer_list<const char*> keys) {
  for (const char* k : keys) list.Add(new String(std::string("v").append(k).c_str()), k);
}

TEST(NamedListTest, NewListIsAtEndAndEmpty) {
  NamedList<String> list(true);
  EXPECT_TRUE(list.IsAtEnd());
  EXPECT_EQ(list.GetCurrent(), nullptr);
  EXPECT_EQ(list.GetCount(), 0);
  // Outside the callers' contract, but harmless: no crash, empty answers.
  EXPECT_STREQ(list.GetCurrentKey(), "");
  EXPECT_EQ(list.GetCurrentName(), "");
  list.RemoveNext();
  list.RemoveCurrent();
  NamedList<String> other(true);
  list.MoveNextTo(other);
  EXPECT_EQ(other.GetCount(), 0);
  EXPECT_EQ(list.FindByName(""), nullptr);
}

TEST(NamedListTest, AddWalkAndCursorPositions) {
  NamedList<String> list(true);
  Fill(list, {"a", "b", "c"});
  EXPECT_EQ(list.GetCount(), 3);
  // Add leaves the cursor on the new entry.
  EXPECT_EQ(*list.GetCurrent(), "vc");
  EXPECT_EQ(KeysFromStart(list), (std::vector<std::string>{"a", "b", "c"}));
  // After a full walk the cursor is past the end.
  EXPECT_TRUE(list.IsAtEnd());
  EXPECT_EQ(list.GetCurrent(), nullptr);
  // A null cursor goes back to the first entry for GetCurrentKey.
  EXPECT_STREQ(list.GetCurrentKey(), "a");
  EXPECT_EQ(*list.GetCurrent(), "va");
  // Advance from the sentinel lands on the first entry, as GetCurrent does.
  list.Rewind();
  EXPECT_FALSE(list.IsAtEnd());
  list.Advance();
  EXPECT_EQ(*list.GetCurrent(), "va");
  list.Advance();
  EXPECT_EQ(list.GetCurrentName(), "b");
  // Add appends at the end wherever the cursor is.
  list.Rewind();
  list.Add(new String("vd"), "d");
  EXPECT_EQ(KeysFromStart(list), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(NamedListTest, FindLeavesTheCursorOnTheFirstMatchOrWhereItWas) {
  NamedList<String> list(true);
  Fill(list, {"x", "", "dup", "dup"});
  list.Rewind();
  list.Advance();  // on "x"
  EXPECT_EQ(list.FindByName("absent"), nullptr);
  EXPECT_FALSE(list.FindNodeByName("absent"));
  EXPECT_EQ(list.GetCurrentName(), "x");

  String* first = list.FindByName("dup");
  ASSERT_NE(first, nullptr);
  list.Advance();
  String* second = list.GetCurrent();
  EXPECT_NE(first, second);
  list.FindByName("dup");
  EXPECT_EQ(list.GetCurrent(), first);

  EXPECT_EQ(*list.FindByName(""), "v");
  EXPECT_TRUE(list.FindNodeByName("x"));
  EXPECT_EQ(*list.GetCurrent(), "vx");
  EXPECT_EQ(list.FindByName("X"), nullptr);  // case-sensitive
  String* emptyKeyed = list.FindByName("");
  EXPECT_EQ(list.FindByName(nullptr), emptyKeyed);  // a null name counts as ""

  EXPECT_TRUE(list.FindPointer(second));
  EXPECT_EQ(list.GetCurrent(), second);
  String stranger("s");
  EXPECT_FALSE(list.FindPointer(&stranger));
  EXPECT_EQ(list.GetCurrent(), second);
}

TEST(NamedListTest, RemoveCurrentStepsBackSoAWalkCanRemove) {
  NamedList<String> list(true);
  Fill(list, {"a", "b", "c", "d"});
  // On the sentinel nothing happens.
  list.Rewind();
  list.RemoveCurrent();
  EXPECT_EQ(list.GetCount(), 4);
  // On the first entry: removed, cursor back on the sentinel.
  list.GetCurrent();
  list.RemoveCurrent();
  EXPECT_EQ(*list.GetCurrent(), "vb");
  // Removing every other entry during a walk.
  for (list.Rewind(); !list.IsAtEnd(); list.Advance()) {
    const std::string key = list.GetCurrentKey();
    if (key == "c") list.RemoveCurrent();
  }
  EXPECT_EQ(KeysFromStart(list), (std::vector<std::string>{"b", "d"}));
  // Removing the last entry keeps appends at the end of what remains.
  list.FindByName("d");
  list.RemoveCurrent();
  list.Add(new String("ve"), "e");
  EXPECT_EQ(KeysFromStart(list), (std::vector<std::string>{"b", "e"}));
  EXPECT_EQ(list.GetCount(), 2);
}

TEST(NamedListTest, RemoveNextKeepsTheCursor) {
  NamedList<String> list(true);
  Fill(list, {"a", "b", "c"});
  list.FindByName("a");
  list.RemoveNext();
  EXPECT_EQ(list.GetCurrentName(), "a");
  EXPECT_EQ(list.GetCount(), 2);
  list.Rewind();
  list.RemoveNext();  // from the sentinel: the first entry
  EXPECT_EQ(KeysFromStart(list), (std::vector<std::string>{"c"}));
  list.FindByName("c");
  list.RemoveNext();  // no successor: nothing
  EXPECT_EQ(list.GetCount(), 1);
  list.Add(new String("vd"), "d");
  EXPECT_EQ(KeysFromStart(list), (std::vector<std::string>{"c", "d"}));
}

TEST(NamedListTest, MoveNextToHandsOverKeyAndValue) {
  NamedList<String> source(true);
  NamedList<String> target(true);
  Fill(source, {"a", "b", "c"});
  Fill(target, {"t"});
  source.FindByName("a");
  String* moving = source.FindByName("b");
  source.FindByName("a");
  source.MoveNextTo(target);
  EXPECT_EQ(source.GetCount(), 2);
  EXPECT_EQ(target.GetCount(), 2);
  EXPECT_EQ(source.GetCurrentName(), "a");
  EXPECT_EQ(target.GetCurrent(), moving);
  EXPECT_EQ(target.GetCurrentName(), "b");
  EXPECT_EQ(KeysFromStart(source), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(KeysFromStart(target), (std::vector<std::string>{"t", "b"}));
  // Moving the last entry leaves the source's appends working.
  source.FindByName("a");
  source.MoveNextTo(target);
  source.Add(new String("vz"), "z");
  EXPECT_EQ(KeysFromStart(source), (std::vector<std::string>{"a", "z"}));
}

TEST(NamedListTest, OwningListsDestroyEveryValueOthersNone) {
  std::vector<int> log;
  {
    NamedList<Tracked> owning(true);
    for (int i = 1; i <= 3; ++i) owning.Add(new Tracked(i, &log), "k");
    owning.FindByName("k");
    owning.RemoveCurrent();
    EXPECT_EQ(log, (std::vector<int>{1}));
  }
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));

  log.clear();
  Tracked kept(7, &log);
  {
    NamedList<Tracked> borrowing(false);
    borrowing.Add(&kept, "k");
    borrowing.Rewind();
    borrowing.RemoveNext();
    borrowing.Add(&kept, "k");
  }
  EXPECT_TRUE(log.empty());
}

TEST(NamedListTest, ListsOfListsDestroyTheirInnerLists) {
  std::vector<int> log;
  {
    NamedList<NamedList<Tracked>> outer(true);
    auto* inner = new NamedList<Tracked>(true);
    inner->Add(new Tracked(5, &log), "x");
    outer.Add(inner, "1");
  }
  EXPECT_EQ(log, (std::vector<int>{5}));
}

TEST(PointerListTest, QueueOperations) {
  std::vector<int> log;
  PointerList<Tracked> queue(true);
  PointerList<Tracked> other(true);
  EXPECT_TRUE(queue.IsAtEnd());
  for (int i = 1; i <= 3; ++i) queue.Add(new Tracked(i, &log));
  // MoveCurrentTo on the sentinel does nothing.
  queue.Rewind();
  queue.MoveCurrentTo(other);
  EXPECT_EQ(other.GetCount(), 0);
  // On the second entry: handed over, cursor back on the first.
  queue.Rewind();
  queue.Advance();
  queue.Advance();
  Tracked* second = queue.GetCurrent();
  queue.MoveCurrentTo(other);
  EXPECT_EQ(queue.GetCount(), 2);
  EXPECT_EQ(queue.GetCurrent()->id, 1);
  EXPECT_EQ(other.GetCurrent(), second);
  queue.Advance();
  EXPECT_EQ(queue.GetCurrent()->id, 3);
  queue.RemoveCurrent();
  EXPECT_EQ(log, (std::vector<int>{3}));
  queue.Add(new Tracked(4, &log));
  std::vector<int> ids;
  for (queue.Rewind(); !queue.IsAtEnd(); queue.Advance()) ids.push_back(queue.GetCurrent()->id);
  EXPECT_EQ(ids, (std::vector<int>{1, 4}));
}

// A value type that a list can point at but never keep.
class AbstractValue {
 public:
  virtual ~AbstractValue() = default;
  virtual int Id() const = 0;
};

class ConcreteValue : public AbstractValue {
 public:
  int Id() const override { return 7; }
};

// Kept entries, owned texts and borrowed ones, past the first batch of storage; removed and
// handed-over kept entries leave the rest intact, and their texts go with the list.
TEST(NamedListTest, KeptEntriesOutgrowTheirFirstStorageAndGoWithTheList) {
  static const char kBorrowed[] = "shared";
  NamedList<String> list(true);
  for (int n = 0; n < 40; ++n) {
    const std::string key = "k" + std::to_string(n);
    if (n % 2) {
      list.AddKept(String(("owned" + std::to_string(n)).c_str()), String(key.c_str()));
    } else {
      list.AddKeptBorrowed(std::string_view(kBorrowed, 6), list.KeepCopy(key));
    }
  }
  ASSERT_EQ(list.GetCount(), 40);
  EXPECT_EQ(*list.FindByName("k39"), "owned39");
  EXPECT_EQ(*list.FindByName("k38"), "shared");
  ASSERT_TRUE(list.FindNodeByName("k0"));
  list.RemoveNext();  // k1
  NamedList<String> other(true);
  list.MoveNextTo(other);  // k2
  EXPECT_EQ(list.GetCount(), 38);
  EXPECT_EQ(other.GetCurrentName(), "k2");
  EXPECT_EQ(*other.GetCurrent(), "shared");
  EXPECT_EQ(KeysFromStart(list).size(), 38u);
  EXPECT_EQ(KeysFromStart(list)[1], "k3");

  // A list of an abstract type builds and holds pointers as ever.
  ConcreteValue value;
  NamedList<AbstractValue> abstract(false);
  abstract.Add(&value, "v");
  EXPECT_EQ(abstract.FindByName("v")->Id(), 7);
}

}  // namespace
