// The quick forms of statements (ScriptQuickForm): number assignments, loops and conditionals
// run inline by the statement loops of threads and functions, with exactly the effects of
// ScriptThread::ExecuteStatement. Whenever a value met is not what the form expects (a text on
// the number path, an unbound variable, a thread without an owner), the statement runs through
// ExecuteStatement instead; nothing has changed by then.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "object/script_value.h"
#include "object/symbol_table.h"
#include "script/nodes.h"
#include "script/pure_evaluate.h"
#include "script/script_thread.h"

// Sets the statement's quick form from its parsed record (kNone when it has none).
void CompileQuickForm(ScriptProgram& statement);

namespace script_quick {

using script_number::Number;

[[gnu::always_inline]] inline bool ReadLeaf(const ScriptQuickLeaf& leaf, const ScriptThread& thread,
                                            Number& out) {
  if (leaf.slot < 0) {
    out = {leaf.number, leaf.truth};
    return true;
  }
  const SymbolTable::Symbol* record = thread.GetSlotRecord(leaf.slot);
  if (!record || record->type != ScriptValue::kNumber) return false;
  out = {record->number, record->number > 0};
  return true;
}

// The most operations of the operations shape (longer expressions have no quick form).
constexpr std::size_t kMaxOperations = 32;

// The operations shape over bound variables; false when a variable is not bound or holds a
// text.
inline bool RunOperations(const std::vector<ScriptQuickOperation>& operations,
                          const ScriptThread& thread, Number& out) {
  Number results[kMaxOperations];
  const auto read = [&](const ScriptQuickOperand& operand, Number& value) {
    if (operand.kind == ScriptQuickOperand::kResult) {
      value = results[operand.index];
      return true;
    }
    if (operand.kind == ScriptQuickOperand::kConstant) {
      value = {operand.number, operand.truth};
      return true;
    }
    const SymbolTable::Symbol* record = thread.GetSlotRecord(operand.index);
    if (!record || record->type != ScriptValue::kNumber) return false;
    value = {record->number, record->number > 0};
    return true;
  };
  Number* result = results;
  for (const ScriptQuickOperation& operation : operations) {
    Number left, right;
    if (operation.unary) {
      if (!read(operation.left, left)) return false;
      *result++ = script_number::ApplyUnary(operation.operatorCode, left);
    } else {
      if (!read(operation.right, right) || !read(operation.left, left)) return false;
      *result++ = script_number::Apply(operation.operatorCode, left, right);
    }
  }
  out = result[-1];
  return true;
}

// Texts compared in place: the short texts scripts compare most cost less than a call.
[[gnu::always_inline]] inline bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.size() > 16) return a == b;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// The form's expression: false when the form does not apply.
[[gnu::always_inline]] inline bool Evaluate(const ScriptQuickForm& form, ScriptThread& thread,
                                            Number& out) {
  switch (form.shape) {
    case ScriptQuickForm::kLeaf:
      return ReadLeaf(form.left, thread, out);
    case ScriptQuickForm::kBinary: {
      Number right, left;  // right before left
      if (!ReadLeaf(form.right, thread, right) || !ReadLeaf(form.left, thread, left)) return false;
      out = script_number::Apply(form.operatorCode, left, right);
      return true;
    }
    case ScriptQuickForm::kOperations:
      return RunOperations(form.operations, thread, out);
    case ScriptQuickForm::kTextCompare: {
      const SymbolTable::Symbol* record = thread.GetSlotRecord(form.left.slot);
      if (!record || record->type != ScriptValue::kText) return false;
      const bool equal = SameText(SymbolTable::TextOf(*record), form.text->text.View());
      out = script_number::Flag(form.operatorCode == kOpEq ? equal : !equal);
      return true;
    }
  }
  return false;
}

// "$x = $y" with a text in $y: copied record to record. False when it does not apply.
[[gnu::always_inline]] inline bool CopyText(const ScriptQuickForm& form, const ScriptThread& thread,
                                            SymbolTable::Symbol& target) {
  if (form.shape != ScriptQuickForm::kLeaf || form.left.slot < 0) return false;
  const SymbolTable::Symbol* source = thread.GetSlotRecord(form.left.slot);
  if (!source || source->type != ScriptValue::kText) return false;
  SymbolTable::AssignText(target, SymbolTable::TextOf(*source));
  return true;
}

}  // namespace script_quick

// ScriptThread::ExecuteStatement, with the quick forms inline: a conditional runs the first
// statement of its chosen block at once, as there, and for every conditional that chose a block
// an ended block (no next statement) takes its continuation from the stack.
// `general` tells whether ExecuteStatement ran (only then can anything but symbols and the
// statement stack have changed).
[[gnu::always_inline]] inline ScriptProgram* RunStatement(ScriptThread& thread,
                                                          ScriptProgram* statement, bool& general) {
  std::int32_t blocks = 0;
  ScriptProgram* next;
  general = true;
  for (;;) {
    const ScriptQuickForm& form = statement->quick;
    script_quick::Number value;
    if (form.kind == ScriptQuickForm::kAssign) {
      SymbolTable::Symbol* record = thread.GetSlotRecord(form.target);
      if (!record || !script_quick::Evaluate(form, thread, value)) {
        if (!record || !script_quick::CopyText(form, thread, *record)) {
          next = thread.ExecuteStatement(statement);
          break;
        }
      } else {
        SymbolTable::StoreNumber(*record, value.number);
      }
      next = statement->next.get();
      general = false;
      break;
    }
    if (form.kind == ScriptQuickForm::kNone || !script_quick::Evaluate(form, thread, value)) {
      next = thread.ExecuteStatement(statement);
      break;
    }
    general = false;
    if (form.kind == ScriptQuickForm::kLoop) {
      thread.PushStatement(statement);
      if (ScriptProgram* body = value.truth ? statement->loop->body.get() : nullptr) {
        next = body;
        break;
      }
      ScriptProgram* loop = thread.PopStatement();
      next = loop ? loop->next.get() : nullptr;
      break;
    }
    // A conditional.
    if (ScriptProgram* after = statement->next.get()) thread.PushStatement(after);
    ++blocks;
    const ScriptConditional& conditional = *statement->conditional;
    ScriptProgram* chosen = value.truth             ? conditional.thenBlock.get()
                            : conditional.kind == 2 ? conditional.elseBlock.get()
                                                    : nullptr;
    if (!chosen) {
      next = nullptr;
      break;
    }
    statement = chosen;
    general = true;
  }
  for (; blocks > 0 && !next; --blocks) next = thread.PopStatement();
  return next;
}

[[gnu::always_inline]] inline ScriptProgram* RunStatement(ScriptThread& thread,
                                                          ScriptProgram* statement) {
  bool general;
  return RunStatement(thread, statement, general);
}
