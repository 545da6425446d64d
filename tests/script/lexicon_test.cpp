#include "script/lexicon.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ScriptLexiconTest, OperatorsAreWholeTextsOfAtMostTwoCharacters) {
  const struct {
    const char* text;
    std::int32_t code;
  } cases[] = {
      {"=", kOpAssign}, {"&&", kOpAnd}, {"||", kOpOr}, {"+", kOpAdd}, {"-", kOpSub}, {"*", kOpMul},
      {"==", kOpEq},    {"!=", kOpNe},  {"<", kOpLt},  {">", kOpGt},  {"!", kOpNot}, {">=", kOpGe},
      {"<=", kOpLe},    {"===", 0},     {" ", 0},      {"", 0},       {"\r\n", 0},   {"/", 0},
      {"=<", 0},        {"+ ", 0},      {"&", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ScriptOperatorFromText(c.text), c.code) << c.text;
}

TEST(ScriptLexiconTest, FunctionNames) {
  const struct {
    const char* name;
    std::int32_t id;
  } cases[] = {
      {"floor", 1},
      {"wait", 17},
      {"get_name", 8},
      {"get_object_name", 8},
      {"close", 38},
      {"exit", 52},
      {"deny_autopilot", 87},
      {"ai_exec_action", 21},
      {"Wait", 0},
      {"WAIT", 0},
      {"wait ", 0},
      {"msg", 0},
      {"msgX", 0},
      {"user_function", 0},
      {"    ", 0},
  };
  for (const auto& c : cases) {
    ScriptFunctionRef ref;
    ScriptFunctionFromName(c.name, ref);
    EXPECT_EQ(ref.id, c.id) << c.name;
    EXPECT_EQ(ref.extra, 0) << c.name;
  }
}

TEST(ScriptLexiconTest, MessageNamesCarryTheMessageCode) {
  for (const char* name : {"msg_", "msg_broadcast", "msg_anything at all"}) {
    ScriptFunctionRef ref{0, 7};
    ScriptFunctionFromName(name, ref);
    EXPECT_EQ(ref.id, kFnMessage) << name;
    EXPECT_EQ(ref.extra, 100000) << name;
  }
}

TEST(ScriptLexiconTest, ShortAndBlankNamesLeaveTheExtraValue) {
  for (const char* name : {"abc", "", "    "}) {
    ScriptFunctionRef ref{5, 7};
    ScriptFunctionFromName(name, ref);
    EXPECT_EQ(ref.id, 0) << '"' << name << '"';
    EXPECT_EQ(ref.extra, 7) << '"' << name << '"';
  }
}

TEST(ScriptLexiconTest, EveryNamedIdIsReachableOnce) {
  // 85 names: ids 1..87 without 2 (the "msg_" prefix), 16 and 43, and 8 twice.
  const char* const names[] = {"floor",
                               "notify",
                               "broadcast",
                               "chatter",
                               "open_object_by_name",
                               "get_object",
                               "get_object_name",
                               "get_name",
                               "get_object_fullname",
                               "open_speaker",
                               "get_speaker_fullname",
                               "get_affiliation",
                               "get_affiliation_name",
                               "set_affiliation_enemy",
                               "set_affiliation_ally",
                               "wait",
                               "random",
                               "ai_begin_composite",
                               "ai_submit_action",
                               "ai_exec_action",
                               "ai_change_action",
                               "ai_set_result",
                               "ai_set_finish_event",
                               "ai_new_action_idle",
                               "ai_new_action_flyto",
                               "ai_new_action_areapatrol",
                               "ai_new_action_attack",
                               "ai_new_action_dock",
                               "ai_new_action_board",
                               "ai_new_action_follow",
                               "launch_craft",
                               "get_ship_shield_hp",
                               "get_ship_shield_proportional",
                               "get_object_hp",
                               "get_object_hp_proportional",
                               "set_damage_accumulate",
                               "close",
                               "exec",
                               "get_console_var",
                               "set_console_var",
                               "ini_get",
                               "get_hostile_target",
                               "get_friendly_target",
                               "get_any_target",
                               "affiliation_aware",
                               "craft_aware",
                               "set_affiliation",
                               "camera_moveto",
                               "camera_track",
                               "exit",
                               "set_global",
                               "get_global",
                               "set_local",
                               "get_local",
                               "alert",
                               "dealert",
                               "set_event_handler",
                               "trigger_event",
                               "cutscene_event",
                               "get_phrase",
                               "is_hostile",
                               "start_global",
                               "play_sound",
                               "fork",
                               "sub_objectives_complete",
                               "objective_complete",
                               "objective_open",
                               "objective_fail",
                               "objective_event",
                               "objective_event_timeout",
                               "objective_set_description",
                               "set_event_param",
                               "get_closest_navpoint",
                               "get_starsystem_fullname",
                               "begin_conversation",
                               "set_conversation",
                               "open_branch",
                               "close_branch",
                               "load_objects",
                               "unit_set_destination",
                               "ship_set_destination",
                               "ship_join_unit",
                               "destroy",
                               "allow_autopilot",
                               "deny_autopilot"};
  ASSERT_EQ(std::size(names), 85u);
  int seen[88] = {};
  for (const char* name : names) {
    ScriptFunctionRef ref;
    ScriptFunctionFromName(name, ref);
    ASSERT_GE(ref.id, 1) << name;
    ++seen[ref.id];
  }
  for (int id = 1; id <= 87; ++id) {
    const int expected = id == 8 ? 2 : (id == 2 || id == 16 || id == 43) ? 0 : 1;
    EXPECT_EQ(seen[id], expected) << id;
  }
}

TEST(ScriptLexiconTest, Constants) {
  const struct {
    const char* name;
    std::int32_t code;
  } cases[] = {
      {"PARENT_OBJECT", 1},
      {"WING_COMMANDER_OBJECT", 2},
      {"PLAYER_OBJECT", 3},
      {"SCREEN_OBJECT", 4},
      {"RANDOM", 5},
      {"SRANDOM", 6},
      {"THIS", 7},
      {"REQ_ANY", 8},
      {"REQ_HOSTILE", 9},
      {"REQ_FRIENDLY", 10},
      {"TARGET_OBJECT", 11},
      {"this", 0},
      {"THI", 0},
      {"", 0},
      {"player_object", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScriptConstantFromName(c.name), c.code) << c.name;
    EXPECT_EQ(ScriptConstantValueType(c.code), 1);
  }
}

}  // namespace
