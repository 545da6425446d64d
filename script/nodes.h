// The records of a compiled script. The parser builds them once; afterwards they are read-only
// and may be shared by any number of script threads (everything that changes while a script
// runs lives in the thread). Each record owns the records below it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/string.h"

struct ScriptExpression;
class ScriptProgram;
class ScriptThread;
struct ScriptQuickRun;

// A literal or a named constant.
struct ScriptConstant {
  std::int32_t type = 1;          // 1 number, 2 text
  std::int32_t constantCode = 0;  // code of a named constant; 0 for a literal
  double number = 0.0;            // the value read as a number (1 / 0 for true / false)
  String text;                    // a number as written, a text without its quotes, a name
};

// A "$" variable.
struct ScriptVariable {
  std::int32_t slot = -1;      // index of the name in the script's variable table
  std::int32_t valueType = 2;  // the parser stores 1
  std::int32_t bindState = 2;  // 2: bound by the running thread on first use
  String name;                 // without the "$"
};

// A call of a built-in function (or, with id 43, of one of the script's own functions).
struct ScriptCall {
  ScriptCall();
  ~ScriptCall();
  std::int32_t functionId = 0;
  std::int32_t extra = 0;  // message code of a "msg_" name; function index for id 43
  std::int32_t argumentCount = 0;
  std::vector<std::unique_ptr<ScriptExpression>> arguments;  // in the order written
};

// The leaf of an expression.
struct ScriptPrimitive {
  enum Kind : std::int32_t { kUnparsed = -1, kConstant = 1, kVariable = 2, kCall = 3 };
  std::int32_t kind = kUnparsed;
  std::unique_ptr<ScriptConstant> constant;
  std::unique_ptr<ScriptVariable> variable;
  std::unique_ptr<ScriptCall> call;
};

// One step of a pure expression compiled for numbers: operands are pushed right before left;
// an operator takes the top value (its left operand) and, for two operands, the one below.
struct ScriptNumberStep {
  enum Kind : std::uint8_t { kConstant, kVariable, kBinary, kUnary };
  Kind kind = kConstant;
  std::uint8_t truth = 0;                    // kConstant
  std::int32_t operatorCode = 0;             // kBinary, kUnary
  double number = 0.0;                       // kConstant
  const ScriptVariable* variable = nullptr;  // kVariable
  std::int32_t slot = -1;                    // kVariable: the variable's slot
};

// One node of an expression tree.
struct ScriptExpression {
  enum Kind : std::int32_t { kUnparsed = -1, kPrimitive = 1, kBinary = 2, kUnary = 3 };
  std::int32_t kind = kUnparsed;
  std::unique_ptr<ScriptPrimitive> primitive;
  std::int32_t operatorCode = 0;
  std::unique_ptr<ScriptExpression> left;   // kBinary only
  std::unique_ptr<ScriptExpression> right;  // right operand, or the single operand of kUnary
  // No call and no named constant below: evaluating it changes nothing but the binding of
  // variables, so it may be evaluated without copying texts (script/pure_evaluate.h).
  bool pure = false;
  // The root of a pure expression without text constants, in steps for the number path of
  // its evaluation (empty: no number path).
  std::vector<ScriptNumberStep> numberSteps;
  // The form of numberSteps, so the short ones run inline without the step loop.
  enum NumberShape : std::uint8_t { kNoSteps, kLeaf, kUnaryLeaf, kBinaryLeaves, kSteps };
  NumberShape numberShape = kNoSteps;
  // A pure expression that once met a text skips the number path (a hint only: the results
  // are the same either way).
  mutable bool metText = false;
};

// "if": kind 1 without "else", 2 with it.
struct ScriptConditional {
  std::int32_t kind = -1;
  std::unique_ptr<ScriptExpression> condition;
  std::unique_ptr<ScriptProgram> thenBlock;
  std::unique_ptr<ScriptProgram> elseBlock;
};

// "while".
struct ScriptLoop {
  std::int32_t kind = -1;
  std::unique_ptr<ScriptExpression> condition;
  std::unique_ptr<ScriptProgram> body;
};

// An operand of a statement's quick form: a constant or a variable's slot.
struct ScriptQuickLeaf {
  std::int32_t slot = -1;  // -1: the constant below
  std::uint8_t truth = 0;
  double number = 0.0;
};

// An operand of a quick operation: a constant, a variable's slot or an earlier operation's
// result.
struct ScriptQuickOperand {
  enum Kind : std::uint8_t { kConstant, kVariable, kResult };
  Kind kind = kConstant;
  std::uint8_t truth = 0;   // kConstant
  std::int32_t index = -1;  // kVariable: the slot; kResult: the operation
  double number = 0.0;      // kConstant
};

// One operator of a number expression in the quick form, its operands read in place.
struct ScriptQuickOperation {
  // Its result, made for its operator and its operands' kinds (script/quick_operations.h).
  double (*run)(ScriptQuickRun& run, const ScriptQuickOperation& operation) = nullptr;
  std::int32_t operatorCode = 0;
  bool unary = false;  // left is the operand
  ScriptQuickOperand left, right;
};

// A statement's routine gives the statement to run next, as ScriptThread::ExecuteStatement gives
// it; a routine that had ExecuteStatement run marks the thread (ScriptThread::RanGeneral), as
// only then can anything but symbols and the statement stack have changed. `chain` is how many
// statements after this one it may run at once while they are quick (script/quick_statement.h).
// (A plain pointer is returned, so a routine can hand over to the next one with a jump.)
using ScriptStatementRoutine = ScriptProgram* (*)(ScriptThread& thread, ScriptProgram& statement,
                                                  std::int32_t chain);

// A routine for the only statement of a conditional's block, run by the conditional's own
// routine once it has chosen the block: the statement, then what ends the conditional (its next
// statement `after`, or the stack's continuation when it has none), with the conditional's
// `chain`.
using ScriptBlockEndRoutine = ScriptProgram* (*)(ScriptThread& thread, ScriptProgram& statement,
                                                 ScriptProgram* after, std::int32_t chain);

// ScriptThread::ExecuteStatement as a routine of the quick form: the routine of every statement
// without a form of its own.
ScriptProgram* ScriptGeneralStep(ScriptThread& thread, ScriptProgram& statement,
                                 std::int32_t chain);

// The compact form of an assignment, loop or conditional whose expression is pure and, but
// for text comparisons, free of text constants: a routine made for its kind and shape runs it
// (script/quick_statement.h) and falls back to the statement's tree whenever a value met is
// not what the form expects.
struct ScriptQuickForm {
  enum Kind : std::uint8_t { kNone, kAssign, kLoop, kConditional, kAssignCall };
  enum Shape : std::uint8_t {
    kLeaf,         // left
    kBinary,       // left operatorCode right, on numbers
    kOperations,   // operations, the last one's result
    kTextCompare,  // the variable in left == or != the text, while it holds a text
  };
  // What the routines read comes first, so that a statement's record and the next one's routine
  // are a line or two of memory.
  //
  // The routine for the form; ScriptGeneralStep when the statement has none.
  ScriptStatementRoutine run = ScriptGeneralStep;
  // kAssign, the whole block of a conditional with a quick form: the routine that runs it and
  // ends the conditional (set when the conditional's form is made).
  ScriptBlockEndRoutine endsBlock = nullptr;
  // kLoop: the body; kConditional: the block run when the condition holds and the one run when
  // it does not (null: none). The statement's own blocks, read here one load sooner.
  ScriptProgram* whenTrue = nullptr;
  ScriptProgram* whenFalse = nullptr;
  std::int32_t target = -1;  // kAssign: the target's slot
  std::int32_t operatorCode = 0;
  Kind kind = kNone;
  Shape shape = kLeaf;
  ScriptQuickLeaf left, right;
  std::uint64_t textFirst = 0;       // kTextCompare, 4 to 16 characters: its first and last
  std::uint64_t textLast = 0;        // words (4 or 8 bytes)
  std::string_view text;             // kTextCompare: the literal's text (owned by its constant)
  const ScriptCall* call = nullptr;  // kAssignCall: a call of the script's own function
  // kAssign: the assignment alone, for a conditional that runs it as its block's first
  // statement: false, with nothing done, when the values are not what the form takes.
  bool (*assign)(ScriptThread& thread, const ScriptProgram& statement) = nullptr;
  std::vector<ScriptQuickOperation> operations;
};

// One statement. A block is a chain of these linked by next; the record handed to ParseScript
// is both the first statement of the top-level block and the root of the compiled script,
// which holds the variable-name and function tables.
class ScriptProgram {
 public:
  enum Kind : std::int32_t {
    kUnparsed = -1,
    kExpression = 1,
    kAssignment = 2,
    kConditional = 3,
    kLoop = 4,
    kLabel = 5,
    kFunction = 6,
    kReturn = 7,
  };

  // kind -1, no next, an unset name and empty tables.
  ScriptProgram();
  // Releases the chain after this record iteratively, so long scripts cannot exhaust the stack.
  ~ScriptProgram();
  ScriptProgram(const ScriptProgram&) = delete;
  ScriptProgram& operator=(const ScriptProgram&) = delete;

  // Index of the name in variableNames, appending it when absent.
  std::int32_t FindOrAddVariable(const char* name);
  // Appends a user-function record to the function table; returns its index.
  std::int32_t AddFunction(std::unique_ptr<ScriptProgram> function);
  // Index of the first function of that name, -1 when none.
  std::int32_t FindFunction(const char* name) const;

  std::int32_t VariableCount() const { return static_cast<std::int32_t>(variableNames.size()); }
  std::int32_t FunctionCount() const { return static_cast<std::int32_t>(functions.size()); }

  // First, with the quick form: what running the statement reads.
  std::unique_ptr<ScriptProgram> next;  // next statement of the same block
  ScriptQuickForm quick;                // set once the statement is parsed (CompileQuickForm)
  std::int32_t kind = kUnparsed;
  std::unique_ptr<ScriptExpression> expression;  // kExpression, kAssignment (right side), kReturn
  std::unique_ptr<ScriptVariable> variable;      // kAssignment: the target
  std::int32_t operatorCode = 0;                 // kAssignment: the operator's code
  std::unique_ptr<ScriptConditional> conditional;
  std::unique_ptr<ScriptLoop> loop;
  String name;                        // a function record's name
  std::vector<String> variableNames;  // root: all variables; function: parameters
  std::vector<std::unique_ptr<ScriptProgram>> functions;  // root only
};
