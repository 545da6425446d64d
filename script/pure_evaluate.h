// Evaluation of pure expressions (ScriptExpression::pure: no call and no named constant
// below) without copying texts: a text is a view of the symbol's or the literal's own text,
// which nothing can change while such an expression runs, and a text variable's reading as a
// number is taken (and kept by the symbol table) only when an operator uses it. The results
// are exactly those of the general evaluation (ScriptEvaluateExpression).
#pragma once

#include <cstdint>
#include <string_view>

#include "core/string.h"
#include "object/script_value.h"
#include "script/lexicon.h"
#include "script/nodes.h"
#include "script/script_thread.h"

class SymbolTable;

class PureValue {
 public:
  PureValue() = default;
  PureValue(const PureValue&) = delete;
  PureValue& operator=(const PureValue&) = delete;
  PureValue(PureValue&&) noexcept = default;
  PureValue& operator=(PureValue&&) noexcept = default;

  // The number field: a text variable's reading is taken on first use.
  double Number() const;
  // The value as the general evaluation gives it.
  ScriptValue ToValue() const;

  std::int32_t type = ScriptValue::kNumber;
  std::uint8_t truth = 0;
  double number = 0.0;
  // Type 2: the text, NUL-terminated just past its end (a symbol's, a literal's or `joined`).
  std::string_view text;
  // When set, the number field is this symbol's reading of its text.
  const SymbolTable* reading = nullptr;
  std::int32_t readingIndex = -1;
  // The text of a "+" that joined texts; `text` views it.
  String joined;
};

// Compiles the root of a pure expression for the number path (the parser calls it).
void CompileNumberSteps(ScriptExpression& expression);
// EvaluatePureNumber for every shape (also variables not yet bound).
bool EvaluatePureNumberSteps(const ScriptExpression& expression, ScriptThread& thread,
                             double& number, std::uint8_t& truth);

namespace script_number {

// A value of the number path: every value there is of type 1. (No member initializers: the
// path's stack is left uninitialized.)
struct Number {
  double number;
  std::uint64_t truth;  // as wide as the copies that read it, so stores forward to them
};

[[gnu::always_inline]] inline Number Flag(bool value) { return {value ? 1.0 : 0.0, value}; }

// The comparisons "<", ">", ">=" and "<=" of two numbers; false for any other code.
[[gnu::always_inline]] inline bool Compare(std::int32_t code, double left, double right) {
  switch (code) {
    case kOpLt:
      return left < right;
    case kOpGt:
      return left > right;
    case kOpGe:
      return left >= right;
    case kOpLe:
      return left <= right;
    default:
      return false;
  }
}

// ScriptApplyOperator for two numbers.
[[gnu::always_inline]] inline Number Apply(std::int32_t code, Number left, Number right) {
  switch (code) {
    case kOpNone:
    case kOpAssign:
      return left;
    case kOpAnd:
    case kOpOr: {
      const double value = code == kOpAnd ? (left.number > 0 && right.number > 0)
                                          : (left.number > 0 || right.number > 0);
      return {value, static_cast<std::uint64_t>(value > 0)};
    }
    case kOpAdd:
      return {left.number + right.number, 0};
    case kOpSub:
      return {left.number - right.number, 0};
    case kOpMul:
      return {left.number * right.number, 0};
    case kOpEq:
      return Flag(left.number == right.number);
    case kOpNe:
      return Flag(left.number != right.number);
    case kOpLt:
    case kOpGt:
    case kOpGe:
    case kOpLe:
      return Flag(Compare(code, left.number, right.number));
    case kOpNot:
      return Flag(!(left.number > 0));
    default:
      return {0.0, 0};
  }
}

// A one-operand operator: "-" negates (a number without truth); any other applies with 0.
[[gnu::always_inline]] inline Number ApplyUnary(std::int32_t code, Number operand) {
  return code == kOpSub ? Number{-operand.number, 0} : Apply(code, operand, {0.0, 0});
}

// A constant, or a variable already bound to a record that holds a number; false otherwise.
[[gnu::always_inline]] inline bool ReadBoundLeaf(const ScriptNumberStep& step,
                                                 const ScriptThread& thread, Number& out) {
  if (step.kind == ScriptNumberStep::kConstant) {
    out = {step.number, step.truth};
    return true;
  }
  const SymbolTable::Symbol* record = thread.GetSlotRecord(step.slot);
  if (!record || record->type != ScriptValue::kNumber) return false;
  out = {record->number, record->number > 0};
  return true;
}

}  // namespace script_number

// The number path alone: true, with the value's number and truth, when every value met was a
// number (the value is then of type 1); false, with nothing done but bindings, otherwise. The
// short forms with bound variables run here, inline; the rest in EvaluatePureNumberSteps.
[[gnu::always_inline]] inline bool EvaluatePureNumber(const ScriptExpression& expression,
                                                      ScriptThread& thread, double& number,
                                                      std::uint8_t& truth) {
  using script_number::ReadBoundLeaf;
  const ScriptExpression::NumberShape shape = expression.numberShape;
  if (shape == ScriptExpression::kNoSteps || expression.metText) return false;
  const ScriptNumberStep* steps = expression.numberSteps.data();
  script_number::Number result;
  if (shape == ScriptExpression::kBinaryLeaves) {
    script_number::Number right, left;
    if (!ReadBoundLeaf(steps[0], thread, right) || !ReadBoundLeaf(steps[1], thread, left)) {
      return EvaluatePureNumberSteps(expression, thread, number, truth);
    }
    result = script_number::Apply(steps[2].operatorCode, left, right);
  } else if (shape == ScriptExpression::kLeaf) {
    if (!ReadBoundLeaf(steps[0], thread, result)) {
      return EvaluatePureNumberSteps(expression, thread, number, truth);
    }
  } else {
    return EvaluatePureNumberSteps(expression, thread, number, truth);
  }
  // Field by field: a copy of the whole entry could wait for the two stores that wrote it.
  number = result.number;
  truth = static_cast<std::uint8_t>(result.truth);
  return true;
}
// Evaluates a pure expression into out (which starts as the default value).
void EvaluatePure(const ScriptExpression& expression, ScriptThread& thread, PureValue& out);
