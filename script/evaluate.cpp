/*
 * Carries out script statements and evaluates their expressions against the symbols of the
 * thread's owner. ScriptThread::ExecuteStatement runs one statement and returns the next, keeping
 * the way back from conditionals and loops on the thread's statement stack. Expressions marked
 * pure go through EvaluatePure or EvaluatePureNumber; the others recurse through
 * ScriptEvaluateExpression, which reaches CallScriptFunction for calls. A variable's slot is bound
 * to an index in the owner's symbols on first use, and a return statement leaves its value in the
 * shared return register.
 */
#include "script/evaluate.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "core/error_box.h"
#include "core/text_number.h"
#include "object/type_codes.h"
#include "object/zobject.h"
#include "platform/random/random.h"
#include "script/bound_index.h"
#include "script/call_dispatch.h"
#include "script/lexicon.h"
#include "script/pure_evaluate.h"
#include "script/script_hooks.h"
#include "script/script_thread.h"
#include "script/text_limit.h"
#include "script/thread_functions.h"

namespace {

// Neither pointer owns its object. ForgetScriptObject has to be called before such an object goes,
// or the constants that read the engine object would follow a dead pointer.
zObject* gCurrentObject = nullptr;
zObject* gEngineObject = nullptr;

// The number of a value: a text's reading of its text (0 when empty), else its number field.
double NumberOf(const ScriptValue& value) {
  if (!value.IsText()) return value.number;
  return value.text.GetLength() == 0 ? 0.0 : TextToFloat(value.text.GetText());
}

// Equality reads a text as an integer through this, while ordering and the logical operators read
// it as a floating number through NumberOf.
std::int32_t IntegerOf(const String& text) {
  return text.GetLength() == 0 ? 0 : TextToInt(text.GetText());
}

ScriptValue Flag(bool value) {
  ScriptValue result;
  result.truth = value ? 1 : 0;
  result.number = value ? 1.0 : 0.0;
  return result;
}

// The types decide how two values are matched, and the sides are not interchangeable: an empty
// text on the left equals the number 0, but the number 0 on the left does not equal an empty text.
bool Equal(const ScriptValue& left, const ScriptValue& right) {
  const bool leftText = left.type == ScriptValue::kText;
  const bool rightText = right.type == ScriptValue::kText;
  const bool leftNumber = left.type == ScriptValue::kNumber;
  const bool rightNumber = right.type == ScriptValue::kNumber;
  if (leftNumber && rightNumber) return left.number == right.number;
  if (leftText && rightText) return left.text.EqualsString(right.text);
  if (leftText && rightNumber) return IntegerOf(left.text) == right.number;
  if (leftNumber && rightText) {
    // A number 0 equals only the text "0".
    if (left.number == 0.0) return right.text == "0";
    const std::int32_t integer = IntegerOf(right.text);
    // The integer is matched against the whole number, so 2.5 does not equal the text "2".
    return integer != 0 && integer == left.number;
  }
  // The four pairs of number and text have all returned above, so from here at least one side is
  // of some other type.
  if (left.number == 0.0 && right.number == 0.0) {
    if (!left.truth && !right.truth) {
      return static_cast<float>(NumberOf(left)) == static_cast<float>(NumberOf(right));
    }
    return left.text.EqualsString(right.text);
  }
  return left.number == right.number;
}

ScriptValue EvaluateSide(const ScriptExpression& side, ScriptThread& thread) {
  return side.kind == ScriptExpression::kPrimitive
             ? ScriptEvaluatePrimitive(*side.primitive, thread)
             : ScriptEvaluateExpression(side, thread);
}

void AppendInteger(zObject& owner, std::int32_t index, std::int32_t value) {
  char digits[16];
  // The longest value, -2147483648, takes 11 characters, so the buffer cannot run out.
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  owner.AppendTextAt(index, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

// A statement "$x = $x + ..." on a text $x appends in place: the same text as joining and
// storing, without copying the whole text each time. False (nothing done) when $x does not
// hold a text, or the statement has another shape; the caller then evaluates it generally.
bool AppendInPlace(const ScriptVariable& target, const ScriptExpression& expression,
                   ScriptThread& thread) {
  if (expression.kind != ScriptExpression::kBinary || expression.operatorCode != kOpAdd) {
    return false;
  }
  const ScriptExpression& left = *expression.left;
  if (left.kind != ScriptExpression::kPrimitive ||
      left.primitive->kind != ScriptPrimitive::kVariable ||
      left.primitive->variable->slot != target.slot) {
    return false;
  }
  zObject* owner = thread.GetOwner();
  const std::int32_t index = thread.GetSlot(target.slot);
  // An $x that is not bound yet is left to the general way, which binds it.
  if (!owner || index < 0 || owner->ViewAt(index).type != ScriptValue::kText) return false;
  const ScriptExpression& right = *expression.right;
  // A number appends at most 11 characters.
  const auto fits = [&](std::size_t piece) {
    // The length is read anew at each use, so after the right side has run it includes whatever a
    // call there added to $x.
    return ScriptTextFits(owner->ViewAt(index).text.size() + piece);
  };
  if (right.pure) {  // nothing in it can change $x
    PureValue value;
    EvaluatePure(right, thread, value);
    // True although nothing is appended: the statement is done and $x keeps its old text, just as
    // kOpAdd keeps the left text when two texts do not fit together.
    if (!fits(value.type == ScriptValue::kText ? value.text.size() : 11)) return true;
    if (value.type == ScriptValue::kText) {
      owner->AppendTextAt(index, value.text);
    } else {
      // A number joins a text without its fraction: 3.9 appends "3".
      AppendInteger(*owner, index, ScriptNumberToInt(value.Number()));
    }
    return true;
  }
  // The right side runs first; a call in it may change $x, so $x is read after it.
  const ScriptValue value = EvaluateSide(right, thread);
  // When a call has turned $x into something other than a text, the sum is made from its new
  // value. The right value already at hand is used, because returning false would make the caller
  // evaluate the right side, and run its calls, a second time.
  if (owner->ViewAt(index).type != ScriptValue::kText) {
    ScriptStoreVariable(
        target, ScriptApplyOperator(kOpAdd, ScriptBindVariable(target, thread), value), thread);
  } else if (!fits(value.type == ScriptValue::kText
                       ? static_cast<std::size_t>(value.text.GetLength())
                       : 11)) {
    return true;
  } else if (value.type == ScriptValue::kText) {
    owner->AppendTextAt(index, value.text.GetText());
  } else {
    AppendInteger(*owner, index, ScriptNumberToInt(value.number));
  }
  return true;
}

// "$x = expression".
// "$x = $y" with a text in $y: copied record to record. False when it does not apply.
bool CopyText(const ScriptVariable& target, const ScriptExpression& expression,
              ScriptThread& thread) {
  if (expression.kind != ScriptExpression::kPrimitive ||
      expression.primitive->kind != ScriptPrimitive::kVariable) {
    return false;
  }
  const SymbolTable::Symbol* source = thread.GetSlotRecord(expression.primitive->variable->slot);
  SymbolTable::Symbol* record = thread.GetSlotRecord(target.slot);
  // Nothing has been evaluated or changed at this point, so the caller is free to try another way.
  if (!source || !record || source->type != ScriptValue::kText) return false;
  SymbolTable::AssignText(*record, SymbolTable::TextOf(*source));
  return true;
}

// A number goes straight into the symbol record when the slot has one. Everything else takes
// ScriptStoreVariable, which binds the slot if need be and ignores a value that is neither number
// nor text.
void Store(const ScriptVariable& target, const ScriptValue& value, ScriptThread& thread) {
  SymbolTable::Symbol* record = thread.GetSlotRecord(target.slot);
  if (record && value.type == ScriptValue::kNumber) {
    SymbolTable::StoreNumber(*record, value.number);
  } else {
    ScriptStoreVariable(target, value, thread);
  }
}

// Tries the special cases before the general evaluation. CopyText and AppendInPlace decline before
// they evaluate or change anything, so the next way can start afresh from the expression without
// running a call twice.
void Assign(const ScriptVariable& target, const ScriptExpression& expression,
            ScriptThread& thread) {
  double number;
  std::uint8_t truth;
  if (EvaluatePureNumber(expression, thread, number, truth)) {
    if (SymbolTable::Symbol* record = thread.GetSlotRecord(target.slot)) {
      // The truth flag is not stored with the number; ScriptBindVariable works it out again when
      // the variable is read.
      SymbolTable::StoreNumber(*record, number);
    } else if (zObject* owner = thread.GetOwner()) {
      // The slot has no record yet, so it is bound here, which makes the symbol if the owner lacks
      // it. Without an owner the number is dropped.
      owner->StoreNumberAt(ScriptBoundIndex(target, thread, *owner), number);
    }
    return;
  }
  if (CopyText(target, expression, thread)) return;
  if (AppendInPlace(target, expression, thread)) return;
  if (expression.kind == ScriptExpression::kPrimitive &&
      expression.primitive->kind == ScriptPrimitive::kCall &&
      IsPlainUserCall(*expression.primitive->call)) {
    ScriptAssignUserCall(target, *expression.primitive->call, thread);
    return;
  }
  if (!expression.pure) {
    Store(target, ScriptEvaluateExpression(expression, thread), thread);
    return;
  }
  zObject* owner = thread.GetOwner();
  if (!owner) return;  // nothing to read or write
  PureValue value;
  EvaluatePure(expression, thread, value);
  const std::int32_t index = ScriptBoundIndex(target, thread, *owner);
  if (value.type == ScriptValue::kNumber) {
    owner->StoreNumberAt(index, value.Number());
  } else if (value.type == ScriptValue::kText) {
    owner->AssignTextAt(index, value.text);
  }
}

// "$x == text" or "$x != text" while $x holds a text (bound already): the two texts compared.
// False when the condition has another form or $x holds no text; the caller then evaluates it.
bool CompareText(const ScriptExpression& condition, const ScriptThread& thread, bool& holds) {
  std::int32_t slot = -1;
  const ScriptConstant* constant = TextLiteralComparison(condition, slot);
  if (!constant) return false;
  const SymbolTable::Symbol* record = thread.GetSlotRecord(slot);
  if (!record || record->type != ScriptValue::kText) return false;
  const bool equal = SymbolTable::TextOf(*record) == constant->text.View();
  holds = condition.operatorCode == kOpEq ? equal : !equal;
  return true;
}

// Tries the number path, then the text comparison, and builds a PureValue when neither applies. An
// impure condition is evaluated in full exactly once, since its calls may have effects.
bool ConditionHolds(const ScriptExpression& condition, ScriptThread& thread) {
  if (!condition.pure) return ScriptEvaluateExpression(condition, thread).truth != 0;
  double number;
  std::uint8_t truth;
  if (EvaluatePureNumber(condition, thread, number, truth)) return truth != 0;
  bool holds;
  if (CompareText(condition, thread, holds)) return holds;
  PureValue value;
  EvaluatePure(condition, thread, value);
  return value.truth != 0;
}

}  // namespace

// Accepts a variable on the left and a literal text on the right, not the other way round and not
// a named constant. The slot is written only on success, and the constant returned still belongs
// to the condition's tree.
const ScriptConstant* TextLiteralComparison(const ScriptExpression& condition, std::int32_t& slot) {
  if (condition.kind != ScriptExpression::kBinary ||
      (condition.operatorCode != kOpEq && condition.operatorCode != kOpNe)) {
    return nullptr;
  }
  const ScriptExpression& left = *condition.left;
  const ScriptExpression& right = *condition.right;
  if (left.kind != ScriptExpression::kPrimitive || right.kind != ScriptExpression::kPrimitive ||
      left.primitive->kind != ScriptPrimitive::kVariable ||
      right.primitive->kind != ScriptPrimitive::kConstant) {
    return nullptr;
  }
  const ScriptConstant* constant = right.primitive->constant.get();
  if (constant->type != ScriptValue::kText || constant->constantCode != 0) return nullptr;
  slot = left.primitive->variable->slot;
  return constant;
}

void ScriptAssignUserCall(const ScriptVariable& target, const ScriptCall& call,
                          ScriptThread& thread) {
  // Stored from the return register itself, without copying it.
  static const ScriptValue kNone;
  const bool returned = RunUserFunction(thread, call.extra);
  // The target is stored after the function has run, so the returned value replaces anything the
  // function itself wrote to that variable. A function that returned nothing stores the number 0.
  Store(target, returned ? ScriptReturnRegister() : kNone, thread);
}

// Binds on first use: the slot's index if there is one, else a search by name, else a new symbol.
std::int32_t ScriptVariableIndex(const ScriptVariable& variable, ScriptThread& thread,
                                 zObject& owner) {
  std::int32_t index = thread.GetSlot(variable.slot);
  if (index >= 0) return index;
  index = owner.FindIndex(variable.name.GetText());
  if (index < 0) {
    // Reading a variable that was never set therefore creates it with the number 0.
    index = owner.AddSymbol(variable.name.GetText(), "");
    owner.SetNumberAt(index, 0.0);
  }
  // Later uses in this thread skip the search by name. The index stays right only as long as the
  // owner's symbols keep their places.
  thread.SetSlot(variable.slot, index);
  return index;
}

// Cuts the fraction toward zero and clamps: 3.9 gives 3, -3.9 gives -3 and 1e12 gives 2147483647.
// The tests come first because C++ leaves the cast undefined for NaN and for numbers out of range.
std::int32_t ScriptNumberToInt(double number) {
  if (std::isnan(number)) return 0;
  if (number >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (number <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(number);
}

ScriptValue ScriptEvaluateExpression(const ScriptExpression& expression, ScriptThread& thread) {
  if (expression.pure) {
    PureValue value;
    EvaluatePure(expression, thread, value);
    return value.ToValue();
  }
  switch (expression.kind) {
    case ScriptExpression::kPrimitive: {
      const ScriptPrimitive& primitive = *expression.primitive;
      if (primitive.kind == ScriptPrimitive::kConstant) {
        return ScriptEvaluateConstant(*primitive.constant, thread);
      }
      if (primitive.kind == ScriptPrimitive::kVariable) {
        return ScriptBindVariable(*primitive.variable, thread);
      }
      return ScriptEvaluatePrimitive(primitive, thread);
    }
    case ScriptExpression::kBinary: {
      // Right first, then left; both always run ("&&" and "||" do not short-circuit).
      const ScriptValue right = EvaluateSide(*expression.right, thread);
      // In "$a + F()" the left side is read after F has run, so a change F makes to $a counts in
      // the sum.
      const ScriptValue left = EvaluateSide(*expression.left, thread);
      return ScriptApplyOperator(expression.operatorCode, left, right);
    }
    case ScriptExpression::kUnary:
      // The single operand of a unary expression sits in the right branch.
      return ScriptApplyUnaryOperator(expression.operatorCode,
                                      ScriptEvaluateExpression(*expression.right, thread));
    default:
      return ScriptValue();
  }
}

ScriptValue ScriptEvaluatePrimitive(const ScriptPrimitive& primitive, ScriptThread& thread) {
  switch (primitive.kind) {
    case ScriptPrimitive::kConstant:
      return ScriptEvaluateConstant(*primitive.constant, thread);
    case ScriptPrimitive::kVariable:
      return ScriptBindVariable(*primitive.variable, thread);
    case ScriptPrimitive::kCall: {
      ScriptValue result;
      CallScriptFunction(result, *primitive.call, thread);
      return result;
    }
    default:
      return ScriptValue();
  }
}

ScriptValue ScriptEvaluateConstant(const ScriptConstant& constant, ScriptThread& thread) {
  // A nonzero code is a named constant, worked out at each evaluation because it can depend on the
  // thread's owner or on chance.
  if (constant.constantCode != 0)
    return ScriptConstantValue(constant.constantCode, thread.GetOwner());
  ScriptValue result;
  result.type = constant.type;
  if (constant.type == ScriptValue::kText) {
    // A filled literal carries the number 1 whatever it says. Arithmetic sees that number, so "5"
    // - 2 gives -1, while an ordering such as "5" > 2 reads the text and compares 5.
    const bool filled = constant.text.GetLength() > 0;
    result.text = constant.text.GetText();
    result.truth = filled ? 1 : 0;
    result.number = filled ? 1.0 : 0.0;
  } else {
    result.number = constant.number;
    result.truth = constant.number > 0 ? 1 : 0;
  }
  return result;
}

// The answer is a number whose truth flag stays 0. It remains 0 when the owner, the hook or the
// object it needs is absent, or when the code is unknown.
ScriptValue ScriptConstantValue(std::int32_t code, zObject* owner) {
  const ScriptHooks& hooks = GetScriptHooks();
  const bool ownerIsCraft = owner && owner->typeCode == kTypeCraft;
  ScriptValue result;
  switch (code) {
    case kConstParentObject:
      result.number = owner && owner->GetParent() ? owner->GetParent()->GetId() : 0;
      break;
    case kConstWingCommanderObject:
      if (ownerIsCraft && hooks.craftWingCommanderId)
        result.number = hooks.craftWingCommanderId(owner);
      break;
    case kConstPlayerObject:
      // The player's craft is looked up from the engine object, so this works whatever the
      // thread's owner is.
      if (gEngineObject && hooks.playerCraft) {
        if (zObject* craft = hooks.playerCraft(gEngineObject)) result.number = craft->GetId();
      }
      break;
    case kConstScreenObject:
      result.number = gEngineObject ? gEngineObject->GetId() : 0;
      break;
    case kConstRandom:
      // A draw of 0 gives 0.0 and a draw of 32767 gives 1.0.
      result.number = plat::Rand() / 32767.0;
      break;
    case kConstSRandom:
      // A draw of 0 gives -1.0 and a draw of 32766 gives 1.0.
      result.number = plat::Rand() / 16383.0 - 1.0;
      break;
    case kConstThis:
      result.number = owner ? owner->GetId() : 0;
      break;
    case kConstReqAny:
      result.number = -1.0;
      break;
    case kConstReqHostile:
      result.number = -2.0;
      break;
    case kConstReqFriendly:
      result.number = -5.0;
      break;
    case kConstTargetObject:
      if (ownerIsCraft && hooks.craftTargetId) result.number = hooks.craftTargetId(owner);
      break;
    default:
      break;
  }
  return result;
}

ScriptValue ScriptApplyOperator(std::int32_t code, const ScriptValue& left,
                                const ScriptValue& right) {
  switch (code) {
    case kOpNone:
    case kOpAssign:
      return left;
    case kOpAnd:
    case kOpOr: {
      const double x = NumberOf(left);
      double value = x;
      // When the right side is neither number nor text, the result is the left number itself
      // instead of 0 or 1.
      if (right.type == ScriptValue::kNumber || right.type == ScriptValue::kText) {
        const double y = NumberOf(right);
        value = code == kOpAnd ? (x > 0 && y > 0) : (x > 0 || y > 0);
      }
      ScriptValue result;
      result.number = value;
      result.truth = value > 0 ? 1 : 0;
      return result;
    }
    // The left side sets the type. The text "a" plus 3.9 becomes "a3", but a number plus a text
    // stays a number and adds the two number fields.
    case kOpAdd: {
      ScriptValue result;
      result.type = left.type;
      result.number = left.number + right.number;
      if (left.IsText() && right.IsText()) {
        const bool fits = ScriptTextFits(static_cast<std::size_t>(left.text.GetLength()) +
                                         static_cast<std::size_t>(right.text.GetLength()));
        // A joined text that would be too long is not cut: the left text is kept whole and the
        // right one dropped.
        result.text = fits ? left.text + right.text : left.text;
      } else if (left.IsText()) {
        result.text = left.text.ConcatInt(ScriptNumberToInt(right.number));
      }
      return result;
    }
    case kOpSub:
    case kOpMul: {
      ScriptValue result;
      // The truth flag stays 0 for arithmetic, so 7 - 2 does not hold as a condition by itself,
      // although && and || look at its number 5 and take it as true.
      result.number = code == kOpSub ? left.number - right.number : left.number * right.number;
      return result;
    }
    case kOpEq:
      return Flag(Equal(left, right));
    case kOpNe:
      return Flag(!Equal(left, right));
    case kOpLt:
    case kOpGt:
    case kOpGe:
    case kOpLe:
      // Ordering is by number even between two texts, so "10" is greater than "9".
      return Flag(script_number::Compare(code, NumberOf(left), NumberOf(right)));
    case kOpNot:
      // Tests the number field and not the truth flag: 5 gives 0, while 0 and -1 both give 1.
      return Flag(!(left.number > 0));
    default:
      return ScriptValue();
  }
}

ScriptValue ScriptApplyUnaryOperator(std::int32_t code, const ScriptValue& operand) {
  // The operand goes in as the left side, which is the one kOpNot reads; the right side is a
  // default value.
  if (code != kOpSub) return ScriptApplyOperator(code, operand, ScriptValue());
  // Negation, like the two-operand "-": a number without truth.
  ScriptValue result;
  result.number = -operand.number;
  return result;
}

ScriptValue ScriptBindVariable(const ScriptVariable& variable, ScriptThread& thread) {
  ScriptValue result;
  // Without an owner the result keeps the type recorded in the syntax node, with the number 0 and
  // no text.
  result.type = variable.valueType;
  zObject* owner = thread.GetOwner();
  if (!owner) return result;
  const std::int32_t index = ScriptVariableIndex(variable, thread, *owner);
  result.type = owner->GetTypeAt(index);
  result.number = owner->GetNumberAt(index);
  if (result.type == ScriptValue::kNumber) {
    result.truth = result.number > 0 ? 1 : 0;
  } else {
    result.text = owner->GetTextAt(index);
    const bool emptyOrZero = result.text.GetLength() == 0 || result.text == "0";
    // A text is false only if it is empty or "0" and its number field is 0 as well; "0" with a
    // number field of 1 is true. A literal differs here, as any filled one is true.
    result.truth = emptyOrZero && result.number == 0.0 ? 0 : 1;
  }
  return result;
}

void ScriptStoreVariable(const ScriptVariable& variable, const ScriptValue& value,
                         ScriptThread& thread) {
  zObject* owner = thread.GetOwner();
  if (!owner) return;
  // The variable is bound, and made if new, even when the value's type means that nothing is
  // stored below.
  const std::int32_t index = ScriptVariableIndex(variable, thread, *owner);
  if (value.type == ScriptValue::kNumber) {
    owner->SetNumberAt(index, value.number);
  } else if (value.type == ScriptValue::kText) {
    owner->SetTextAt(index, value.text.GetText());
  }
}

ScriptValue ScriptExecuteAssignment(std::int32_t operatorCode, const ScriptVariable& variable,
                                    const ScriptExpression& expression, ScriptThread& thread) {
  // Any other operator answers true without evaluating the expression, so calls in it do not run.
  if (operatorCode != kOpAssign) return Flag(true);
  ScriptStoreVariable(variable, ScriptEvaluateExpression(expression, thread), thread);
  // The result is what the variable now holds, with its truth worked out afresh, and not the
  // expression's own value.
  return ScriptBindVariable(variable, thread);
}

ScriptProgram* ScriptExecuteConditional(const ScriptConditional& conditional,
                                        ScriptThread& thread) {
  ScriptProgram* block = nullptr;
  if (ConditionHolds(*conditional.condition, thread)) {
    block = conditional.thenBlock.get();
  } else if (conditional.kind == 2) {
    block = conditional.elseBlock.get();
  }
  // The first statement of the block runs at once, and what comes back is the statement after it.
  // Null can thus mean that no block was chosen or that the block is already finished; the caller
  // pops the stack in both cases.
  return block ? thread.ExecuteStatement(block) : nullptr;
}

ScriptProgram* ScriptExecuteLoop(const ScriptLoop& loop, ScriptThread& thread) {
  // A loop with an empty body gives null like a failed condition, so it ends after one test and
  // does not spin.
  return ConditionHolds(*loop.condition, thread) ? loop.body.get() : nullptr;
}

void ScriptExecuteReturn(const ScriptProgram& statement, ScriptThread& thread) {
  ScriptValue& returned = ScriptReturnRegister();
  double number;
  std::uint8_t truth;
  if (statement.expression && EvaluatePureNumber(*statement.expression, thread, number, truth)) {
    returned.type = ScriptValue::kNumber;
    returned.truth = truth;
    returned.number = number;
    // Clears the text of an earlier return, which would otherwise stay in the shared register
    // beside the new number.
    returned.text = String();
  } else {
    // Calls inside the expression may write this same register. The assignment happens after they
    // have run, so this statement's value is the one that stays.
    returned = statement.expression ? ScriptEvaluateExpression(*statement.expression, thread)
                                    : ScriptValue();
  }
}

// Runs one statement and returns the one to run next. Null means that the current chain of
// statements has ended, or that a return was executed.
ScriptProgram* ScriptThread::ExecuteStatement(ScriptProgram* statement) {
  ScriptProgram* next = statement->next.get();
  switch (statement->kind) {
    case ScriptProgram::kExpression:
      if (statement->expression->pure) {
        PureValue dropped;
        EvaluatePure(*statement->expression, *this, dropped);
      } else {
        ScriptEvaluateExpression(*statement->expression, *this);
      }
      return next;
    case ScriptProgram::kAssignment:
      // As ScriptExecuteAssignment, without reading the variable back for a result nobody uses.
      if (statement->operatorCode == kOpAssign) {
        Assign(*statement->variable, *statement->expression, *this);
      }
      return next;
    case ScriptProgram::kConditional: {
      // Pushed before the block starts, because the block's first statement may push entries of
      // its own on top. If nothing follows, no entry is made and the pop below gives what an
      // enclosing statement left.
      if (next) PushStatement(next);
      ScriptProgram* chosen = ScriptExecuteConditional(*statement->conditional, *this);
      // A return as the block's first statement also comes back as null, so a popped statement may
      // be handed on here; the returned flag, not the pointer, then tells that the function is
      // over.
      return chosen ? chosen : PopStatement();
    }
    case ScriptProgram::kLoop: {
      // The entry stays while the body runs, so that popping the stack at the body's end leads
      // back to this loop and tests its condition again.
      PushStatement(statement);
      if (ScriptProgram* body = ScriptExecuteLoop(*statement->loop, *this)) return body;
      // The loop is over, so its own entry comes off again and the run goes on behind it.
      ScriptProgram* loop = PopStatement();
      return loop ? loop->next.get() : nullptr;
    }
    case ScriptProgram::kLabel:
      // The label recorded is the statement after this one, null when the label stands last.
      SetYieldLabel(next);
      return next;
    case ScriptProgram::kReturn:
      ScriptExecuteReturn(*statement, *this);
      SetReturned(true);
      return nullptr;
    default:
      return next;
  }
}

void SetScriptCurrentObject(zObject* object) {
  gCurrentObject = object;
  // The engine object is remembered past the next change of current object, so the screen and
  // player constants keep working while other objects are current.
  if (object && object->typeCode == kTypeEngine) gEngineObject = object;
}

zObject* GetScriptCurrentObject() { return gCurrentObject; }
zObject* GetScriptEngineObject() { return gEngineObject; }

// Both pointers are checked, since an engine object that is current is held in both.
void ForgetScriptObject(zObject* object) {
  if (gCurrentObject == object) gCurrentObject = nullptr;
  if (gEngineObject == object) gEngineObject = nullptr;
}
