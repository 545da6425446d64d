// The Engine object: defaults after construction, the named table, the movie queue, cursor
// selection, the per-frame reset and what the Engine takes with it when it is deleted.
#include <cstring>

#include "engine/core/engine.h"
#include "engine_fixture.h"
#include "script/script_hooks.h"
#include "tests/support/test_paths.h"

namespace {

using EngineObjectTest = EngineTest;

TEST_F(EngineObjectTest, FreshEngineHasItsDefaults) {
  EXPECT_STREQ(engine->keyNames[0].GetText(), "Keycode 0");
  EXPECT_STREQ(engine->keyNames[511].GetText(), "Keycode 511");
  EXPECT_EQ(engine->GetCurrentScreen(), -1);
  EXPECT_FLOAT_EQ(engine->frameSeconds, 0.1f);
  EXPECT_EQ(engine->GetTypeCode(), kTypeEngine);
  EXPECT_EQ(engine->drawQueue.size(), static_cast<std::size_t>(kDrawQueueSize));
  EXPECT_EQ(engine->GetReflectionMaterialCount(), 0);
  EXPECT_FLOAT_EQ(engine->cursorSize.x, 32.0f);
  EXPECT_TRUE(engine->mouseMoved);
  // Storage that the console variables show is set before the first command touches it.
  EXPECT_EQ(engine->lastLoadedObjectId, -1);
  EXPECT_EQ(engine->lineAntialiasing, 0);
  EXPECT_STREQ(engine->console->GetVariableText("g_last_loaded_object").GetText(), "-1");
  EXPECT_STREQ(engine->console->GetVariableText("vid_line_aa").GetText(), "0");
}

TEST_F(EngineObjectTest, TwoScrblendMaterialsBlendAndFlash) {
  ASSERT_NE(engine->flatMaterial, nullptr);
  ASSERT_NE(engine->flashMaterial, nullptr);
  EXPECT_STREQ(engine->flatMaterial->GetName(), "scrblend");
  EXPECT_EQ(engine->flatMaterial->GetAlphaBlendMode(), 1);
  EXPECT_FLOAT_EQ(engine->flatMaterial->GetTransparency(), 1.0f);
  EXPECT_STREQ(engine->flashMaterial->GetName(), "scrblend");
  EXPECT_EQ(engine->flashMaterial->GetAlphaBlendMode(), 3);
}

TEST_F(EngineObjectTest, NamedTableRegistersFindsAndRemoves) {
  zObject named("ship", "");
  zObject other("other", "");
  engine->AddNamedEntry(&named, "");  // an empty name stands for the object's own name
  engine->AddNamedEntry(&other, "craft-x");
  engine->AddNamedEntry(nullptr, "nothing");
  EXPECT_EQ(engine->FindNamedEntry("ship"), &named);
  EXPECT_EQ(engine->FindNamedEntry("craft-x"), &other);
  EXPECT_EQ(engine->FindNamedEntry("nothing"), nullptr);

  // A second entry of a name stays behind the first.
  zObject newer("newer", "");
  engine->AddNamedEntry(&newer, "craft-x");
  EXPECT_EQ(engine->FindNamedEntry("craft-x"), &other);

  engine->RemoveNamedEntry(&named);
  EXPECT_EQ(engine->FindNamedEntry("ship"), nullptr);
  engine->RemoveNamedEntry(&other);
  EXPECT_EQ(engine->FindNamedEntry("craft-x"), &newer);
}

TEST_F(EngineObjectTest, MovieQueueIsFirstInFirstOut) {
  engine->QueueMovie("A");
  engine->QueueMovie("B");
  engine->QueueMovie("A");
  const char* expected[] = {"A", "B", "A", ""};
  for (const char* name : expected) EXPECT_STREQ(engine->PopQueuedMovie().GetText(), name);
  EXPECT_TRUE(engine->movieQueue.empty());
}

TEST_F(EngineObjectTest, SelectCursorOnlyWithinTheList) {
  engine->SelectCursor(0);  // before any cursor: nothing
  EXPECT_EQ(engine->currentCursor, nullptr);
  for (int i = 0; i < 5; ++i) engine->cursors.push_back(std::make_unique<MouseCursor>());
  struct Case {
    int index;
    int expected;  // index of the current cursor afterwards, -1 for none
  };
  const Case cases[] = {{2, 2}, {5, 2}, {-1, -1}, {0, 0}, {7, 0}, {4, 4}};
  for (const Case& c : cases) {
    engine->SelectCursor(c.index);
    MouseCursor* wanted =
        c.expected < 0 ? nullptr : engine->cursors[static_cast<std::size_t>(c.expected)].get();
    EXPECT_EQ(engine->currentCursor, wanted) << "select " << c.index;
  }
}

TEST_F(EngineObjectTest, ResetFrameQueuesEmptiesQueueAndOverlays) {
  engine->DrawTexturedRect(0.5f, 0.5f, 0.0f, 0.1f, 0.1f, 0.0f, 1, 1, 1, nullptr, 0);
  engine->AddScreenFlash(1.0f, 0.0f, 0.0f, 0.5f);
  engine->flatOverlayActive = true;
  engine->flatMaterial->SetTransparency(0.2f);
  engine->AddLabelRect(LabelRect{});
  engine->Destroy();  // the Engine's per-frame reset
  EXPECT_EQ(engine->drawQueueCounter, 0);
  EXPECT_EQ(engine->labelCount, 0);
  for (const DrawQueueEntry& entry : engine->drawQueue) EXPECT_FALSE(entry.inUse);
  EXPECT_FALSE(engine->screenFlashActive);
  EXPECT_FALSE(engine->flatOverlayActive);
  EXPECT_FLOAT_EQ(engine->flashMaterial->GetColor().r, 0.0f);
  EXPECT_FLOAT_EQ(engine->flatMaterial->GetTransparency(), 1.0f);
}

TEST_F(EngineObjectTest, PlaySoundWithoutADriverGivesNoChannel) {
  EXPECT_EQ(engine->PlaySound(9901, 1.0f, 0.5f), -1);
  EXPECT_EQ(engine->FindSampleId("click"), 0);
}

TEST_F(EngineObjectTest, DeletingTheEngineTakesTheWindowsNotTheRegisteredObjects) {
  int deletedWindows = 0;
  engine->CreateScreen("first");
  engine->AddWindow(new TestWidget("a", 2000, &deletedWindows));
  engine->AddWindow(new TestWidget("b", 2000, &deletedWindows));
  engine->CreateScreen("second");
  engine->SelectScreen(1);
  engine->AddWindow(new TestWidget("c", 2000, &deletedWindows));
  zObject registered("kept", "");
  engine->AddNamedEntry(&registered, "");

  engine->ShutdownDevices();
  delete engine;
  gEngine = nullptr;
  EXPECT_EQ(deletedWindows, 3);
  EXPECT_STREQ(registered.GetName(), "kept");
}

TEST_F(EngineObjectTest, ShutdownDevicesReleasesTheRenderer) {
  engine->ShutdownDevices();
  EXPECT_EQ(engine->renderer, nullptr);
  engine->ShutdownDevices();  // twice is harmless
}

}  // namespace

namespace {

class EngineCachesTest : public EngineTest {
 protected:
  void SetUp() override {
    savedDirectory = plat::fs::CurrentDirectory();
    ASSERT_TRUE(plat::fs::SetCurrentDirectory(testpaths::TestData() + "/engine/game"));
    EngineTest::SetUp();
  }
  void TearDown() override {
    EngineTest::TearDown();
    plat::fs::SetCurrentDirectory(savedDirectory);
  }
  std::string savedDirectory;
};

TEST_F(EngineCachesTest, ScriptsCompileOnceUnderTheirName) {
  ScriptProgram* first = engine->LoadScriptObject("menus.test", "$a = 1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(engine->LoadScriptObject("menus.test", "$a = 2"), first);
  EXPECT_NE(engine->FindNamedEntry("zs-menus.test"), nullptr);
  EXPECT_EQ(engine->LoadScriptObject("menus.missing", ""), nullptr);
}

TEST_F(EngineCachesTest, LabelledBlocksAreGroupedAndCached) {
  NamedList<NamedList<String>>* plain = engine->LoadLabelledBlocks("units");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetCount(), 1);
  NamedList<NamedList<String>>* fighters = engine->LoadLabelledBlocks("units.fighter");
  ASSERT_NE(fighters, nullptr);
  EXPECT_EQ(fighters->GetCount(), 2);
  EXPECT_EQ(engine->LoadLabelledBlocks("units"), plain);
}

TEST_F(EngineCachesTest, ScriptsSeeTheEnginesPlayerCraft) {
  TestWorldObject craft("player", true);
  engine->playerCraft = &craft;
  EXPECT_EQ(GetScriptHooks().playerCraft(engine), &craft);
  zObject other("other", "");
  EXPECT_EQ(GetScriptHooks().playerCraft(&other), nullptr);
  engine->playerCraft = nullptr;
}

}  // namespace
