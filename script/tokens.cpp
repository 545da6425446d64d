/*
 * Cuts script text into token views and lets parts of it be passed on without copying. A part's
 * text stretches from its first token's data to its last token's end, so the tokens of a run must
 * point into one text that outlives it. TakenTokens keeps just the range from_ to to_ until a gap
 * forces it to build its own text, which Run then cuts again.
 */
#include "script/tokens.h"

#include <utility>

#include "core/tokenizer.h"

std::vector<std::string_view> ScriptTokens(std::string_view text) {
  std::vector<std::string_view> tokens = TokenViews(text, *TokenSeparators());
  // The game tokenizer has no "<=" or ">=": a "<" or ">" written directly before "=" is joined
  // with it into one comparison token.
  std::size_t kept = 0;
  // Compacts in place: kept never passes at, so no unread token is overwritten. "a", "<", "=", "b"
  // ends as "a", "<=", "b".
  for (std::size_t at = 0; at < tokens.size(); ++at) {
    std::string_view token = tokens[at];
    if ((token == "<" || token == ">") && at + 1 < tokens.size() && tokens[at + 1] == "=") {
      token = std::string_view(token.data(), 2);  // the two are adjacent in the text
      ++at;
    }
    tokens[kept++] = token;
  }
  tokens.resize(kept);
  return tokens;
}

TokenRun TokenRun::Part(std::size_t from, std::size_t to) const {
  if (from >= to) return {text.substr(0, 0), tokens.subspan(from, 0)};
  const char* begin = tokens[from].data();
  const char* end = tokens[to - 1].data() + tokens[to - 1].size();
  return {std::string_view(begin, static_cast<std::size_t>(end - begin)),
          tokens.subspan(from, to - from)};
}

OwnTokens::OwnTokens(std::string text) : text_(std::move(text)), tokens_(ScriptTokens(text_)) {}

TakenTokens TakenTokens::OfText(std::string text) {
  TakenTokens taken(TokenRun{});
  taken.own_ = true;
  taken.text_ = std::move(text);
  return taken;
}

void TakenTokens::Take(std::size_t at) {
  // from_ == to_ means nothing is taken yet, so the first token may sit anywhere. Later, an index
  // other than to_ is a gap, and the text so far is copied before the new token is appended.
  if (!own_ && from_ < to_ && at != to_) {
    text_ = std::string(Text());
    own_ = true;
  }
  if (own_) {
    text_ += source_.tokens[at];
    return;
  }
  if (from_ == to_) from_ = at;
  to_ = at + 1;
}

std::string_view TakenTokens::Text() const {
  return own_ ? std::string_view(text_) : source_.Part(from_, to_).text;
}

TakenTokens TakenTokens::Without(std::size_t n) const {
  if (!own_) {
    // Whole tokens make up the first n characters: the rest is a run too.
    std::size_t at = from_, length = 0;
    while (at < to_ && length < n) length += source_.tokens[at++].size();
    // With tokens "ab", " ", "c", n = 3 ends on a token edge and leaves the run "c". n = 1 ends
    // inside "ab" (length 2), so "b c" becomes a text of its own.
    if (length <= n) {
      TakenTokens rest(source_);
      rest.from_ = at;
      rest.to_ = to_;
      return rest;
    }
  }
  const std::string_view text = Text();
  return OfText(n < text.size() ? std::string(text.substr(n)) : std::string());
}

TokenRun TakenTokens::Run() {
  if (!own_) return source_.Part(from_, to_);
  ownTokens_ = ScriptTokens(text_);
  return {text_, ownTokens_};
}
