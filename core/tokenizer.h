// Cuts text into a flat list of tokens at a fixed list of separators; every separator, blanks
// included, is a token of its own (three spaces give three space tokens, CR LF one token). It
// knows nothing of any grammar: quotes are single tokens and comments are not removed.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/named_list.h"
#include "core/string.h"

// Builds the separator list once (later calls do nothing). In the order that decides ties:
// space /* */ { } ( ) ] [ ; : == != = + - * < > && || CR LF, LF, CR, tab, " ' , .
void BuildTokenSeparators();
// The separator list (built on first use).
NamedList<String>* TokenSeparators();

// The length of the first separator of the list that the text begins with; 0 when none does.
std::int32_t MatchSeparator(const char* text, NamedList<String>* separators);
// The tokens of text as views into it, cut as SplitTokens cuts them.
std::vector<std::string_view> TokenViews(std::string_view text,
                                         const NamedList<String>& separators);
// One argument of a call, cut from the call's tokens as SplitCallArguments cuts it: its text is
// the tokens [from, to) joined, unless lone CRs or LFs were dropped from it (joined false):
// then it is `text`.
struct CallArgument {
  std::size_t from = 0, to = 0;
  bool joined = true;
  std::string text;
};
std::vector<CallArgument> CallArguments(std::span<const std::string_view> tokens);
// The argument texts of a call, cut as SplitCallArguments cuts them.
std::vector<std::string> CallArgumentTexts(std::string_view text);
// Appends the tokens of text to out (new Strings, empty keys) and rewinds out.
void SplitTokens(NamedList<String>* out, NamedList<String>* separators, const String* text);
// The tokens of the text, cut at the separator list.
std::unique_ptr<NamedList<String>> Tokenize(const String* text);

// Appends the argument texts of a call written as name(a, b, ...) to out, untrimmed: commas
// and ")" at the first depth end an argument, nested parentheses stay inside it, a quoted run
// is kept whole with its quotes, lone CRs and LFs are dropped. name() and name( ) add nothing;
// text after an unclosed last "," is dropped.
void SplitCallArguments(NamedList<String>* out, const String* text);
