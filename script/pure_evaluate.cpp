#include "script/pure_evaluate.h"

#include <algorithm>

#include "core/text_number.h"
#include "object/zobject.h"
#include "script/bound_index.h"
#include "script/evaluate.h"
#include "script/lexicon.h"
#include "script/script_thread.h"
#include "script/text_limit.h"

namespace {

// The general pure path, for values that may be texts.
void EvaluateText(const ScriptExpression& expression, ScriptThread& thread, PureValue& out);

bool IsText(const PureValue& value) { return value.type == ScriptValue::kText; }

// A text's reading (0 when empty), else the number field.
double NumberOf(const PureValue& value) {
  if (!IsText(value)) return value.Number();
  if (value.reading) return value.Number();
  return value.text.empty() ? 0.0 : TextToFloat(value.text.data());
}

std::int32_t IntegerOf(std::string_view text) { return text.empty() ? 0 : TextToInt(text.data()); }

void SetFlag(PureValue& out, bool value) {
  out.type = ScriptValue::kNumber;
  out.truth = value ? 1 : 0;
  out.number = value ? 1.0 : 0.0;
}

bool Equal(const PureValue& left, const PureValue& right) {
  const bool leftText = IsText(left), rightText = IsText(right);
  const bool leftNumber = left.type == ScriptValue::kNumber;
  const bool rightNumber = right.type == ScriptValue::kNumber;
  if (leftNumber && rightNumber) return left.Number() == right.Number();
  if (leftText && rightText) return left.text == right.text;
  if (leftText && rightNumber) return IntegerOf(left.text) == right.Number();
  if (leftNumber && rightText) {
    const double number = left.Number();
    if (number == 0.0) return right.text == "0";
    const std::int32_t integer = IntegerOf(right.text);
    return integer != 0 && integer == number;
  }
  if (left.Number() == 0.0 && right.Number() == 0.0) {
    if (!left.truth && !right.truth) {
      return static_cast<float>(NumberOf(left)) == static_cast<float>(NumberOf(right));
    }
    return left.text == right.text;
  }
  return left.Number() == right.Number();
}

// ScriptApplyOperator on pure values; left and right are spent.
void Apply(std::int32_t code, PureValue& left, PureValue& right, PureValue& out) {
  switch (code) {
    case kOpNone:
    case kOpAssign:
      out = std::move(left);
      return;
    case kOpAnd:
    case kOpOr: {
      const double x = NumberOf(left);
      double value = x;
      if (right.type == ScriptValue::kNumber || IsText(right)) {
        const double y = NumberOf(right);
        value = code == kOpAnd ? (x > 0 && y > 0) : (x > 0 || y > 0);
      }
      out.number = value;
      out.truth = value > 0 ? 1 : 0;
      return;
    }
    case kOpAdd:
      out.type = left.type;
      out.number = left.Number() + right.Number();
      if (IsText(left) && IsText(right)) {
        const bool fits = ScriptTextFits(left.text.size() + right.text.size());
        out.joined = fits ? String(left.text.data()) + right.text.data() : String(left.text.data());
        out.text = out.joined.View();
      } else if (IsText(left)) {
        out.joined = String(left.text.data()).ConcatInt(ScriptNumberToInt(right.Number()));
        out.text = out.joined.View();
      }
      return;
    case kOpSub:
      out.number = left.Number() - right.Number();
      return;
    case kOpMul:
      out.number = left.Number() * right.Number();
      return;
    case kOpEq:
      SetFlag(out, Equal(left, right));
      return;
    case kOpNe:
      SetFlag(out, !Equal(left, right));
      return;
    case kOpLt:
    case kOpGt:
    case kOpGe:
    case kOpLe:
      SetFlag(out, script_number::Compare(code, NumberOf(left), NumberOf(right)));
      return;
    case kOpNot:
      SetFlag(out, !(left.Number() > 0));
      return;
    default:
      return;
  }
}

void ReadConstant(const ScriptConstant& constant, PureValue& out) {
  out.type = constant.type;
  if (constant.type == ScriptValue::kText) {
    out.text = constant.text.View();
    const bool filled = !out.text.empty();
    out.truth = filled ? 1 : 0;
    out.number = filled ? 1.0 : 0.0;
  } else {
    out.number = constant.number;
    out.truth = constant.number > 0 ? 1 : 0;
  }
}

void ReadVariable(const ScriptVariable& variable, ScriptThread& thread, PureValue& out) {
  out.type = variable.valueType;
  zObject* owner = thread.GetOwner();
  if (!owner) return;
  const std::int32_t index = ScriptBoundIndex(variable, thread, *owner);
  const SymbolTable::Symbol* record = thread.GetSlotRecord(variable.slot);
  if (!record) record = owner->RecordAt(index);
  if (!record || record->type == ScriptValue::kNumber) {
    out.type = ScriptValue::kNumber;
    out.number = record ? record->number : 0.0;
    out.truth = out.number > 0 ? 1 : 0;
    return;
  }
  out.type = ScriptValue::kText;
  if (record->inBuffer) {
    out.text = record->buffer;
  } else {
    out.text = record->text.View();
  }
  out.reading = owner;
  out.readingIndex = index;
  // "" and "0" read as 0, so only they can be false.
  const bool emptyOrZero = out.text.empty() || out.text == "0";
  out.truth = emptyOrZero && out.Number() == 0.0 ? 0 : 1;
}

using script_number::ApplyUnary;
// The most values the number path holds at once; deeper expressions go the general way.
constexpr std::size_t kMaxNumberStack = 16;
using script_number::Number;

// Appends the steps of a node; false when it holds a text constant. `depth` is the stack
// height before the node, `most` the highest reached.
bool AddSteps(const ScriptExpression& node, std::vector<ScriptNumberStep>& steps, std::size_t depth,
              std::size_t& most) {
  switch (node.kind) {
    case ScriptExpression::kPrimitive: {
      ScriptNumberStep step;
      const ScriptPrimitive& primitive = *node.primitive;
      if (primitive.kind == ScriptPrimitive::kConstant) {
        const ScriptConstant& constant = *primitive.constant;
        if (constant.type != ScriptValue::kNumber) return false;
        step.number = constant.number;
        step.truth = constant.number > 0 ? 1 : 0;
      } else {
        step.kind = ScriptNumberStep::kVariable;
        step.variable = primitive.variable.get();
        step.slot = step.variable->slot;
      }
      steps.push_back(step);
      most = std::max(most, depth + 1);
      return true;
    }
    case ScriptExpression::kBinary:
      if (!AddSteps(*node.right, steps, depth, most) ||
          !AddSteps(*node.left, steps, depth + 1, most)) {
        return false;
      }
      steps.push_back({ScriptNumberStep::kBinary, 0, node.operatorCode, 0.0, nullptr, -1});
      return true;
    case ScriptExpression::kUnary:
      if (!AddSteps(*node.right, steps, depth, most)) return false;
      steps.push_back({ScriptNumberStep::kUnary, 0, node.operatorCode, 0.0, nullptr, -1});
      return true;
    default:
      return false;
  }
}

// A constant or a variable: false when the variable holds a text.
[[gnu::always_inline]] inline bool ReadLeaf(const ScriptNumberStep& step, ScriptThread& thread,
                                            zObject* owner, Number& out) {
  if (step.kind == ScriptNumberStep::kConstant) {
    out = {step.number, step.truth};
    return true;
  }
  if (const SymbolTable::Symbol* record = thread.GetSlotRecord(step.variable->slot)) {
    out = {record->number, record->number > 0 ? 1u : 0u};
    return record->type == ScriptValue::kNumber;
  }
  if (!owner) {
    out = {0.0, 0};
    return step.variable->valueType == ScriptValue::kNumber;
  }
  const SymbolTable::SymbolView symbol =
      owner->ViewAt(ScriptBoundIndex(*step.variable, thread, *owner));
  out = {symbol.number, symbol.number > 0 ? 1u : 0u};
  return symbol.type == ScriptValue::kNumber;
}

// The number path: false, with nothing changed but bindings, as soon as a value is not a
// number; the caller then evaluates the expression on the general pure path.
bool RunNumberSteps(const std::vector<ScriptNumberStep>& steps, ScriptThread& thread, Number& out) {
  zObject* owner = thread.GetOwner();
  // The common short forms first: x op y, x, op x.
  if (steps.size() == 3 && steps[2].kind == ScriptNumberStep::kBinary) {
    Number right, left;
    if (!ReadLeaf(steps[0], thread, owner, right) || !ReadLeaf(steps[1], thread, owner, left)) {
      return false;
    }
    out = script_number::Apply(steps[2].operatorCode, left, right);
    return true;
  }
  if (steps.size() == 1) return ReadLeaf(steps[0], thread, owner, out);
  if (steps.size() == 2) {
    Number operand;
    if (!ReadLeaf(steps[0], thread, owner, operand)) return false;
    out = ApplyUnary(steps[1].operatorCode, operand);
    return true;
  }
  Number stack[kMaxNumberStack];
  std::size_t top = 0;
  for (const ScriptNumberStep& step : steps) {
    switch (step.kind) {
      case ScriptNumberStep::kConstant:
      case ScriptNumberStep::kVariable:
        if (!ReadLeaf(step, thread, owner, stack[top++])) return false;
        break;
      case ScriptNumberStep::kBinary:
        --top;
        stack[top - 1] = script_number::Apply(step.operatorCode, stack[top], stack[top - 1]);
        break;
      case ScriptNumberStep::kUnary:
        stack[top - 1] = ApplyUnary(step.operatorCode, stack[top - 1]);
        break;
    }
  }
  out = stack[0];
  return true;
}

}  // namespace

double PureValue::Number() const { return reading ? reading->TextReadingAt(readingIndex) : number; }

ScriptValue PureValue::ToValue() const {
  ScriptValue value;
  value.type = type;
  value.truth = truth;
  value.number = Number();
  if (!text.empty()) value.text = text.data();
  return value;
}

void CompileNumberSteps(ScriptExpression& expression) {
  std::vector<ScriptNumberStep>& steps = expression.numberSteps;
  steps.clear();
  expression.numberShape = ScriptExpression::kNoSteps;
  if (!expression.pure) return;
  std::size_t most = 0;
  if (!AddSteps(expression, steps, 0, most) || most > kMaxNumberStack) {
    steps.clear();
    return;
  }
  if (steps.size() == 1) {
    expression.numberShape = ScriptExpression::kLeaf;
  } else if (steps.size() == 2) {
    expression.numberShape = ScriptExpression::kUnaryLeaf;
  } else if (steps.size() == 3 && steps[2].kind == ScriptNumberStep::kBinary) {
    expression.numberShape = ScriptExpression::kBinaryLeaves;
  } else {
    expression.numberShape = ScriptExpression::kSteps;
  }
}

bool EvaluatePureNumberSteps(const ScriptExpression& expression, ScriptThread& thread,
                             double& number, std::uint8_t& truth) {
  if (expression.metText || expression.numberSteps.empty()) return false;
  ::Number result;
  if (!RunNumberSteps(expression.numberSteps, thread, result)) {
    expression.metText = true;
    return false;
  }
  // Field by field: a copy of the whole entry could wait for the two stores that wrote it.
  number = result.number;
  truth = static_cast<std::uint8_t>(result.truth);
  return true;
}

void EvaluatePure(const ScriptExpression& expression, ScriptThread& thread, PureValue& out) {
  if (!EvaluatePureNumber(expression, thread, out.number, out.truth)) {
    EvaluateText(expression, thread, out);
  }
}

namespace {

void EvaluateText(const ScriptExpression& expression, ScriptThread& thread, PureValue& out) {
  switch (expression.kind) {
    case ScriptExpression::kPrimitive: {
      const ScriptPrimitive& primitive = *expression.primitive;
      if (primitive.kind == ScriptPrimitive::kConstant) {
        ReadConstant(*primitive.constant, out);
      } else if (primitive.kind == ScriptPrimitive::kVariable) {
        ReadVariable(*primitive.variable, thread, out);
      }
      return;
    }
    case ScriptExpression::kBinary: {
      // Right first, then left, as everywhere.
      PureValue right, left;
      EvaluateText(*expression.right, thread, right);
      EvaluateText(*expression.left, thread, left);
      Apply(expression.operatorCode, left, right, out);
      return;
    }
    case ScriptExpression::kUnary: {
      PureValue operand;
      EvaluateText(*expression.right, thread, operand);
      if (expression.operatorCode == kOpSub) {
        out.number = -operand.Number();
        return;
      }
      PureValue none;
      Apply(expression.operatorCode, operand, none, out);
      return;
    }
    default:
      return;
  }
}

}  // namespace
