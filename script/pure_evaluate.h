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
#include "script/nodes.h"

class ScriptThread;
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
// The number path alone: true, with the value's number and truth, when every value met was a
// number (the value is then of type 1); false, with nothing done but bindings, otherwise.
bool EvaluatePureNumber(const ScriptExpression& expression, ScriptThread& thread, double& number,
                        std::uint8_t& truth);
// Evaluates a pure expression into out (which starts as the default value).
void EvaluatePure(const ScriptExpression& expression, ScriptThread& thread, PureValue& out);
