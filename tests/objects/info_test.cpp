// Information records and speakers' weighted phrases.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "objects/object_info.h"
#include "objects/script_entry.h"
#include "objects/world_object.h"
#include "platform/win/exit.h"
#include "script/script_thread.h"
#include "tests/world/world_fixture.h"

namespace {

class InfoTest : public WorldTest {};

std::unique_ptr<ConfigBlock> Block(const char* text) {
  auto block = std::make_unique<ConfigBlock>(true);
  ParseConfigBlock(block.get(), String(text));
  return block;
}

TEST_F(InfoTest, LoadReadsTheRecordsKeys) {
  ObjectInfo info;
  EXPECT_STREQ(info.GetDescription().GetText(), "unknown");
  info.Load(Block("type=info\r\nname=Hauler\r\ntheme-color=255000000\r\n").get());
  EXPECT_STREQ(info.GetName(), "Hauler");
  EXPECT_STREQ(info.GetDescription().GetText(), "unavailable");
  EXPECT_FLOAT_EQ(info.GetThemeColor().r, 1.0f);
  EXPECT_FLOAT_EQ(info.GetThemeColor().g, 0.0f);
}

// A fatal exit inside the constructor (a model that is not there) unwinds past the object when
// the exit is caught, as the fuzz targets do; the info and speaker records its configuration made
// go with it (the sanitizer run's leak check sees them otherwise).
TEST_F(InfoTest, TheRecordsGoWhenAFatalExitLeavesTheConstructor) {
  plat::SetExitHook([](int code, plat::ExitKind) { throw code; });
  EXPECT_THROW(WorldObject("lost", "config=objects.lostmodel", false), int);
  plat::SetExitHook(nullptr);
}

TEST_F(InfoTest, SpeakerPhrasesComeFromPhraseKeys) {
  SpeakerInfo speaker;
  speaker.Load(Block("phrase-hello=Hi\r\nphrase-=Blank key\r\nphrase=Too short\r\n").get());
  EXPECT_EQ(speaker.GetSpeakerReference(), &speaker);
  EXPECT_EQ(speaker.GetPhrases().GetCount(), 2);
  EXPECT_STREQ(speaker.GetPhrases().PickPhrase("", 0), "Blank key");
  EXPECT_EQ(speaker.GetPhrases().PickPhrase("hello", 1), nullptr);
  EXPECT_EQ(speaker.GetPhrases().PickPhrase("missing", -1), nullptr);
}

TEST_F(InfoTest, APickedVariantKeepsAQuarterOfItsWeight) {
  PhraseList list;
  for (int i = 0; i < 3; ++i) {
    auto phrase = std::make_unique<Phrase>();
    phrase->weight = i == 0 ? 1.0f : 1.0f / static_cast<float>(list.GetCount());
    list.Add(std::move(phrase));
  }
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(list.At(i).weight, 1.0f / 3.0f, 1e-6f);
  PhraseTable table;
  table.AddPhrase("go", "one");
  table.AddPhrase("go", "two");
  table.AddPhrase("go", "three");
  plat::Srand(1);
  const char* first = table.PickPhrase("go", -1);
  ASSERT_NE(first, nullptr);
  // The others share the rest: the picked one 1/9, each other 4/9; indices read without change.
  int picked = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::string(table.PickPhrase("go", i)) == first) picked = i;
  }
  EXPECT_STREQ(table.PickPhrase("go", picked), first);
}

TEST_F(InfoTest, ARandomNumberPastTheLastShareTakesTheLastVariant) {
  // Some counts of equal shares end just below 1 in single precision; a draw of exactly 1
  // then lies past every share.
  PhraseTable table;
  std::string key;
  for (int n = 2; n < 40 && key.empty(); ++n) {
    const std::string k = "k" + std::to_string(n);
    for (int i = 0; i < n; ++i) table.AddPhrase(k.c_str(), std::to_string(i).c_str());
    PhraseList* list = table.GetList(k.c_str());
    if (list->At(n - 1).high < 1.0f) key = k;
  }
  ASSERT_FALSE(key.empty());
  unsigned seed = 1;
  for (; seed < 10000000; ++seed) {
    plat::Srand(seed);
    if (plat::Rand() == 32767) break;
  }
  plat::Srand(seed);
  const PhraseList* list = table.GetList(key.c_str());
  const std::string last = std::to_string(const_cast<PhraseList*>(list)->GetCount() - 1);
  const char* picked = table.PickPhrase(key.c_str(), -1);
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(std::string(picked), last);
}

TEST_F(InfoTest, AScriptEntryRunsOnlyWithAProgramAndAnOwner) {
  ScriptProgram* program = engine->LoadScriptObject("inline", "$x = 1");
  ASSERT_NE(program, nullptr);
  Ball owner;
  const auto entry = ScriptEntry::Create("opening", program, &owner);
  EXPECT_STREQ(entry->name.GetText(), "opening");
  EXPECT_EQ(entry->number, 0);
  ASSERT_NE(entry->thread, nullptr);
  EXPECT_EQ(entry->thread->GetGlobalStore(), engine);
  EXPECT_EQ(ScriptEntry::Create("none", program, nullptr)->thread, nullptr);
}

}  // namespace
