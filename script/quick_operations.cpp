#include "script/quick_operations.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "object/script_value.h"
#include "object/symbol_table.h"
#include "script/lexicon.h"
#include "script/pure_evaluate.h"

// Named, as this file may be compiled together with the statements' (a unity build).
namespace quick_operations {
namespace {

using Kind = ScriptQuickOperand::Kind;
using Routine = double (*)(ScriptQuickRun&, const ScriptQuickOperation&);

constexpr std::size_t kOperandKinds = 3;  // kConstant, kVariable, kResult
static_assert(ScriptQuickOperand::kConstant == 0 && ScriptQuickOperand::kResult == 2);

// An operand's number. A variable that holds no number marks the run failed; its record's number
// field is read all the same (the value is thrown away), so the path has no branch but that test.
template <Kind kKind>
[[gnu::always_inline]] inline double Value(ScriptQuickRun& run, const ScriptQuickOperand& operand) {
  if constexpr (kKind == ScriptQuickOperand::kConstant) {
    return operand.number;
  } else if constexpr (kKind == ScriptQuickOperand::kVariable) {
    const SymbolTable::Symbol& record = run.thread->RecordOf(operand.index);
    if (record.type != ScriptValue::kNumber) [[unlikely]] {
      run.failed = true;
    }
    return record.number;
  } else {
    const ScriptQuickOperation& source = run.operations[operand.index];
    return source.run(run, source);
  }
}

// The order of the reads changes nothing (the expression is pure); earlier results are taken
// first, so a variable read after a call needs no place on the stack across it.
template <std::int32_t kOperator, Kind kLeft, Kind kRight>
double Binary(ScriptQuickRun& run, const ScriptQuickOperation& operation) {
  double left, right;
  if constexpr (kLeft == ScriptQuickOperand::kResult) {
    left = Value<kLeft>(run, operation.left);
    right = Value<kRight>(run, operation.right);
  } else {
    right = Value<kRight>(run, operation.right);
    left = Value<kLeft>(run, operation.left);
  }
  return script_number::Apply(kOperator, {left, 0}, {right, 0}).number;
}

template <std::int32_t kOperator, Kind kOperand>
double Unary(ScriptQuickRun& run, const ScriptQuickOperation& operation) {
  return script_number::ApplyUnary(kOperator, {Value<kOperand>(run, operation.left), 0}).number;
}

// The routines of one operator: the unary ones by the operand's kind, then the binary ones by
// the left operand's kind and the right one's.
struct OperatorRoutines {
  std::array<Routine, kOperandKinds> unary;
  std::array<Routine, kOperandKinds * kOperandKinds> binary;
};

template <std::int32_t kOperator, std::size_t... kKinds, std::size_t... kPairs>
constexpr OperatorRoutines RoutinesOf(std::index_sequence<kKinds...>,
                                      std::index_sequence<kPairs...>) {
  return {{&Unary<kOperator, static_cast<Kind>(kKinds)>...},
          {&Binary<kOperator, static_cast<Kind>(kPairs / kOperandKinds),
                   static_cast<Kind>(kPairs % kOperandKinds)>...}};
}

// Index 0 for the unknown codes (whose result is 0), then kOpNone to kOpLe.
template <std::int32_t... kCodes>
constexpr std::array<OperatorRoutines, sizeof...(kCodes) + 1> RoutineTable(
    std::integer_sequence<std::int32_t, kCodes...>) {
  constexpr auto kinds = std::make_index_sequence<kOperandKinds>();
  constexpr auto pairs = std::make_index_sequence<kOperandKinds * kOperandKinds>();
  return {RoutinesOf<-1>(kinds, pairs), RoutinesOf<kCodes>(kinds, pairs)...};
}

constexpr auto kRoutines =
    RoutineTable(std::make_integer_sequence<std::int32_t, kScriptOperatorCount>());

Routine RoutineFor(const ScriptQuickOperation& operation) {
  const std::int32_t code = operation.operatorCode;
  const OperatorRoutines& routines =
      kRoutines[code >= 0 && code < kScriptOperatorCount ? static_cast<std::size_t>(code) + 1 : 0];
  if (operation.unary) return routines.unary[operation.left.kind];
  return routines.binary[operation.left.kind * kOperandKinds + operation.right.kind];
}

}  // namespace
}  // namespace quick_operations

bool QuickOperationsOf(const std::vector<ScriptNumberStep>& steps,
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
        operation.run = quick_operations::RoutineFor(operation);
        operand = {ScriptQuickOperand::kResult, 0, static_cast<std::int32_t>(operations.size()),
                   0.0};
        operations.push_back(operation);
        break;
      }
    }
    stack.push_back(operand);
  }
  return !operations.empty() && operations.size() <= kMaxQuickOperations;
}

bool QuickOperationsTruthIsPositive(const std::vector<ScriptQuickOperation>& operations) {
  // "=" and no operator give their left operand as it stands; a leaf's truth is its number > 0.
  const ScriptQuickOperation* operation = &operations.back();
  while (operation->operatorCode == kOpNone || operation->operatorCode == kOpAssign) {
    if (operation->left.kind != ScriptQuickOperand::kResult) return true;
    operation = &operations[static_cast<std::size_t>(operation->left.index)];
  }
  const std::int32_t code = operation->operatorCode;
  return code != kOpAdd && code != kOpSub && code != kOpMul;
}
