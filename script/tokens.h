// The script parser's view of the game tokenizer: a text cut into its tokens (every
// separator, blanks included, is a token of its own), as views into the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

std::vector<std::string_view> ScriptTokens(std::string_view text);
