// The variable, console, sound and control functions of the script library: a table of cases
// with their results and effects, and the pinned edge cases.
#include <string>
#include <vector>

#include "engine/console/console.h"
#include "engine/sound/sound_driver.h"
#include "tests/mission/script_library_fixture.h"

namespace {

using ScriptLibraryVariables = ScriptLibraryTest;

// A driver that plays every sample on channel 3 and keeps the volume and pan it was given.
class ChannelRecorder : public SoundDriver {
 public:
  ChannelRecorder() : SoundDriver(nullptr) {}
  std::int32_t PlayOnFreeChannel(std::int32_t sampleId, float volume, float pan) override {
    played.push_back({sampleId, volume, pan});
    return 3;
  }
  struct Played {
    std::int32_t sample;
    float volume, pan;
  };
  std::vector<Played> played;
};

TEST_F(ScriptLibraryVariables, NumbersVariablesAndConfiguration) {
  zObject store("store", "");
  store.SetTextOrAdd("word", "12");
  store.SetNumberOrAdd("count", 5);
  Ball* ball = AddBall(0, 0, 0, 1.0f, "ball1");
  const double ballId = ball->GetId();
  zObject configured("configured", "zero=0|name=Lucky|speed=2.5|minus=-3|empty=");
  const std::vector<Row> rows = {
      {"floor: no argument", [&] { return Call(1, nullptr, {}); }, kNothing},
      {"floor: -1.5", [&] { return Call(1, nullptr, {Num(-1.5)}); }, {1, -2, "", false}},
      {"get_global: no store", [&] { return Call(54, lead, {Text("word")}, nullptr); }, kNothing},
      {"get_global: a text reads as its number",
       [&] { return Call(54, nullptr, {Text("word")}, &store); },
       {2, 12, "12", false}},
      {"get_global: a number",
       [&] { return Call(54, nullptr, {Text("count")}, &store); },
       {1, 5, "", false}},
      {"get_global: missing", [&] { return Call(54, nullptr, {Text("none")}, &store); }, kNothing},
      {"get_console_var: unknown",
       [&] { return Call(40, nullptr, {Text("no_such_var")}); },
       {1, 0, "NULL", true}},
      {"set_local: no owner",
       [&] {
         return Call(55, nullptr, {Num(ballId), Text("a"), Num(1)});
       },
       kNothing},
      {"set_local: a number",
       [&] {
         return Call(55, lead, {Num(ballId), Text("a"), Num(7)});
       },
       {1, 1, "", true},
       [&] { return ball->GetNumber("a") == 7.0; }},
      {"set_local: a text",
       [&] {
         return Call(55, lead, {Num(ballId), Text("b"), Text("x")});
       },
       {1, 1, "", true},
       [&] { return std::string(ball->GetText("b").GetText()) == "x"; }},
      {"get_local: missing object",
       [&] {
         return Call(56, lead, {Num(999999), Text("a")});
       },
       kNothing},
      {"get_local: the number",
       [&] {
         return Call(56, lead, {Num(ballId), Text("a")});
       },
       {1, 7, "", false}},
      {"ini_get: no owner", [&] { return Call(42, nullptr, {Text("name")}); }, kNothing},
      {"ini_get: missing key", [&] { return Call(42, &configured, {Text("none")}); }, kNothing},
      {"ini_get: \"0\" is a defined text",
       [&] { return Call(42, &configured, {Text("zero")}); },
       {2, 0, "0", true}},
      {"ini_get: a text",
       [&] { return Call(42, &configured, {Text("name")}); },
       {2, 0, "Lucky", true}},
      {"ini_get: a number",
       [&] { return Call(42, &configured, {Text("speed")}); },
       {1, 2.5, "2.5", true}},
      {"ini_get: a negative number",
       [&] { return Call(42, &configured, {Text("minus")}); },
       {1, -3, "-3", false}},
  };
  RunRows(rows);
}

// The owner's own block goes after its first update; the head blocks of its file still answer
// and nothing reads the released block.
TEST_F(ScriptLibraryVariables, IniGetAfterTheOwnBlockWasReleased) {
  Craft* craft = Member(blue, "crafts.hauler", 800);
  craft->DeleteConfig();
  ASSERT_EQ(craft->GetConfig(), nullptr);
  ExpectResult(Call(42, craft, {Text("typename")}), {2, 0, "Test hauler", true}, "head key");
  ExpectResult(Call(42, craft, {Text("capacity")}), kNothing, "a key of another block");
  zObject bare("bare", "");
  bare.DeleteConfig();
  ExpectResult(Call(42, &bare, {Text("x")}), kNothing, "no block at all");
}

TEST_F(ScriptLibraryVariables, RandomStaysWithinZeroAndTheArgumentBothIncluded) {
  for (int i = 0; i < 2000; ++i) {
    const ScriptValue value = Call(18, nullptr, {Num(10)});
    ASSERT_GE(value.number, 0.0);
    ASSERT_LE(value.number, 10.0);
    ASSERT_TRUE(value.truth);
  }
  EXPECT_DOUBLE_EQ(Call(18, nullptr, {Num(0)}).number, 0.0);
}

TEST_F(ScriptLibraryVariables, PlaySoundDefaultsAndUnknownSamples) {
  ChannelRecorder recorder;
  SoundDriver* saved = engine->activeSoundDriver;
  engine->activeSoundDriver = &recorder;
  const std::int32_t sample = engine->soundSystem->AddSample("beep.wav", "beep", 0, 1, 100, 0);
  ExpectResult(Call(65, nullptr, {Text("nothing")}), kNothing, "unknown sample");
  ExpectResult(Call(65, nullptr, {Text("beep")}), {1, 3, "", true}, "one argument");
  ExpectResult(Call(65, nullptr, {Text("beep"), Num(0.25), Num(1)}), {1, 3, "", true}, "given");
  engine->activeSoundDriver = saved;
  ASSERT_EQ(recorder.played.size(), 2u);
  EXPECT_EQ(recorder.played[0].sample, sample);
  EXPECT_FLOAT_EQ(recorder.played[0].volume, 1.0f);
  EXPECT_FLOAT_EQ(recorder.played[0].pan, 0.5f);
  EXPECT_FLOAT_EQ(recorder.played[1].volume, 0.25f);
  EXPECT_FLOAT_EQ(recorder.played[1].pan, 1.0f);
}

TEST_F(ScriptLibraryVariables, GlobalScriptsStartInTheStoresWorld) {
  const std::size_t before = world->GetScriptThreads().size();
  zObject notAWorld("store", "");
  Call(64, nullptr, {Text("ai.minds.quick")}, &notAWorld);
  EXPECT_EQ(world->GetScriptThreads().size(), before);
  Call(64, nullptr, {Text("ai.minds.quick")}, world);
  EXPECT_EQ(world->GetScriptThreads().size(), before + 1);
  Call(61, nullptr, {Text("ai.minds.quick")});  // cutscene_event: the current world
  EXPECT_EQ(world->GetScriptThreads().size(), before + 2);
}

}  // namespace
