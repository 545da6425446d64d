#include "script/tokens.h"

#include "core/tokenizer.h"

std::vector<std::string_view> ScriptTokens(std::string_view text) {
  return TokenViews(text, *TokenSeparators());
}
