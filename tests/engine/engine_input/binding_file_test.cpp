// Key-binding files and binding keys to actions by name.
#include <string>
#include <utility>
#include <vector>

#include "engine/input/bound_actions.h"
#include "engine/input/key_bindings.h"
#include "tests/engine/engine_input/input_fixture.h"

namespace {

using Named = std::pair<int, std::string>;

struct ItemAction {
  int code;
  std::string label;
  std::string second;
  bool operator==(const ItemAction&) const = default;
};

std::vector<Named> Actions(const Engine& engine) {
  std::vector<Named> out;
  for (const ActionEntry* a : engine.actions) out.emplace_back(a->code, a->name.GetText());
  return out;
}

std::vector<ItemAction> ItemActions(const Engine& engine) {
  std::vector<ItemAction> out;
  for (const ItemActionEntry* a : engine.itemActions) {
    out.push_back({a->code, a->label.GetText(), a->secondText.GetText()});
  }
  return out;
}

std::vector<Named> NamedKeys(const Engine& engine) {
  std::vector<Named> out;
  for (int code = 0; code < Engine::kKeyCount; ++code) {
    const std::string name = engine.keyNames[code].GetText();
    if (name != "Keycode " + std::to_string(code)) out.emplace_back(code, name);
  }
  return out;
}

class BindingFileTest : public EngineInputTest,
                        public ::testing::WithParamInterface<const char*> {};

TEST_P(BindingFileTest, SectionsFillTheKeyNamesActionsAndItemActions) {
  engine->LoadKeyBindings(GetParam());
  EXPECT_TRUE(boxes.empty());
  // Lines before the first header, under a lower-case header, without a blank or with a code
  // out of 1..511 change nothing; a section may come back later in the file.
  EXPECT_EQ(NamedKeys(*engine), (std::vector<Named>{{1, "ESCAPE"},
                                                    {30, "A"},
                                                    {57, "SPACE"},
                                                    {71, "KP7"},
                                                    {200, "UPARROW"},
                                                    {262, "MOUSE1"},
                                                    {400, "HIGH"}}));
  EXPECT_EQ(Actions(*engine), (std::vector<Named>{{10, "fire"}, {11, "target_next"}}));
  EXPECT_EQ(ItemActions(*engine), (std::vector<ItemAction>{
                                      {12, "Open the hatch", "details here"},
                                      {13, "Plain label", ""},
                                      {14, "|leading bar", ""},
                                      {15, "Drop cargo", "cargo"},
                                  }));
}

INSTANTIATE_TEST_SUITE_P(LineEnds, BindingFileTest,
                         ::testing::Values("bindings_crlf.ini", "bindings_lf.ini"));

TEST_F(EngineInputTest, ReadingAFileAgainAppendsItsActionsAndTheNewerOnesBind) {
  engine->LoadKeyBindings("bindings_crlf.ini");
  engine->LoadKeyBindings("bindings_crlf.ini");
  EXPECT_EQ(engine->actions.size(), 4u);
  EXPECT_EQ(engine->itemActions.size(), 8u);
  EXPECT_EQ(engine->BindKey("A", "fire", 1, 0, 0), 1);
  EXPECT_EQ(engine->bindings.size(), 1u);
}

TEST_F(EngineInputTest, AMissingFileIsReportedByTheReaderAndChangesNothing) {
  engine->LoadKeyBindings("no_such_bindings.ini");
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(NamedKeys(*engine).empty());
  EXPECT_TRUE(engine->actions.empty());
}

struct BindCase {
  const char* name;
  const char* key;
  const char* action;
  int result;
  int keyCode;     // of the binding made (0: none made)
  int actionCode;  // of the binding made
};

TEST_F(EngineInputTest, BindKeyFindsKeyAndActionByTheirWholeNames) {
  engine->LoadKeyBindings("bindings_crlf.ini");
  engine->actions.push_back(new ActionEntry{21, String("fire")});  // a newer "fire"
  const BindCase cases[] = {
      {"a named key and action", "A", "target_next", 1, 30, 11},
      {"the newer of two actions of one name", "SPACE", "fire", 1, 57, 21},
      {"a default key name before any file names it", "Keycode 44", "fire", 1, 44, 21},
      {"a code above the refreshed ones is stored", "HIGH", "fire", 1, 400, 21},
      {"an unknown key", "NOSUCHKEY", "fire", -1, 0, 0},
      {"a partial key name", "ESC", "fire", -1, 0, 0},
      {"key code 0 reads as not found", "Keycode 0", "fire", -1, 0, 0},
      {"an unknown action", "A", "jump", -2, 0, 0},
      {"an empty action name", "A", "", -2, 0, 0},
      {"both unknown: the key is reported", "NOSUCHKEY", "jump", -1, 0, 0},
  };
  for (const BindCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = engine->bindings.size();
    EXPECT_EQ(engine->BindKey(c.key, c.action, 1, 3, 4), c.result);
    if (c.keyCode == 0) {
      EXPECT_EQ(engine->bindings.size(), before);
      continue;
    }
    const KeyBinding* made = engine->bindings.back();
    EXPECT_EQ(made->keyCode, c.keyCode);
    EXPECT_EQ(made->actionCode, c.actionCode);
  }
}

TEST_F(EngineInputTest, BindingAKeyAgainReplacesItsBinding) {
  engine->SetBinding(30, 10, 0, 1, 2);
  engine->SetBinding(48, 10, 0, 1, 2);
  engine->SetBinding(30, 11, 1, 7, 8);
  ASSERT_EQ(engine->bindings.size(), 2u);
  const KeyBinding* a = engine->bindings[0];
  EXPECT_EQ(a->keyCode, 30);
  EXPECT_EQ(a->actionCode, 11);
  EXPECT_EQ(a->mode, 1);
  EXPECT_EQ(a->value1, 7);
  EXPECT_EQ(a->value2, 8);
}

// The controls list: each action once, in the order of its first binding, with its keys in
// binding order, by the title the file gives it (its name without one); a key bound again lists
// under its new action; a code no name gives is shown by number.
TEST_F(EngineInputTest, BoundActionsListEachActionOnceWithItsKeys) {
  engine->LoadKeyBindings("bindings_crlf.ini");
  engine->SetBinding(57, 10, 1, 0, 0);   // SPACE: fire
  engine->SetBinding(30, 11, 0, 0, 0);   // A: target_next
  engine->SetBinding(262, 10, 0, 0, 0);  // MOUSE1: fire
  engine->SetBinding(1, 99, 0, 0, 0);    // ESCAPE: a code without a name
  engine->SetBinding(30, 10, 0, 0, 0);   // A again: fire
  engine->SetBinding(200, 11, 0, 0, 0);  // UPARROW: target_next, which has no title
  EXPECT_EQ(DescribeActions(ListBoundActions(*engine)),
            (std::vector<std::string>{"Fire the guns: SPACE, A, MOUSE1", "action 99: ESCAPE",
                                      "target_next: UPARROW"}));
  EXPECT_EQ(ListBoundActions(*engine).front().action, "fire");
  engine->SetBinding(48, 11, 0, 0, 0);  // Keycode 48: no name in the file
  EXPECT_EQ(ListBoundActions(*engine).back().keys,
            (std::vector<std::string>{"UPARROW", "Keycode 48"}));
}

}  // namespace
