// Tokens, and the rules that cut a text into them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "language/tokens/keywords.h"

namespace zeph {

enum class TokenClass { None, Identifier, String, Number, Keyword };

inline constexpr std::size_t kMaxWordLength = 31;
inline constexpr std::size_t kMaxStringLength = 300;

struct Token {
  TokenClass kind = TokenClass::None;
  Keyword keyword = Keyword::UnknownCharacter;  // Of a keyword.
  double number = 0;                            // Of a number.
  std::string text{};                           // A word or a sign as it was written, or a string without its quotes.

  bool is(Keyword wanted) const { return kind == TokenClass::Keyword && keyword == wanted; }
};

struct ScannedToken {
  Token token{};
  std::size_t length = 0;     // The bytes it took.
  bool unterminated = false;  // A string without its closing quote. Nothing was reported.
};

// The text from its first character that is no blank, tab, line end or form feed.
std::string_view lex_SkipBlanks(std::string_view text);

// The token at the very start of `text`. There is none at the end of the text, at a zero byte or at Ctrl-Z.
ScannedToken lex_ScanWord(std::string_view text);

// How a message shows a token; empty for none.
std::string lex_TokenText(const Token& token);

// How a message names a class of tokens.
std::string_view lex_ClassText(TokenClass kind);

}  // namespace zeph
