#include "script/quick_statement.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "object/script_value.h"
#include "object/short_text.h"
#include "object/symbol_table.h"
#include "script/call_dispatch.h"
#include "script/evaluate.h"
#include "script/lexicon.h"
#include "script/pure_evaluate.h"
#include "script/quick_operations.h"

namespace {

using script_number::Number;
using Routine = ScriptStatementRoutine;
using AssignRoutine = bool (*)(ScriptThread&, const ScriptProgram&);

// --- The expressions, each read over bound variables (the statement has tested its slots):
// false when a variable holds what the expression does not take.

[[gnu::always_inline]] inline bool ReadVariable(std::int32_t slot, const ScriptThread& thread,
                                                Number& out) {
  const SymbolTable::Symbol& record = thread.RecordOf(slot);
  if (record.type != ScriptValue::kNumber) return false;
  out = {record.number, record.number > 0};
  return true;
}

template <bool kVariable>
[[gnu::always_inline]] inline bool ReadLeaf(const ScriptQuickLeaf& leaf, const ScriptThread& thread,
                                            Number& out) {
  if constexpr (kVariable) {
    return ReadVariable(leaf.slot, thread, out);
  } else {
    out = {leaf.number, leaf.truth};
    return true;
  }
}

template <bool kVariable>
struct LeafExpression {
  [[gnu::always_inline]] static bool Read(const ScriptQuickForm& form, const ScriptThread& thread,
                                          Number& out) {
    return ReadLeaf<kVariable>(form.left, thread, out);
  }
};

template <std::int32_t kOperator, bool kLeftVariable, bool kRightVariable>
struct BinaryExpression {
  [[gnu::always_inline]] static bool Read(const ScriptQuickForm& form, const ScriptThread& thread,
                                          Number& out) {
    Number right, left;  // right before left
    if (!ReadLeaf<kRightVariable>(form.right, thread, right) ||
        !ReadLeaf<kLeftVariable>(form.left, thread, left)) {
      return false;
    }
    out = script_number::Apply(kOperator, left, right);
    return true;
  }
};

// "$x = $x op leaf": the binary shape whose left operand is the assignment's own target, so the
// target's record is found once for the read and the store (AssignStatement::Assign).
template <std::int32_t kOperator, bool kRightVariable>
struct UpdateExpression {
  static constexpr std::int32_t kUpdateOperator = kOperator;
  static constexpr bool kUpdateRightVariable = kRightVariable;
};

// A constant or a variable.
[[gnu::always_inline]] inline bool ReadOperand(const ScriptQuickOperand& operand,
                                               const ScriptThread& thread, Number& out) {
  if (operand.kind == ScriptQuickOperand::kConstant) {
    out = {operand.number, operand.truth};
    return true;
  }
  return ReadVariable(operand.index, thread, out);
}

// Any number expression of the operations shape (script/quick_operations.h); its truth flag is
// its number > 0 when kPositiveTruth, else unset.
template <bool kPositiveTruth>
struct OperationsExpression {
  [[gnu::always_inline]] static bool Read(const ScriptQuickForm& form, const ScriptThread& thread,
                                          Number& out) {
    double number;
    if (!RunQuickOperations(form.operations, thread, number)) return false;
    out = {number, kPositiveTruth && number > 0};
    return true;
  }
};

// An operation of two operands that are no results, with the operation's code (a constant where
// the routine is made for one).
[[gnu::always_inline]] inline bool ReadPair(const ScriptQuickOperation& operation,
                                            std::int32_t code, const ScriptThread& thread,
                                            Number& out) {
  Number right, left;
  if (!ReadOperand(operation.right, thread, right) || !ReadOperand(operation.left, thread, left)) {
    return false;
  }
  out = script_number::Apply(code, left, right);
  return true;
}

// "(a op b) kOperator (c op d)" over constants and variables (IsPairOfPairs).
template <std::int32_t kOperator>
struct PairOfPairsExpression {
  [[gnu::always_inline]] static bool Read(const ScriptQuickForm& form, const ScriptThread& thread,
                                          Number& out) {
    const ScriptQuickOperation* operations = form.operations.data();
    Number right, left;
    if (!ReadPair(operations[0], operations[0].operatorCode, thread, right) ||
        !ReadPair(operations[1], operations[1].operatorCode, thread, left)) {
      return false;
    }
    out = script_number::Apply(kOperator, left, right);
    return true;
  }
};

// The pair of pairs whose three operators are "+", "-" or "*" (IsArithmeticPairs), each made
// into the routine: arithmetic assignments run without a jump on an operator.
template <std::int32_t kOperator, std::int32_t kRightOperator, std::int32_t kLeftOperator>
struct ArithmeticPairsExpression {
  [[gnu::always_inline]] static bool Read(const ScriptQuickForm& form, const ScriptThread& thread,
                                          Number& out) {
    const ScriptQuickOperation* operations = form.operations.data();
    Number right, left;
    if (!ReadPair(operations[0], kRightOperator, thread, right) ||
        !ReadPair(operations[1], kLeftOperator, thread, left)) {
      return false;
    }
    out = script_number::Apply(kOperator, left, right);
    return true;
  }
};

bool IsPairOfPairs(const std::vector<ScriptQuickOperation>& operations) {
  const auto isLeaf = [](const ScriptQuickOperand& operand) {
    return operand.kind != ScriptQuickOperand::kResult;
  };
  return operations.size() == 3 && !operations[0].unary && !operations[1].unary &&
         !operations[2].unary && isLeaf(operations[0].left) && isLeaf(operations[0].right) &&
         isLeaf(operations[1].left) && isLeaf(operations[1].right) &&
         operations[2].left.kind == ScriptQuickOperand::kResult && operations[2].left.index == 1 &&
         operations[2].right.kind == ScriptQuickOperand::kResult &&
         operations[2].right.index == 0 && operations[2].operatorCode >= 0 &&
         operations[2].operatorCode < kScriptOperatorCount;
}

// Operators of the arithmetic pairs: kOpAdd, kOpSub and kOpMul.
constexpr std::int32_t kArithmeticOperators = kOpMul - kOpAdd + 1;

bool IsArithmeticPairs(const std::vector<ScriptQuickOperation>& operations) {
  const auto arithmetic = [](const ScriptQuickOperation& operation) {
    return operation.operatorCode >= kOpAdd && operation.operatorCode <= kOpMul;
  };
  return IsPairOfPairs(operations) && std::ranges::all_of(operations, arithmetic);
}

// "$x == text" (kEqual) or "$x != text" while $x holds a text. A literal of 4 to 16 characters
// is compared as two words of Word (its words read when the form was made); others through
// short_text::Same (Word void).
template <bool kEqual, class Word>
struct TextCompareExpression {
  [[gnu::always_inline]] static bool Read(const ScriptQuickForm& form, const ScriptThread& thread,
                                          Number& out) {
    const SymbolTable::Symbol& record = thread.RecordOf(form.left.slot);
    if (record.type != ScriptValue::kText) return false;
    const std::string_view text = SymbolTable::TextOf(record);
    bool equal;
    if constexpr (std::is_void_v<Word>) {
      equal = short_text::Same(text, form.text);
    } else {
      const std::size_t n = form.text.size();
      if (text.size() != n) {
        equal = false;
      } else {
        const auto ends = short_text::LoadEnds<Word>(text.data(), n);
        equal = ((ends.first ^ static_cast<Word>(form.textFirst)) |
                 (ends.last ^ static_cast<Word>(form.textLast))) == 0;
      }
    }
    out = script_number::Flag(kEqual ? equal : !equal);
    return true;
  }
};

// --- The statements.

// Out of line, so the routines' own paths need no frame. The chain ends here.
[[gnu::noinline]] ScriptProgram* General(ScriptThread& thread, ScriptProgram& statement,
                                         std::int32_t chain) {
  thread.EnterRunScopeIfNeeded();
  ScriptProgram* next = thread.ExecuteStatement(&statement);
  thread.EndChain(chain);
  thread.MarkRanGeneral();
  return next;
}

// The statement after a quick one: run at once while the block lasts and the chain has
// statements left (a jump where the compiler makes it one), else handed back.
[[gnu::always_inline]] inline ScriptProgram* RunNextQuick(ScriptThread& thread, ScriptProgram* next,
                                                          std::int32_t chain) {
  if (next && chain > 0) return RunQuickStep(thread, *next, chain - 1);
  thread.EndChain(chain);
  return next;
}

// RunNextQuick after KeepOnly(kept), when the stack holds `kept`: out of line and cold, so the
// common path needs no frame.
[[gnu::noinline, gnu::cold]] ScriptProgram* KeepOnlyThenRun(ScriptThread& thread,
                                                            ScriptProgram* kept,
                                                            ScriptProgram* next,
                                                            std::int32_t chain) {
  thread.KeepOnly(kept);
  return RunNextQuick(thread, next, chain);
}

// RunNextQuick after KeepOnly(kept).
[[gnu::always_inline]] inline ScriptProgram* RunNextKeepingOnly(ScriptThread& thread,
                                                                ScriptProgram* kept,
                                                                ScriptProgram* next,
                                                                std::int32_t chain) {
  if (thread.StackHolds(kept)) return KeepOnlyThenRun(thread, kept, next, chain);
  return RunNextQuick(thread, next, chain);
}

// RunNextQuick after PushStatement(pushed), when the stack must grow: out of line and cold.
[[gnu::noinline, gnu::cold]] ScriptProgram* GrowPushThenRun(ScriptThread& thread,
                                                            ScriptProgram* pushed,
                                                            ScriptProgram* next,
                                                            std::int32_t chain) {
  thread.PushStatement(pushed);
  return RunNextQuick(thread, next, chain);
}

// RunNextQuick after PushStatement(pushed).
[[gnu::always_inline]] inline ScriptProgram* PushThenRun(ScriptThread& thread,
                                                         ScriptProgram* pushed, ScriptProgram* next,
                                                         std::int32_t chain) {
  if (!thread.PushIfRoom(pushed)) return GrowPushThenRun(thread, pushed, next, chain);
  return RunNextQuick(thread, next, chain);
}

// "$x = $y": what copying the record did.
enum class RecordCopy { kDone, kNeedsBuffer, kNotTaken };

// A number stored, or a text copied in place; a text that needs a new buffer is left to
// CopyTextAnew, and a value of another type to the general path.
[[gnu::always_inline]] inline RecordCopy CopyRecord(ScriptThread& thread,
                                                    const ScriptProgram& statement) {
  const ScriptQuickForm& form = statement.quick;
  SymbolTable::Symbol& record = thread.RecordOf(form.target);
  const SymbolTable::Symbol& source = thread.RecordOf(form.left.slot);
  if (source.type == ScriptValue::kNumber) {
    SymbolTable::StoreNumber(record, source.number);
    return RecordCopy::kDone;
  }
  if (source.type != ScriptValue::kText) return RecordCopy::kNotTaken;
  const std::string_view text = SymbolTable::TextOf(source);
  if (!SymbolTable::OverwritesInPlace(record, text)) return RecordCopy::kNeedsBuffer;
  SymbolTable::AssignText(record, text);
  return RecordCopy::kDone;
}

// The copy of a text that allocates: out of line and cold, so the common copy needs no frame.
[[gnu::noinline, gnu::cold]] void CopyTextAnew(ScriptThread& thread,
                                               const ScriptProgram& statement) {
  SymbolTable::AssignText(thread.RecordOf(statement.quick.target),
                          SymbolTable::TextOf(thread.RecordOf(statement.quick.left.slot)));
}

// The end of a conditional whose block has ended (or which chose none): what pushing its next
// statement and popping the stack gives.
[[gnu::always_inline]] inline ScriptProgram* EndConditional(ScriptThread& thread,
                                                            ScriptProgram* after,
                                                            std::int32_t chain) {
  if (!after) after = thread.PopTop();
  if (!after) return RunNextQuick(thread, nullptr, chain);
  return RunNextKeepingOnly(thread, after, after, chain);
}

// A conditional's chosen block in the other cases (defined after the conditional's routine).
ScriptProgram* RunChosenBlock(ScriptThread& thread, ScriptProgram& chosen, ScriptProgram* after,
                              std::int32_t chain);

// What follows an assignment (AssignStatement::Perform): `Done` once it is made, `Fallback`
// when its values are not what the form takes (nothing done then).
//
// The assignment as a statement of its own: the next statement of its block.
struct GoOnInBlock {
  [[gnu::always_inline]] static ScriptProgram* Done(ScriptThread& thread, ScriptProgram& statement,
                                                    ScriptProgram*, std::int32_t chain) {
    return RunNextQuick(thread, statement.next.get(), chain);
  }
  [[gnu::always_inline]] static ScriptProgram* Fallback(ScriptThread& thread,
                                                        ScriptProgram& statement, ScriptProgram*,
                                                        std::int32_t chain) {
    return General(thread, statement, chain);
  }
};

// The whole block of a conditional: the conditional's end.
struct EndOfConditional {
  [[gnu::always_inline]] static ScriptProgram* Done(ScriptThread& thread, ScriptProgram&,
                                                    ScriptProgram* after, std::int32_t chain) {
    return EndConditional(thread, after, chain);
  }
  [[gnu::always_inline]] static ScriptProgram* Fallback(ScriptThread& thread,
                                                        ScriptProgram& statement,
                                                        ScriptProgram* after, std::int32_t chain) {
    return RunChosenBlock(thread, statement, after, chain);
  }
};

// CopyTextAnew and what follows: out of line and cold.
template <class Then>
[[gnu::noinline, gnu::cold]] ScriptProgram* CopyTextAnewThen(ScriptThread& thread,
                                                             ScriptProgram& statement,
                                                             ScriptProgram* after,
                                                             std::int32_t chain) {
  CopyTextAnew(thread, statement);
  return Then::Done(thread, statement, after, chain);
}

// "$x = expression": a number stored; with a variable leaf, a text copied record to record.
template <class Expression>
struct AssignStatement {
  static constexpr bool kCopiesRecord = std::is_same_v<Expression, LeafExpression<true>>;

  // The assignment when its values are what the form takes; false, with nothing done,
  // otherwise.
  [[gnu::always_inline]] static bool Assign(ScriptThread& thread, const ScriptProgram& statement) {
    if constexpr (kCopiesRecord) {
      const RecordCopy copy = CopyRecord(thread, statement);
      if (copy == RecordCopy::kNeedsBuffer) CopyTextAnew(thread, statement);
      return copy != RecordCopy::kNotTaken;
    } else if constexpr (requires { Expression::kUpdateOperator; }) {
      const ScriptQuickForm& form = statement.quick;
      SymbolTable::Symbol& record = thread.RecordOf(form.target);
      Number right;  // right before left, as the binary shape reads them
      if (!ReadLeaf<Expression::kUpdateRightVariable>(form.right, thread, right) ||
          record.type != ScriptValue::kNumber) {
        return false;
      }
      const Number left{record.number, record.number > 0};
      SymbolTable::StoreNumber(
          record, script_number::Apply(Expression::kUpdateOperator, left, right).number);
      return true;
    } else {
      const ScriptQuickForm& form = statement.quick;
      SymbolTable::Symbol& record = thread.RecordOf(form.target);
      Number value;
      if (!Expression::Read(form, thread, value)) return false;
      SymbolTable::StoreNumber(record, value.number);
      return true;
    }
  }

  // The assignment and what follows it (Then: GoOnInBlock or EndOfConditional).
  template <class Then>
  [[gnu::always_inline]] static ScriptProgram* Perform(ScriptThread& thread,
                                                       ScriptProgram& statement,
                                                       ScriptProgram* after, std::int32_t chain) {
    if constexpr (kCopiesRecord) {
      switch (CopyRecord(thread, statement)) {
        case RecordCopy::kDone:
          return Then::Done(thread, statement, after, chain);
        case RecordCopy::kNeedsBuffer:
          return CopyTextAnewThen<Then>(thread, statement, after, chain);
        case RecordCopy::kNotTaken:
          break;
      }
    } else if (Assign(thread, statement)) {
      return Then::Done(thread, statement, after, chain);
    }
    return Then::Fallback(thread, statement, after, chain);
  }

  static ScriptProgram* Run(ScriptThread& thread, ScriptProgram& statement, std::int32_t chain) {
    return Perform<GoOnInBlock>(thread, statement, nullptr, chain);
  }

  // The statement as the whole block of a conditional (ScriptQuickForm::endsBlock).
  static ScriptProgram* EndBlock(ScriptThread& thread, ScriptProgram& statement,
                                 ScriptProgram* after, std::int32_t chain) {
    return Perform<EndOfConditional>(thread, statement, after, chain);
  }
};

// The call of a function whose body only returns a number expression, while its variables hold
// numbers: the number is stored as the call would store it (the return register, which only
// the call itself reads, is left alone). Nothing in such a body can wait, yield, open or end
// anything, so the statement stays quick. False, with nothing done, in every other case.
[[gnu::always_inline]] inline bool AssignReturnedNumber(ScriptThread& thread,
                                                        const ScriptProgram& statement,
                                                        const ScriptCall& call) {
  const ScriptProgram* program = thread.GetProgram();
  if (call.extra < 0 || call.extra >= program->FunctionCount() || statement.quick.target < 0 ||
      thread.IsFinished() || !thread.HasFunctionStatementLeft()) {
    return false;
  }
  const ScriptProgram& body = *program->functions[static_cast<std::size_t>(call.extra)];
  if (body.kind != ScriptProgram::kReturn || !body.expression || !body.expression->pure) {
    return false;
  }
  double number;
  std::uint8_t truth;
  if (!EvaluatePureNumber(*body.expression, thread, number, truth)) return false;
  // As the call would count it: quick statements run inside a run or a function, where the
  // call never starts a new budget.
  thread.CountFunctionStatement();
  SymbolTable::StoreNumber(thread.RecordOf(statement.quick.target), number);
  return true;
}

// "$x = call f()" of one of the script's own functions without arguments, while the built-in
// behaviour runs such calls.
ScriptProgram* AssignUserCall(ScriptThread& thread, ScriptProgram& statement, std::int32_t chain) {
  const ScriptCall& call = *statement.quick.call;
  if (!IsPlainUserCall(call)) return General(thread, statement, chain);
  if (AssignReturnedNumber(thread, statement, call)) {
    return RunNextQuick(thread, statement.next.get(), chain);
  }
  thread.EnterRunScopeIfNeeded();
  ScriptAssignUserCall(*statement.variable, call, thread);
  thread.EndChain(chain);
  thread.MarkRanGeneral();
  return statement.next.get();
}

// The condition's value when its variables hold what it takes.
template <class Expression>
[[gnu::always_inline]] inline bool ReadCondition(const ScriptThread& thread,
                                                 const ScriptProgram& statement, Number& value) {
  return Expression::Read(statement.quick, thread, value);
}

// "while": the loop goes on the stack; the body's first statement when the condition holds,
// else the loop comes off again and its next statement follows.
template <class Expression>
struct LoopStatement {
  static ScriptProgram* Run(ScriptThread& thread, ScriptProgram& statement, std::int32_t chain) {
    Number value;
    if (!ReadCondition<Expression>(thread, statement, value)) {
      return General(thread, statement, chain);
    }
    if (value.truth) return PushThenRun(thread, &statement, statement.quick.whenTrue, chain);
    return RunNextKeepingOnly(thread, &statement, statement.next.get(), chain);
  }
};

// "if": the next statement goes on the stack and the chosen block's first statement runs at
// once; when that ends its block (or no block is chosen) the stack gives the continuation.
template <class Expression>
struct ConditionalStatement {
  static ScriptProgram* Run(ScriptThread& thread, ScriptProgram& statement, std::int32_t chain) {
    Number value;
    if (!ReadCondition<Expression>(thread, statement, value)) {
      return General(thread, statement, chain);
    }
    ScriptProgram* chosen = value.truth ? statement.quick.whenTrue : statement.quick.whenFalse;
    ScriptProgram* after = statement.next.get();
    // No block: a pop straight after the push of the next statement is KeepOnly.
    if (!chosen) return EndConditional(thread, after, chain);
    // A block of one quick assignment ends this statement itself.
    if (const ScriptBlockEndRoutine endsBlock = chosen->quick.endsBlock) {
      return endsBlock(thread, *chosen, after, chain);
    }
    if (chosen->kind == ScriptProgram::kConditional) {
      // A conditional pops the stack itself when its block ends: a second pop would find it
      // empty, so the routine of a chosen conditional finishes this one (and goes on with the
      // chain: RunNextQuick with one more runs it with `chain`).
      if (!after) return RunQuickStep(thread, *chosen, chain);
      return PushThenRun(thread, after, chosen, chain + 1);
    }
    return RunChosenBlock(thread, *chosen, after, chain);
  }
};

// The first statement of a conditional's chosen block (no conditional), run as part of the
// conditional (its next statement `after`).
[[gnu::noinline]] ScriptProgram* RunChosenBlock(ScriptThread& thread, ScriptProgram& chosen,
                                                ScriptProgram* after, std::int32_t chain) {
  // A quick assignment leaves the stack alone: the push of the next statement comes after it.
  if (chosen.quick.assign && chosen.quick.assign(thread, chosen)) {
    ScriptProgram* rest = chosen.next.get();
    if (!rest) return EndConditional(thread, after, chain);
    if (after) thread.PushStatement(after);
    return RunNextQuick(thread, rest, chain);
  }
  if (after) thread.PushStatement(after);
  // The statement runs alone: what it gives is the conditional's result (the stack's
  // continuation when it ends the block), and only then does the chain go on.
  ScriptProgram* next = RunQuickStep(thread, chosen, 0);
  if (!next) next = thread.PopStatement();
  if (thread.RanGeneral()) {
    thread.EndChain(chain);
    return next;
  }
  return RunNextQuick(thread, next, chain);
}

// A statement kind's routines for one expression shape: Run, and for assignments Assign and
// EndBlock.
struct Routines {
  Routine run = nullptr;
  AssignRoutine assign = nullptr;
  ScriptBlockEndRoutine endsBlock = nullptr;
};

template <template <class> class Statement, class Expression>
constexpr Routines RoutinesOf() {
  if constexpr (requires { &Statement<Expression>::Assign; }) {
    return {&Statement<Expression>::Run, &Statement<Expression>::Assign,
            &Statement<Expression>::EndBlock};
  } else {
    return {&Statement<Expression>::Run, nullptr, nullptr};
  }
}

// The routines of a statement kind for a binary shape: one per operator and leaf kinds.
template <template <class> class Statement, std::int32_t... kOperators>
Routines BinaryRoutines(std::int32_t code, bool leftVariable, bool rightVariable,
                        std::integer_sequence<std::int32_t, kOperators...>) {
  static constexpr std::array<std::array<Routines, 4>, sizeof...(kOperators)> kRoutines = {{
      {RoutinesOf<Statement, BinaryExpression<kOperators, false, false>>(),
       RoutinesOf<Statement, BinaryExpression<kOperators, false, true>>(),
       RoutinesOf<Statement, BinaryExpression<kOperators, true, false>>(),
       RoutinesOf<Statement, BinaryExpression<kOperators, true, true>>()}...,
  }};
  if (code < 0 || code >= static_cast<std::int32_t>(kRoutines.size())) return {};
  return kRoutines[static_cast<std::size_t>(code)]
                  [(leftVariable ? 2 : 0) + (rightVariable ? 1 : 0)];
}

// The assignment routines of the update shape: one per operator and right leaf kind.
template <std::int32_t... kOperators>
Routines UpdateRoutines(std::int32_t code, bool rightVariable,
                        std::integer_sequence<std::int32_t, kOperators...>) {
  static constexpr std::array<std::array<Routines, 2>, sizeof...(kOperators)> kRoutines = {{
      {RoutinesOf<AssignStatement, UpdateExpression<kOperators, false>>(),
       RoutinesOf<AssignStatement, UpdateExpression<kOperators, true>>()}...,
  }};
  if (code < 0 || code >= static_cast<std::int32_t>(kRoutines.size())) return {};
  return kRoutines[static_cast<std::size_t>(code)][rightVariable ? 1 : 0];
}

// The assignment routines of the arithmetic pairs, by their three operators (outer, right pair's,
// left pair's) in the order of kIndex.
template <std::int32_t... kIndex>
Routines ArithmeticPairsRoutines(const std::vector<ScriptQuickOperation>& operations,
                                 std::integer_sequence<std::int32_t, kIndex...>) {
  constexpr std::int32_t n = kArithmeticOperators;
  static constexpr std::array<Routines, sizeof...(kIndex)> kRoutines = {
      RoutinesOf<AssignStatement,
                 ArithmeticPairsExpression<kOpAdd + kIndex / (n * n), kOpAdd + kIndex / n % n,
                                           kOpAdd + kIndex % n>>()...};
  const auto place = [](const ScriptQuickOperation& operation) {
    return operation.operatorCode - kOpAdd;
  };
  return kRoutines[static_cast<std::size_t>((place(operations[2]) * n + place(operations[0])) * n +
                                            place(operations[1]))];
}

template <template <class> class Statement, std::int32_t... kOperators>
Routines PairOfPairsRoutines(std::int32_t code,
                             std::integer_sequence<std::int32_t, kOperators...>) {
  static constexpr std::array<Routines, sizeof...(kOperators)> kRoutines = {
      RoutinesOf<Statement, PairOfPairsExpression<kOperators>>()...};
  return kRoutines[static_cast<std::size_t>(code)];
}

template <template <class> class Statement, bool kEqual>
Routines TextCompareRoutines(std::size_t length) {
  if (length >= 8 && length <= 16) {
    return RoutinesOf<Statement, TextCompareExpression<kEqual, std::uint64_t>>();
  }
  if (length >= 4 && length < 8) {
    return RoutinesOf<Statement, TextCompareExpression<kEqual, std::uint32_t>>();
  }
  return RoutinesOf<Statement, TextCompareExpression<kEqual, void>>();
}

template <template <class> class Statement>
Routines TextCompareRoutines(const ScriptQuickForm& form) {
  return form.operatorCode == kOpEq ? TextCompareRoutines<Statement, true>(form.text.size())
                                    : TextCompareRoutines<Statement, false>(form.text.size());
}

template <template <class> class Statement>
Routines RoutinesFor(const ScriptQuickForm& form) {
  switch (form.shape) {
    case ScriptQuickForm::kLeaf:
      return form.left.slot >= 0 ? RoutinesOf<Statement, LeafExpression<true>>()
                                 : RoutinesOf<Statement, LeafExpression<false>>();
    case ScriptQuickForm::kBinary:
      return BinaryRoutines<Statement>(
          form.operatorCode, form.left.slot >= 0, form.right.slot >= 0,
          std::make_integer_sequence<std::int32_t, kScriptOperatorCount>());
    case ScriptQuickForm::kOperations:
      if (IsPairOfPairs(form.operations)) {
        return PairOfPairsRoutines<Statement>(
            form.operations[2].operatorCode,
            std::make_integer_sequence<std::int32_t, kScriptOperatorCount>());
      }
      return QuickOperationsTruthIsPositive(form.operations)
                 ? RoutinesOf<Statement, OperationsExpression<true>>()
                 : RoutinesOf<Statement, OperationsExpression<false>>();
    case ScriptQuickForm::kTextCompare:
      return TextCompareRoutines<Statement>(form);
  }
  return {};
}

// An assignment's routines: the update shape's when its left operand is its target.
Routines AssignRoutinesFor(const ScriptQuickForm& form) {
  if (form.shape == ScriptQuickForm::kBinary && form.left.slot >= 0 &&
      form.left.slot == form.target) {
    return UpdateRoutines(form.operatorCode, form.right.slot >= 0,
                          std::make_integer_sequence<std::int32_t, kScriptOperatorCount>());
  }
  if (form.shape == ScriptQuickForm::kOperations && IsArithmeticPairs(form.operations)) {
    return ArithmeticPairsRoutines(
        form.operations,
        std::make_integer_sequence<std::int32_t, kArithmeticOperators * kArithmeticOperators *
                                                     kArithmeticOperators>());
  }
  return RoutinesFor<AssignStatement>(form);
}

// --- Compiling.

// False for a variable without a slot (it could not be told from a constant).
bool LeafOf(const ScriptNumberStep& step, ScriptQuickLeaf& leaf) {
  if (step.kind == ScriptNumberStep::kConstant) {
    leaf = {-1, step.truth, step.number};
    return true;
  }
  leaf = {step.slot, 0, 0.0};
  return step.kind == ScriptNumberStep::kVariable && step.slot >= 0;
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
      return QuickOperationsOf(steps, form.operations);
    default:
      return false;
  }
}

// "$x == text" or "$x != text" with a text literal.
bool TextCompareShape(const ScriptExpression& condition, ScriptQuickForm& form) {
  std::int32_t slot = -1;
  const ScriptConstant* constant =
      condition.pure ? TextLiteralComparison(condition, slot) : nullptr;
  if (!constant || slot < 0) return false;
  form.shape = ScriptQuickForm::kTextCompare;
  form.operatorCode = condition.operatorCode;
  form.left = {slot, 0, 0.0};
  form.text = constant->text.View();
  const std::size_t n = form.text.size();
  if (n >= 8 && n <= 16) {
    const auto ends = short_text::LoadEnds<std::uint64_t>(form.text.data(), n);
    form.textFirst = ends.first;
    form.textLast = ends.last;
  } else if (n >= 4 && n < 8) {
    const auto ends = short_text::LoadEnds<std::uint32_t>(form.text.data(), n);
    form.textFirst = ends.first;
    form.textLast = ends.last;
  }
  return true;
}

bool ConditionShape(const ScriptExpression* condition, ScriptQuickForm& form) {
  return condition && (NumberShape(*condition, form) || TextCompareShape(*condition, form));
}

// A conditional's block of one quick assignment is run and ended by the assignment's routine.
void MarkBlockEnd(ScriptProgram* block) {
  if (block && !block->next && block->quick.kind == ScriptQuickForm::kAssign) {
    block->quick.endsBlock = AssignRoutinesFor(block->quick).endsBlock;
  }
}

}  // namespace

ScriptProgram* ScriptGeneralStep(ScriptThread& thread, ScriptProgram& statement,
                                 std::int32_t chain) {
  return General(thread, statement, chain);
}

void CompileQuickForm(ScriptProgram& statement) {
  ScriptQuickForm form;
  bool quick = false;
  switch (statement.kind) {
    case ScriptProgram::kAssignment:
      form.kind = ScriptQuickForm::kAssign;
      form.target = statement.variable ? statement.variable->slot : -1;
      quick = statement.operatorCode == kOpAssign && form.target >= 0 && statement.expression &&
              NumberShape(*statement.expression, form);
      if (!quick && statement.operatorCode == kOpAssign && statement.expression &&
          statement.expression->kind == ScriptExpression::kPrimitive &&
          statement.expression->primitive->kind == ScriptPrimitive::kCall &&
          statement.expression->primitive->call->functionId == kFnUserFunction &&
          statement.expression->primitive->call->argumentCount == 0) {
        form.kind = ScriptQuickForm::kAssignCall;
        form.call = statement.expression->primitive->call.get();
        quick = true;
      }
      break;
    case ScriptProgram::kLoop:
      form.kind = ScriptQuickForm::kLoop;
      quick = statement.loop && ConditionShape(statement.loop->condition.get(), form);
      if (quick) form.whenTrue = statement.loop->body.get();
      break;
    case ScriptProgram::kConditional:
      form.kind = ScriptQuickForm::kConditional;
      quick = statement.conditional && ConditionShape(statement.conditional->condition.get(), form);
      if (quick) {
        const ScriptConditional& conditional = *statement.conditional;
        form.whenTrue = conditional.thenBlock.get();
        form.whenFalse = conditional.kind == 2 ? conditional.elseBlock.get() : nullptr;
      }
      break;
    default:
      break;
  }
  if (quick) {
    Routines routines;
    switch (form.kind) {
      case ScriptQuickForm::kAssign:
        routines = AssignRoutinesFor(form);
        break;
      case ScriptQuickForm::kLoop:
        routines = RoutinesFor<LoopStatement>(form);
        break;
      case ScriptQuickForm::kConditional:
        routines = RoutinesFor<ConditionalStatement>(form);
        break;
      case ScriptQuickForm::kAssignCall:
        routines.run = AssignUserCall;
        break;
      case ScriptQuickForm::kNone:
        break;
    }
    form.run = routines.run;
    form.assign = routines.assign;
    if (form.kind == ScriptQuickForm::kConditional) {
      MarkBlockEnd(statement.conditional->thenBlock.get());
      if (statement.conditional->kind == 2) MarkBlockEnd(statement.conditional->elseBlock.get());
    }
  }
  statement.quick = quick && form.run ? std::move(form) : ScriptQuickForm();
}
