#include "script/pure_evaluate.h"

#include "core/text_number.h"
#include "object/zobject.h"
#include "script/evaluate.h"
#include "script/lexicon.h"
#include "script/script_thread.h"

namespace {

// The general pure path, for values that may be texts.
void EvaluateText(const ScriptExpression& expression, ScriptThread& thread, PureValue& out);

std::int32_t IndexOf(const ScriptVariable& variable, ScriptThread& thread, zObject& owner) {
  const std::int32_t index = thread.GetSlot(variable.slot);
  return index >= 0 ? index : ScriptVariableIndex(variable, thread, owner);
}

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
        out.joined = String(left.text.data()) + right.text.data();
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
      SetFlag(out, NumberOf(left) < NumberOf(right));
      return;
    case kOpGt:
      SetFlag(out, NumberOf(left) > NumberOf(right));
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
  const SymbolTable::SymbolView symbol = owner->ViewAt(IndexOf(variable, thread, *owner));
  out.type = symbol.type;
  if (symbol.type == ScriptValue::kNumber) {
    out.number = symbol.number;
    out.truth = symbol.number > 0 ? 1 : 0;
    return;
  }
  out.text = symbol.text;
  out.reading = owner;
  out.readingIndex = symbol.index;
  // "" and "0" read as 0, so only they can be false.
  const bool emptyOrZero = out.text.empty() || out.text == "0";
  out.truth = emptyOrZero && out.Number() == 0.0 ? 0 : 1;
}

// A result of the number path: every value there is of type 1.
struct Number {
  double number = 0.0;
  std::uint8_t truth = 0;
};

Number NumberFlag(bool value) { return {value ? 1.0 : 0.0, static_cast<std::uint8_t>(value)}; }

// Apply for two numbers.
Number ApplyToNumbers(std::int32_t code, Number left, Number right) {
  switch (code) {
    case kOpNone:
    case kOpAssign:
      return left;
    case kOpAnd:
    case kOpOr: {
      const double value = code == kOpAnd ? (left.number > 0 && right.number > 0)
                                          : (left.number > 0 || right.number > 0);
      return {value, static_cast<std::uint8_t>(value > 0)};
    }
    case kOpAdd:
      return {left.number + right.number, 0};
    case kOpSub:
      return {left.number - right.number, 0};
    case kOpMul:
      return {left.number * right.number, 0};
    case kOpEq:
      return NumberFlag(left.number == right.number);
    case kOpNe:
      return NumberFlag(left.number != right.number);
    case kOpLt:
      return NumberFlag(left.number < right.number);
    case kOpGt:
      return NumberFlag(left.number > right.number);
    case kOpNot:
      return NumberFlag(!(left.number > 0));
    default:
      return {};
  }
}

// The number path: false, with nothing changed but bindings, as soon as a value is not a
// number; the caller then evaluates the expression on the general pure path.
bool EvaluateNumber(const ScriptExpression& expression, ScriptThread& thread, Number& out) {
  switch (expression.kind) {
    case ScriptExpression::kPrimitive: {
      const ScriptPrimitive& primitive = *expression.primitive;
      if (primitive.kind == ScriptPrimitive::kConstant) {
        const ScriptConstant& constant = *primitive.constant;
        if (constant.type != ScriptValue::kNumber) return false;
        out = {constant.number, static_cast<std::uint8_t>(constant.number > 0)};
        return true;
      }
      const ScriptVariable& variable = *primitive.variable;
      zObject* owner = thread.GetOwner();
      if (!owner) {
        out = {};
        return variable.valueType == ScriptValue::kNumber;
      }
      const SymbolTable::SymbolView symbol = owner->ViewAt(IndexOf(variable, thread, *owner));
      if (symbol.type != ScriptValue::kNumber) return false;
      out = {symbol.number, static_cast<std::uint8_t>(symbol.number > 0)};
      return true;
    }
    case ScriptExpression::kBinary: {
      Number right, left;
      if (!EvaluateNumber(*expression.right, thread, right) ||
          !EvaluateNumber(*expression.left, thread, left)) {
        return false;
      }
      out = ApplyToNumbers(expression.operatorCode, left, right);
      return true;
    }
    case ScriptExpression::kUnary: {
      Number operand;
      if (!EvaluateNumber(*expression.right, thread, operand)) return false;
      out = expression.operatorCode == kOpSub
                ? Number{-operand.number, 0}
                : ApplyToNumbers(expression.operatorCode, operand, Number{});
      return true;
    }
    default:
      out = {};
      return true;
  }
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

void EvaluatePure(const ScriptExpression& expression, ScriptThread& thread, PureValue& out) {
  // Most expressions meet only numbers; one that met a text goes the general way from then on.
  if (!expression.metText) {
    ::Number number;
    if (EvaluateNumber(expression, thread, number)) {
      out.number = number.number;
      out.truth = number.truth;
      return;
    }
    expression.metText = true;
  }
  EvaluateText(expression, thread, out);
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
      EvaluatePure(*expression.right, thread, right);
      EvaluatePure(*expression.left, thread, left);
      Apply(expression.operatorCode, left, right, out);
      return;
    }
    case ScriptExpression::kUnary: {
      PureValue operand;
      EvaluatePure(*expression.right, thread, operand);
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
