#include "script/lexicon.h"

#include <array>
#include <string>
#include <utility>

#include "core/string.h"
#include "object/message.h"

namespace {

struct NamedCode {
  std::string_view name;
  std::int32_t code;
};

constexpr std::array<NamedCode, 13> kOperators = {{
    {"+", kOpAdd},
    {"-", kOpSub},
    {"*", kOpMul},
    {"||", kOpOr},
    {"&&", kOpAnd},
    {"==", kOpEq},
    {"!=", kOpNe},
    {"<", kOpLt},
    {">", kOpGt},
    {"=", kOpAssign},
    {"!", kOpNot},
    {">=", kOpGe},
    {"<=", kOpLe},
}};

// Ids 16 and 43 have no name; two names share id 8.
constexpr std::array<NamedCode, 85> kFunctions = {{
    {"floor", 1},
    {"notify", 3},
    {"broadcast", 4},
    {"chatter", 5},
    {"open_object_by_name", 6},
    {"get_object", 7},
    {"get_object_name", 8},
    {"get_name", 8},
    {"get_object_fullname", 9},
    {"open_speaker", 10},
    {"get_speaker_fullname", 11},
    {"get_affiliation", 12},
    {"get_affiliation_name", 13},
    {"set_affiliation_enemy", 14},
    {"set_affiliation_ally", 15},
    {"wait", 17},
    {"random", 18},
    {"ai_begin_composite", 19},
    {"ai_submit_action", 20},
    {"ai_exec_action", 21},
    {"ai_change_action", 22},
    {"ai_set_result", 23},
    {"ai_set_finish_event", 24},
    {"ai_new_action_idle", 25},
    {"ai_new_action_flyto", 26},
    {"ai_new_action_areapatrol", 27},
    {"ai_new_action_attack", 28},
    {"ai_new_action_dock", 29},
    {"ai_new_action_board", 30},
    {"ai_new_action_follow", 31},
    {"launch_craft", 32},
    {"get_ship_shield_hp", 33},
    {"get_ship_shield_proportional", 34},
    {"get_object_hp", 35},
    {"get_object_hp_proportional", 36},
    {"set_damage_accumulate", 37},
    {"close", 38},
    {"exec", 39},
    {"get_console_var", 40},
    {"set_console_var", 41},
    {"ini_get", 42},
    {"get_hostile_target", 44},
    {"get_friendly_target", 45},
    {"get_any_target", 46},
    {"affiliation_aware", 47},
    {"craft_aware", 48},
    {"set_affiliation", 49},
    {"camera_moveto", 50},
    {"camera_track", 51},
    {"exit", 52},
    {"set_global", 53},
    {"get_global", 54},
    {"set_local", 55},
    {"get_local", 56},
    {"alert", 57},
    {"dealert", 58},
    {"set_event_handler", 59},
    {"trigger_event", 60},
    {"cutscene_event", 61},
    {"get_phrase", 62},
    {"is_hostile", 63},
    {"start_global", 64},
    {"play_sound", 65},
    {"fork", 66},
    {"sub_objectives_complete", 67},
    {"objective_complete", 68},
    {"objective_open", 69},
    {"objective_fail", 70},
    {"objective_event", 71},
    {"objective_event_timeout", 72},
    {"objective_set_description", 73},
    {"set_event_param", 74},
    {"get_closest_navpoint", 75},
    {"get_starsystem_fullname", 76},
    {"begin_conversation", 77},
    {"set_conversation", 78},
    {"open_branch", 79},
    {"close_branch", 80},
    {"load_objects", 81},
    {"unit_set_destination", 82},
    {"ship_set_destination", 83},
    {"ship_join_unit", 84},
    {"destroy", 85},
    {"allow_autopilot", 86},
    {"deny_autopilot", 87},
}};

constexpr std::array<NamedCode, 11> kConstants = {{
    {"PARENT_OBJECT", kConstParentObject},
    {"WING_COMMANDER_OBJECT", kConstWingCommanderObject},
    {"PLAYER_OBJECT", kConstPlayerObject},
    {"SCREEN_OBJECT", kConstScreenObject},
    {"TARGET_OBJECT", kConstTargetObject},
    {"THIS", kConstThis},
    {"RANDOM", kConstRandom},
    {"SRANDOM", kConstSRandom},
    {"REQ_ANY", kConstReqAny},
    {"REQ_HOSTILE", kConstReqHostile},
    {"REQ_FRIENDLY", kConstReqFriendly},
}};

template <std::size_t N>
std::int32_t Lookup(const std::array<NamedCode, N>& table, std::string_view text) {
  for (const NamedCode& entry : table) {
    if (entry.name == text) return entry.code;
  }
  return 0;
}

constexpr std::string_view kMessagePrefix = "msg_";

}  // namespace

std::int32_t ScriptOperatorFromText(std::string_view text) {
  if (text.size() > 2 || IsBlankText(text)) return kOpNone;
  return Lookup(kOperators, text);
}

void ScriptFunctionFromName(std::string_view name, ScriptFunctionRef& out) {
  if (name.size() < 4 || IsBlankText(name)) {
    out.id = 0;
    return;
  }
  out.extra = 0;
  if (name.substr(0, kMessagePrefix.size()) == kMessagePrefix) {
    out.id = kFnMessage;
    out.extra = MessageCodeFromName(std::string(name.substr(kMessagePrefix.size())).c_str());
    return;
  }
  out.id = Lookup(kFunctions, name);
}

std::vector<std::pair<std::string_view, std::int32_t>> ScriptFunctionNames() {
  std::vector<std::pair<std::string_view, std::int32_t>> names;
  for (const NamedCode& entry : kFunctions) names.emplace_back(entry.name, entry.code);
  return names;
}

std::int32_t ScriptConstantFromName(std::string_view name) {
  if (name.size() < 4 || IsBlankText(name)) return kConstNone;
  return Lookup(kConstants, name);
}

std::int32_t ScriptConstantValueType(std::int32_t) { return 1; }
