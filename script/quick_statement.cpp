#include "script/quick_statement.h"

#include <vector>

#include "script/lexicon.h"

namespace {

// False for a variable without a slot (it could not be told from a constant).
bool LeafOf(const ScriptNumberStep& step, ScriptQuickLeaf& leaf) {
  if (step.kind == ScriptNumberStep::kConstant) {
    leaf = {-1, step.truth, step.number};
    return true;
  }
  leaf = {step.slot, 0, 0.0};
  return step.kind == ScriptNumberStep::kVariable && step.slot >= 0;
}

// The number steps as operations on operands read in place; false when there are too many.
bool OperationsOf(const std::vector<ScriptNumberStep>& steps,
                  std::vector<ScriptQuickOperation>& operations) {
  std::vector<ScriptQuickOperand> stack;
  for (const ScriptNumberStep& step : steps) {
    ScriptQuickOperand operand;
    switch (step.kind) {
      case ScriptNumberStep::kConstant:
        operand = {ScriptQuickOperand::kConstant, step.truth, -1, step.number};
        break;
      case ScriptNumberStep::kVariable:
        if (step.slot < 0) return false;
        operand = {ScriptQuickOperand::kVariable, 0, step.slot, 0.0};
        break;
      case ScriptNumberStep::kBinary:
      case ScriptNumberStep::kUnary: {
        ScriptQuickOperation operation;
        operation.operatorCode = step.operatorCode;
        operation.unary = step.kind == ScriptNumberStep::kUnary;
        operation.left = stack.back();  // the top value is the left operand
        stack.pop_back();
        if (!operation.unary) {
          operation.right = stack.back();
          stack.pop_back();
        }
        operand = {ScriptQuickOperand::kResult, 0, static_cast<std::int32_t>(operations.size()),
                   0.0};
        operations.push_back(operation);
        break;
      }
    }
    stack.push_back(operand);
  }
  return !operations.empty() && operations.size() <= script_quick::kMaxOperations;
}

// The shape of a pure expression on the number path; false when it has none.
bool NumberShape(const ScriptExpression& expression, ScriptQuickForm& form) {
  const std::vector<ScriptNumberStep>& steps = expression.numberSteps;
  switch (expression.numberShape) {
    case ScriptExpression::kLeaf:
      form.shape = ScriptQuickForm::kLeaf;
      return LeafOf(steps[0], form.left);
    case ScriptExpression::kBinaryLeaves:
      form.shape = ScriptQuickForm::kBinary;
      form.operatorCode = steps[2].operatorCode;
      return LeafOf(steps[0], form.right) && LeafOf(steps[1], form.left);
    case ScriptExpression::kUnaryLeaf:
    case ScriptExpression::kSteps:
      form.shape = ScriptQuickForm::kOperations;
      return OperationsOf(steps, form.operations);
    default:
      return false;
  }
}

// "$x == text" or "$x != text" with a text literal.
bool TextCompareShape(const ScriptExpression& condition, ScriptQuickForm& form) {
  if (!condition.pure || condition.kind != ScriptExpression::kBinary ||
      (condition.operatorCode != kOpEq && condition.operatorCode != kOpNe)) {
    return false;
  }
  const ScriptExpression& left = *condition.left;
  const ScriptExpression& right = *condition.right;
  if (left.kind != ScriptExpression::kPrimitive || right.kind != ScriptExpression::kPrimitive ||
      left.primitive->kind != ScriptPrimitive::kVariable ||
      right.primitive->kind != ScriptPrimitive::kConstant) {
    return false;
  }
  const ScriptConstant& constant = *right.primitive->constant;
  const std::int32_t slot = left.primitive->variable->slot;
  if (constant.type != ScriptValue::kText || constant.constantCode != 0 || slot < 0) return false;
  form.shape = ScriptQuickForm::kTextCompare;
  form.operatorCode = condition.operatorCode;
  form.left = {slot, 0, 0.0};
  form.text = &constant;
  return true;
}

bool ConditionShape(const ScriptExpression* condition, ScriptQuickForm& form) {
  return condition && (NumberShape(*condition, form) || TextCompareShape(*condition, form));
}

}  // namespace

void CompileQuickForm(ScriptProgram& statement) {
  ScriptQuickForm form;
  bool quick = false;
  switch (statement.kind) {
    case ScriptProgram::kAssignment:
      form.kind = ScriptQuickForm::kAssign;
      form.target = statement.variable ? statement.variable->slot : -1;
      quick = statement.operatorCode == kOpAssign && form.target >= 0 && statement.expression &&
              NumberShape(*statement.expression, form);
      break;
    case ScriptProgram::kLoop:
      form.kind = ScriptQuickForm::kLoop;
      quick = statement.loop && ConditionShape(statement.loop->condition.get(), form);
      break;
    case ScriptProgram::kConditional:
      form.kind = ScriptQuickForm::kConditional;
      quick = statement.conditional && ConditionShape(statement.conditional->condition.get(), form);
      break;
    default:
      break;
  }
  statement.quick = quick ? form : ScriptQuickForm();
}
