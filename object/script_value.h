// The value that script expressions produce and built-in script functions take and return.
#pragma once

#include <cstdint>

#include "core/string.h"

struct ScriptValue {
  static constexpr std::int32_t kNumber = 1;
  static constexpr std::int32_t kText = 2;

  // 1 number, 2 text.
  std::int32_t type = kNumber;
  // What conditions test: comparisons and logic set it, arithmetic leaves it 0. The script
  // function library calls it the defined flag.
  std::uint8_t truth = 0;
  double number = 0.0;
  String text;

  ScriptValue() = default;
  // A copy takes type, truth flag, number and text; the copied text is a set String without
  // the escaped flag.
  ScriptValue(const ScriptValue& other)
      : type(other.type), truth(other.truth), number(other.number), text(CopyText(other.text)) {}
  ScriptValue& operator=(const ScriptValue& other) {
    if (this != &other) {
      type = other.type;
      truth = other.truth;
      number = other.number;
      text = CopyText(other.text);
    }
    return *this;
  }
  ScriptValue(ScriptValue&&) noexcept = default;
  ScriptValue& operator=(ScriptValue&&) noexcept = default;

  bool IsText() const { return type == kText; }

 private:
  // A set copy of the text up to its first NUL (most values carry none: no copy is made then).
  static String CopyText(const String& text) {
    return text.GetLength() == 0 ? String::FromBytes(nullptr, 0) : String(text.GetText());
  }
};
