// The three fixed vocabularies of the script language: operator symbols, built-in function
// names and predefined constant names. Each is a pure, exact (case-sensitive) lookup from a
// text to a small code; a text outside the vocabulary gives 0 and the parser decides what to
// report.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

// Operator codes. There is no precedence between them and no division.
enum ScriptOperator : std::int32_t {
  kOpNone = 0,
  kOpAssign = 1,  // "="
  kOpAnd = 2,     // "&&"
  kOpOr = 3,      // "||"
  kOpAdd = 4,     // "+"
  kOpSub = 5,     // "-"
  kOpMul = 6,     // "*"
  kOpEq = 7,      // "=="
  kOpNe = 8,      // "!="
  kOpLt = 9,      // "<"
  kOpGt = 10,     // ">"
  kOpNot = 11,    // "!" (one operand)
  kOpGe = 12,     // ">="
  kOpLe = 13,     // "<="
};
// The number of operator codes (0 to kOpLe).
inline constexpr std::int32_t kScriptOperatorCount = kOpLe + 1;

// Built-in function ids the script layer itself knows by number (the dispatcher's table has
// all of 1 to 87).
inline constexpr std::int32_t kScriptFunctionCount = 87;
enum ScriptFunctionId : std::int32_t {
  kFnMessage = 2,  // any name beginning "msg_"; the extra value is the message code
  kFnOpenObjectByName = 6,
  kFnOpenSpeaker = 10,
  kFnWait = 17,
  kFnAiBeginComposite = 19,
  kFnAiSubmitAction = 20,
  kFnAiExecAction = 21,
  kFnAiChangeAction = 22,
  kFnClose = 38,
  kFnUserFunction = 43,  // no name: a call of the script's own function; extra = its index
  kFnExit = 52,
};

// Predefined constant codes.
enum ScriptConstantCode : std::int32_t {
  kConstNone = 0,
  kConstParentObject = 1,
  kConstWingCommanderObject = 2,
  kConstPlayerObject = 3,
  kConstScreenObject = 4,
  kConstRandom = 5,
  kConstSRandom = 6,
  kConstThis = 7,
  kConstReqAny = 8,
  kConstReqHostile = 9,
  kConstReqFriendly = 10,
  kConstTargetObject = 11,
};

// The operator code of a text of at most two characters; 0 for anything else.
std::int32_t ScriptOperatorFromText(std::string_view text);

// A built-in function: its id (0 when the name is not built in) and the extra value (the
// message code for "msg_" names, else 0).
struct ScriptFunctionRef {
  std::int32_t id = 0;
  std::int32_t extra = 0;
};
// Fills out for a called name. Names shorter than 4 characters or blank leave out.extra as
// the caller set it; every other name sets it.
void ScriptFunctionFromName(std::string_view name, ScriptFunctionRef& out);

// The built-in function names with their ids, in the table's order (for the documentation).
std::vector<std::pair<std::string_view, std::int32_t>> ScriptFunctionNames();

// The constant code of a name; 0 when it names no constant.
std::int32_t ScriptConstantFromName(std::string_view name);
// The value type of a constant: 1 (number) for every code.
std::int32_t ScriptConstantValueType(std::int32_t code);
