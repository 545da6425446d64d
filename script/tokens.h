// The script parser's view of the game tokenizer: a text cut into its tokens (every
// separator, blanks included, is a token of its own), as views into the text. A script is cut
// once; each part that the parser hands down is a run of those tokens, or where it is not (a
// comment or a line break left out of it) a text of its own, cut again. A "<" or ">" written
// directly before "=" makes one token with it ("<=", ">=").
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

std::vector<std::string_view> ScriptTokens(std::string_view text);

// A run of whole tokens: its text and its tokens, views into a text that was cut once. A fresh
// cut of the run's text gives the same tokens.
struct TokenRun {
  std::string_view text;
  std::span<const std::string_view> tokens;

  // Tokens [from, to).
  TokenRun Part(std::size_t from, std::size_t to) const;
};

// A text cut into its own tokens. The tokens point into it: it is neither copied nor moved.
class OwnTokens {
 public:
  explicit OwnTokens(std::string text);
  OwnTokens(const OwnTokens&) = delete;
  OwnTokens& operator=(const OwnTokens&) = delete;
  TokenRun All() const { return {text_, tokens_}; }

 private:
  std::string text_;
  std::vector<std::string_view> tokens_;
};

// Tokens of a run taken one at a time, in order, some left out: while they follow each other
// they stay a part of the run; after the first gap they are written out as a text of their own.
class TakenTokens {
 public:
  explicit TakenTokens(TokenRun source) : source_(source) {}
  // A text that is not taken from any run.
  static TakenTokens OfText(std::string text);

  void Take(std::size_t at);
  std::string_view Text() const;
  // The taken text without its first n characters.
  TakenTokens Without(std::size_t n) const;
  // The tokens of the taken text; call it once the value stays where it is.
  TokenRun Run();

 private:
  TokenRun source_;
  std::size_t from_ = 0, to_ = 0;
  bool own_ = false;
  std::string text_;
  std::vector<std::string_view> ownTokens_;
};
