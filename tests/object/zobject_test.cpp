/*
 * Exercises zObject over its whole life: ids and configuration, child links, event and message
 * passing, cloning, saving, and destruction. Most tests build small object trees on the stack, act
 * on them through parent or child calls, then read the child slots, symbols or configuration back.
 * Probe and Tree serve the passing tests: Tree links the probes, and each probe notes the hop
 * count it was given before zObject passes the call on. Stack objects die in reverse order of
 * declaration, so links between them have to be cleared or declared with that in mind.
 */
#include "object/zobject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "object/message.h"
#include "platform/win/exit.h"
#include "test_support.h"

namespace {

// Records what reaches it.
class Probe : public zObject {
 public:
  explicit Probe(const char* probeName = "") : zObject(probeName, "") {}
  void HandleEvent(Message* message) override {
    // Must come before the base call: the message is shared, and zObject::HandleEvent lowers its
    // count while walking the children, so a later reading would show what was left instead of
    // what arrived.
    eventHops.push_back(message->GetHops());
    zObject::HandleEvent(message);
  }
  void SendMessage(zObject* sender, std::int32_t code, std::int32_t hops, std::int32_t p1,
                   std::int32_t p2, std::int32_t p3, std::int32_t p4) override {
    messageHops.push_back(hops);
    zObject::SendMessage(sender, code, hops, p1, p2, p3, p4);
  }
  std::vector<std::int32_t> eventHops;
  std::vector<std::int32_t> messageHops;
};

// root -> {a -> {a1 -> {a2}}, b}
struct Tree {
  // The order of the calls sets the slots: a takes slot 0 of root and b slot 1. The event test
  // relies on a's branch being walked before b.
  Tree() {
    a.SetParent(&root);
    b.SetParent(&root);
    a1.SetParent(&a);
    a2.SetParent(&a1);
  }
  // Children are declared after their parents, so each is destroyed while its parent still exists.
  Probe root{"root"}, a{"a"}, b{"b"}, a1{"a1"}, a2{"a2"};
};

TEST(ZObjectTest, IdsRiseByOnePerObjectAndConfigureTakesANewOne) {
  zObject first;
  zObject second;
  EXPECT_EQ(second.GetId(), first.GetId() + 1);
  // Configure draws from the same counter as construction: with first at n and second at n + 1,
  // the new id is n + 2.
  second.Configure("x", "");
  EXPECT_EQ(second.GetId(), first.GetId() + 2);
  EXPECT_GE(first.GetId(), 1);
}

TEST(ZObjectTest, ConfigureReadsTheOneLineBlock) {
  zObject ship("ship", "fullname=Big Ship|speed= 5 ");
  EXPECT_STREQ(ship.GetName(), "ship");
  EXPECT_STREQ(ship.GetFullName(), "Big Ship");
  // Type 2 is text: configuration values become text symbols even when they look like numbers,
  // with the blanks around " 5 " trimmed.
  EXPECT_EQ(ship.GetTypeAt(ship.FindIndex("speed")), 2);
  EXPECT_STREQ(ship.GetText("speed").GetText(), "5");
  EXPECT_STREQ(ship.GetText("fullname").GetText(), "Big Ship");
  zObject plain("plain", "speed=1");
  // Without a "fullname" key the full name falls back to the name.
  EXPECT_STREQ(plain.GetFullName(), "plain");
}

TEST(ZObjectTest, ResolveTextReadsDollarNames) {
  zObject ship("ship", "speed=5");
  String out;
  EXPECT_STREQ(ship.ResolveText(out, "$speed").GetText(), "5");
  EXPECT_STREQ(ship.ResolveText(out, "speed").GetText(), "speed");
  // A lone "$" asks for a symbol with an empty name; like an unknown name it gives an empty text,
  // not the input.
  EXPECT_STREQ(ship.ResolveText(out, "$").GetText(), "");
  EXPECT_STREQ(ship.ResolveText(out, "$missing").GetText(), "");
}

TEST(ZObjectTest, ChildrenLeaveHolesThatAddChildReuses) {
  zObject parent, a, b, c;
  a.SetParent(&parent);
  b.SetParent(&parent);
  EXPECT_EQ(parent.GetChildCount(), 2);
  parent.RemoveChild(&a);
  // The count is of slots, not of live children, so it stays 2 after a removal and callers walking
  // GetChildren must expect null entries.
  EXPECT_EQ(parent.GetChildCount(), 2);
  EXPECT_EQ(parent.GetChildren()[0], nullptr);
  parent.AddChild(&c);
  EXPECT_EQ(parent.GetChildCount(), 2);
  EXPECT_EQ(parent.GetChildren()[0], &c);
  parent.AddChild(nullptr);
  EXPECT_EQ(parent.GetChildCount(), 2);
  b.SetParent(nullptr);
  EXPECT_EQ(parent.GetChildren()[1], nullptr);
  EXPECT_EQ(b.GetParent(), nullptr);
  // RemoveChild leaves the child's parent link: unlink before the objects go.
  EXPECT_EQ(a.GetParent(), &parent);
  a.SetParent(nullptr);
  parent.RemoveChild(&c);
}

TEST(ZObjectTest, RemoveChildByNameClearsEveryMatch) {
  zObject unnamed1, unnamed2, named("x", "");
  zObject parent;
  for (zObject* child : {&unnamed1, &named, &unnamed2}) parent.AddChild(child);
  // An empty name is matched like any other, so both unnamed children go, while "x" keeps its slot
  // 1. FindChild then has to step over the null in slot 0 to reach it.
  parent.RemoveChildByName(String(""));
  EXPECT_EQ(parent.GetChildren()[0], nullptr);
  EXPECT_EQ(parent.GetChildren()[1], &named);
  EXPECT_EQ(parent.GetChildren()[2], nullptr);
  EXPECT_EQ(parent.FindChild("x"), &named);
}

TEST(ZObjectTest, RootsAndMoveChildToEnd) {
  Tree tree;
  EXPECT_EQ(tree.root.GetRoot(), &tree.root);
  EXPECT_EQ(tree.a2.GetRoot(), &tree.root);
  EXPECT_EQ(tree.a1.GetRoot(), &tree.root);
  tree.root.MoveChildToEnd(&tree.a);
  EXPECT_EQ(tree.root.GetChildren()[0], &tree.b);
  EXPECT_EQ(tree.root.GetChildren()[1], &tree.a);
}

// HandleEvent walks with the message's own hop count; SendMessage passes hops - 1 by value.
TEST(ZObjectTest, HopCountRules) {
  {
    Tree tree;
    Message message;
    message.SetHops(3);
    tree.root.HandleEvent(&message);
    // One count is shared by the whole walk: root lowers 3 to 2 for a, a lowers it to 1 for a1,
    // and a1 lowers it to 0, which stops the walk before a2.
    EXPECT_EQ(tree.a.eventHops, std::vector<std::int32_t>{2});
    EXPECT_EQ(tree.a1.eventHops, std::vector<std::int32_t>{1});
    EXPECT_TRUE(tree.a2.eventHops.empty());
    EXPECT_TRUE(tree.b.eventHops.empty());  // the shared count ran out below a
    EXPECT_EQ(message.GetHops(), 0);
  }
  {
    Tree tree;
    Message message;
    tree.root.HandleEvent(&message);
    EXPECT_TRUE(tree.a.eventHops.empty());
    // A count of zero reaches no child and is not lowered below zero.
    EXPECT_EQ(message.GetHops(), 0);
  }
  {
    Tree tree;
    tree.root.SendMessage(nullptr, 5, 3, 0, 0, 0, 0);
    // Here each branch has its own count, so b gets 2 just as a does, whatever a's descendants
    // used up.
    EXPECT_EQ(tree.a.messageHops, std::vector<std::int32_t>{2});
    EXPECT_EQ(tree.b.messageHops, std::vector<std::int32_t>{2});
    EXPECT_EQ(tree.a1.messageHops, std::vector<std::int32_t>{1});
    EXPECT_EQ(tree.a2.messageHops, std::vector<std::int32_t>{0});  // reached, passes nothing on
  }
  {
    Tree tree;
    tree.root.SendMessage(nullptr, 5, 1, 0, 0, 0, 0);
    // One hop reaches the direct children with 0, and a child that receives 0 does not send
    // further.
    EXPECT_EQ(tree.a.messageHops, std::vector<std::int32_t>{0});
    EXPECT_TRUE(tree.a1.messageHops.empty());
  }
}

TEST(ZObjectTest, CloneCopiesSymbolsChildrenAndConfiguration) {
  zObject source("source", "fullname=Source|speed=5");
  source.SetNumberOrAdd("n", 2.5);
  zObject child("child", "");
  child.SetTextOrAdd("c", "x");
  child.SetParent(&source);
  zObject target("target", "speed=1");
  // Cloning overwrites the target's "speed" of 1 with 5 but leaves its name, full name and id
  // alone.
  target.Clone(&source);
  EXPECT_STREQ(target.GetName(), "target");
  EXPECT_STREQ(target.GetFullName(), "target");
  EXPECT_NE(target.GetId(), source.GetId());
  EXPECT_EQ(target.GetNumber("n"), 2.5);
  EXPECT_STREQ(target.GetText("speed").GetText(), "5");
  ASSERT_EQ(target.GetChildCount(), 1);
  // The child is a new heap object that has no parent link, so the test takes ownership of it
  // here.
  std::unique_ptr<zObject> copy(target.GetChildren()[0]);
  EXPECT_STREQ(copy->GetName(), "child");
  EXPECT_STREQ(copy->GetText("c").GetText(), "x");
  EXPECT_EQ(copy->GetParent(), nullptr);
  // The configuration entries follow the target's own.
  ConfigBlock* config = target.GetConfig();
  std::vector<std::string> keys;
  for (config->Rewind(); !config->IsAtEnd(); config->Advance())
    keys.push_back(config->GetCurrentKey());
  EXPECT_EQ(keys, (std::vector<std::string>{"speed", "fullname", "speed"}));
  // copy is declared after target and so is destroyed first; emptying the slot keeps target from
  // holding a pointer to a deleted child.
  target.RemoveChild(copy.get());
}

TEST(ZObjectTest, CloneIntoAReleasedBlockMakesANewOne) {
  zObject source("source", "speed=5");
  zObject target("target", "");
  // The first Update releases the configuration block, which leaves Clone with no block to append
  // to.
  target.Update(0.1f);
  EXPECT_EQ(target.GetConfig(), nullptr);
  target.Clone(&source);
  ASSERT_NE(target.GetConfig(), nullptr);
  EXPECT_STREQ(GetConfigValue("speed", target.GetConfig()), "5");
}

TEST(ZObjectDeathTest, CloneBetweenClassesIsFatal) {
  zObject source("source", "");
  zObject target("target", "");
  // Both are plain zObjects, so the codes are set by hand to make the class check fail. The error
  // names the target first, then the source.
  source.typeCode = 1001;
  target.typeCode = 1002;
  EXPECT_EXIT(target.Clone(&source), ::testing::ExitedWithCode(plat::kExitFatalData),
              Literally("zEngine internal error: Error cloning object - zClass (type) mismatch: "
                        "target/1002 != source/1001"));
}

TEST(ZObjectTest, SaveAndLoadState) {
  zObject parent("parent", "");
  zObject saved("saved", "");
  saved.SetParent(&parent);
  saved.SetNumberOrAdd("score", 12.0);
  saved.SetTextOrAdd("label", "hello");
  String blob;
  // SaveState returns a number that rises by one with each call; it is kept for the comparison at
  // the end.
  const std::int32_t first = saved.SaveState(blob);
  EXPECT_TRUE(blob.IsEscaped());

  zObject fresh("fresh", "");
  // The symbol has to exist beforehand, because loading sets existing symbols and does not add new
  // ones.
  fresh.SetTextOrAdd("label", "");
  zObject other("other", "");
  // The old parent shows that loading also unlinks: other's slot 0 becomes null although no new
  // parent is found.
  fresh.SetParent(&other);
  zObject* objects[] = {&parent};
  BoxRecorder recorder;
  fresh.LoadState(blob, objects, 1);
  EXPECT_STREQ(fresh.GetName(), "saved");
  EXPECT_STREQ(fresh.GetText("label").GetText(), "hello");
  EXPECT_EQ(fresh.GetParent(), nullptr);  // saved ids are not remapped
  EXPECT_EQ(other.GetChildren()[0], nullptr);
  // "score" does not exist on the fresh object: SetText reports it and adds nothing.
  ASSERT_EQ(recorder.boxes.size(), 1u);
  EXPECT_EQ(recorder.boxes[0].second, "Error in setting symbol score -> 12. Symbol not found.");
  EXPECT_EQ(fresh.FindIndex("score"), -1);

  String again;
  EXPECT_EQ(saved.SaveState(again), first + 1);
}

TEST(ZObjectTest, EveryDestructionPrintsItsLine) {
  testing::internal::CaptureStdout();
  { zObject ship("ship", ""); }
  auto* destroyed = new zObject("wreck", "");
  // Destroy prints the line but does not free the object, and the destructor prints it again,
  // hence two lines for "wreck" and one for "ship".
  destroyed->Destroy();
  delete destroyed;
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "zObject 'ship': destructed\nzObject 'wreck': destructed\n"
            "zObject 'wreck': destructed\n");
}

TEST(ZObjectTest, DestroyDetachesChildrenAndParentAndReleasesConfig) {
  zObject parent("p", ""), middle("m", "x=1"), child("c", "");
  middle.SetParent(&parent);
  child.SetParent(&middle);
  middle.Destroy();
  EXPECT_EQ(child.GetParent(), nullptr);
  // Destroy empties the object's own child list down to a count of 0, whereas its parent only gets
  // a hole in slot 0.
  EXPECT_EQ(middle.GetChildCount(), 0);
  EXPECT_EQ(parent.GetChildren()[0], nullptr);
  EXPECT_EQ(middle.GetParent(), nullptr);
  EXPECT_EQ(middle.GetConfig(), nullptr);
}

TEST(ZObjectTest, ScriptValueCopy) {
  zObject object;
  EXPECT_EQ(object.GetScriptValue(), nullptr);
  ScriptValue value;
  value.type = 2;
  value.truth = 1;
  value.number = 3.0;
  value.text = "x";
  object.SetScriptValue(value);
  // Changing the caller's value afterwards shows that the object holds its own copy, text
  // included.
  value.text = "changed";
  ASSERT_NE(object.GetScriptValue(), nullptr);
  EXPECT_STREQ(object.GetScriptValue()->text.GetText(), "x");
  EXPECT_EQ(object.GetScriptValue()->number, 3.0);
}

}  // namespace
