#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zeph {

// A reserved word or a sign, by its token number.
enum class Keyword : std::uint16_t {
  UnknownCharacter = 1024,
#define ZEPH_KEYWORD(name, text, number, startsStatement) name = (number),
#include "language/tokens/keywords.def"
#undef ZEPH_KEYWORD
};

// The word in lower case, or the sign. Empty for a number that is in no table.
std::string_view lex_KeywordText(Keyword keyword);

// Looks up a reserved word, in any case.
std::optional<Keyword> lex_FindKeyword(std::string_view word);

// The longest sign that `text` starts with.
std::optional<Keyword> lex_FindSign(std::string_view text);

bool lex_IsStatementKeyword(Keyword keyword);

}  // namespace zeph
