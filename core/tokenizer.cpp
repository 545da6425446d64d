/*
 * Cuts text at separators into string views and regroups such views into the arguments of a call.
 * TokenViews does the cutting: SplitTokens and Tokenize copy its views into String lists, while
 * CallArgumentTexts hands them to CallArguments and joins the token ranges that come back. The
 * views point into the caller's text, which must outlive them. The separator list is shared, built
 * on first use, and its order matters because the first match wins, not the longest.
 */
#include "core/tokenizer.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

std::unique_ptr<NamedList<String>>& SeparatorList() {
  static std::unique_ptr<NamedList<String>> list;
  return list;
}

// The length of the first separator that the n bytes at p begin with.
std::int32_t MatchAt(const char* p, std::size_t n, const NamedList<String>& separators) {
  for (auto* node = separators.FirstNode(); node; node = node->next) {
    const std::string_view s = node->value ? node->value->View() : std::string_view();
    // Empty separators are skipped, since a match of length 0 would read as no match. The size
    // test comes before memcmp so that nothing past the n bytes is read.
    if (!s.empty() && s.size() <= n && std::memcmp(p, s.data(), s.size()) == 0) {
      return static_cast<std::int32_t>(s.size());
    }
  }
  return 0;
}

void AddToken(NamedList<String>* out, std::string_view token) {
  out->Add(new String(String::FromBytes(token.data(), static_cast<std::int32_t>(token.size()))),
           "");
}

}  // namespace

void BuildTokenSeparators() {
  auto& list = SeparatorList();
  // Keeping the existing list leaves pointers handed out by TokenSeparators valid.
  if (list) return;
  list = std::make_unique<NamedList<String>>(true);
  // A separator must stand before any shorter one it begins with: with "=" ahead of "==", the text
  // "==" would be cut into two tokens.
  static const char* const kSeparators[] = {
      " ", "/*", "*/", "{", "}",  "(",  ")",    "]",  "[",  ";",  ":",  "==", "!=", "=", "+",
      "-", "*",  "<",  ">", "&&", "||", "\r\n", "\n", "\r", "\t", "\"", "'",  ",",  ".",
  };
  for (const char* s : kSeparators) list->Add(new String(s), "1");
}

NamedList<String>* TokenSeparators() {
  BuildTokenSeparators();
  return SeparatorList().get();
}

std::int32_t MatchSeparator(const char* text, NamedList<String>* separators) {
  if (!text || !separators) return 0;
  return MatchAt(text, std::strlen(text), *separators);
}

std::vector<std::string_view> TokenViews(std::string_view text,
                                         const NamedList<String>& separators) {
  // Only a byte that starts some separator needs the list walked.
  bool starts[256] = {};
  for (auto* node = separators.FirstNode(); node; node = node->next) {
    if (node->value && node->value->GetLength() > 0) {
      // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
      starts[static_cast<unsigned char>(node->value->GetText()[0])] = true;
    }
  }
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  // start marks the first byte not yet in a token. For "a==b" the match at pos 1 is 2 long, so "a"
  // and "==" are added and both positions move to 3; "b" is added after the loop.
  for (std::size_t pos = 0; pos < text.size();) {
    const std::int32_t m = starts[static_cast<unsigned char>(text[pos])]
                               ? MatchAt(text.data() + pos, text.size() - pos, separators)
                               : 0;
    if (m == 0) {
      ++pos;
      continue;
    }
    if (pos > start) tokens.push_back(text.substr(start, pos - start));
    tokens.push_back(text.substr(pos, static_cast<std::size_t>(m)));
    pos += static_cast<std::size_t>(m);
    start = pos;
  }
  if (start < text.size()) tokens.push_back(text.substr(start));
  return tokens;
}

void SplitTokens(NamedList<String>* out, NamedList<String>* separators, const String* text) {
  if (!out) return;
  if (text && separators) {
    for (std::string_view token : TokenViews(text->View(), *separators)) AddToken(out, token);
  }
  out->Rewind();
}

std::unique_ptr<NamedList<String>> Tokenize(const String* text) {
  auto tokens = std::make_unique<NamedList<String>>(true);
  SplitTokens(tokens.get(), TokenSeparators(), text);
  return tokens;
}

std::vector<CallArgument> CallArguments(std::span<const std::string_view> tokens) {
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<CallArgument> arguments;
  CallArgument argument;
  std::size_t start = kNone;
  bool blank = true;
  // Takes token i into the argument; its text is only written out once a line break is dropped.
  const auto take = [&](std::size_t i) {
    if (start == kNone) start = i;
    if (!argument.joined) argument.text += tokens[i];
    blank = blank && IsBlankText(tokens[i]);
  };
  int depth = 0;
  // Tokens at depth 0, such as the call's name and its opening parenthesis, are not taken. For
  // "f(a,(b))" the arguments are "a" and "(b)": the inner ")" is met at depth 2 and taken, the
  // outer one at depth 1 ends the argument.
  for (std::size_t i = 0; i < tokens.size();) {
    const std::string_view t = tokens[i];
    if (depth > 0) {
      if (t == "\"") {
        // A quoted run goes in whole, up to and including the closing quote; as for depth it
        // counts as its opening quote.
        take(i);
        for (++i; i < tokens.size();) {
          const bool closing = tokens[i] == "\"";
          take(i++);
          if (closing) break;
        }
        // Skips the depth counting below, so parentheses and commas inside quotes have no effect;
        // line breaks there are kept too. Without a closing quote the run takes all remaining
        // tokens and the argument is never added.
        continue;
      }
      if (t == "\n" || t == "\r") {
        // dropped
        if (start == kNone) start = i;
        // At the first dropped break the tokens so far are written out, and take appends the later
        // ones. For "f(a\nb)" text becomes "a" here and ends as "ab", while from and to still span
        // the break.
        if (argument.joined) {
          argument.joined = false;
          for (std::size_t j = start; j < i; ++j) argument.text += tokens[j];
        }
      } else if (depth == 1 && (t == "," || t == ")")) {
        // Only a blank first argument closed by ")" is left out: "f()" gives none, but "f(a,)"
        // gives "a" and an empty one.
        if (!(arguments.empty() && blank && t == ")")) {
          argument.from = start == kNone ? i : start;
          argument.to = i;
          arguments.push_back(std::move(argument));
        }
        argument = CallArgument();
        start = kNone;
        blank = true;
      } else {
        take(i);
      }
    }
    if (t == "(") ++depth;
    if (t == ")") --depth;
    ++i;
  }
  return arguments;
}

std::vector<std::string> CallArgumentTexts(std::string_view text) {
  const std::vector<std::string_view> tokens = TokenViews(text, *TokenSeparators());
  std::vector<std::string> texts;
  for (CallArgument& argument : CallArguments(tokens)) {
    // A joined argument arrives with empty text, so its range is written out here; otherwise text
    // is already complete.
    if (argument.joined) {
      for (std::size_t i = argument.from; i < argument.to; ++i) argument.text += tokens[i];
    }
    texts.push_back(std::move(argument.text));
  }
  return texts;
}

void SplitCallArguments(NamedList<String>* out, const String* text) {
  if (!out) return;
  // Null text counts as empty and adds nothing. Unlike SplitTokens, this does not call Rewind on
  // out.
  for (const std::string& argument : CallArgumentTexts(text ? text->View() : std::string_view())) {
    AddToken(out, argument);
  }
}
