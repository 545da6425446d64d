// The operations shape of the quick forms (ScriptQuickForm::kOperations): a number expression of
// up to kMaxQuickOperations operators. When the statement is built, each operation is given a
// routine made for its operator and the kinds of its two operands; running the expression calls
// the last operation's routine, which calls the routines of the operations whose results it
// takes. So no operand's kind and no operator is looked at while it runs, and the values pass
// from routine to routine in registers.
#pragma once

#include <cstdint>
#include <vector>

#include "script/nodes.h"
#include "script/script_thread.h"

// What the routines of one run share.
struct ScriptQuickRun {
  const ScriptQuickOperation* operations;
  const ScriptThread* thread;
  bool failed;  // set when a variable read holds no number
};

// The most operations of the shape (longer expressions have no quick form).
inline constexpr std::size_t kMaxQuickOperations = 32;

// The number steps of a pure expression (ScriptExpression::numberSteps) as operations on
// operands read in place, each with its routine; false when there are none, too many, or a
// variable without a slot.
bool QuickOperationsOf(const std::vector<ScriptNumberStep>& steps,
                       std::vector<ScriptQuickOperation>& operations);

// Whether the value's truth flag is its number > 0; otherwise it is unset (the last operator is
// arithmetic, which leaves it unset whatever the number).
bool QuickOperationsTruthIsPositive(const std::vector<ScriptQuickOperation>& operations);

// The value of the operations (the last one's result): false, with nothing done, when a variable
// read holds no number. Every variable is bound (the thread QuickReady).
[[gnu::always_inline]] inline bool RunQuickOperations(
    const std::vector<ScriptQuickOperation>& operations, const ScriptThread& thread, double& out) {
  ScriptQuickRun run{operations.data(), &thread, false};
  const ScriptQuickOperation& last = operations.back();
  out = last.run(run, last);
  return !run.failed;
}
