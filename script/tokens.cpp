#include "script/tokens.h"

#include "core/tokenizer.h"

std::vector<std::string> ScriptTokens(std::string_view text) {
  const std::vector<std::string_view> views = TokenViews(text, *TokenSeparators());
  return std::vector<std::string>(views.begin(), views.end());
}

std::vector<std::string> ScriptCallArguments(std::string_view text) {
  return CallArgumentTexts(text);
}
