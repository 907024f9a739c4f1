/*
 * Cuts one token off the start of a text, choosing a scanner by the first few characters.
 * lex_ScanWord() gives the token with the bytes it took; the caller skips blanks and moves on by
 * that length. Numbers are tried before words and signs, since digits are word characters too and
 * a point or an ampersand may open a number. Nothing is reported here: a number out of range gets
 * a substitute value, and a string without an end is only marked.
 */
#include "language/tokens/token.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "frame/message.h"
#include "frame/text/identifier.h"
#include "frame/text/number_format.h"
#include "frame/text/strings.h"
#include "messages/language.h"

namespace zeph {
namespace {

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kHexDigits = "0123456789ABCDEFabcdef";
constexpr std::string_view kDelimiters = "\"$@%!&'()*+,-./:;<=>?[\\]^`{|}";
constexpr char kControlZ = 26;

// A position past the end gives false, so the scanners can look ahead without a check of their
// own.
bool isOneOf(std::string_view text, std::size_t at, std::string_view set) {
  return at < text.size() && set.find(text[at]) != kNotFound;
}

std::size_t skipAll(std::string_view text, std::size_t at, std::string_view set) {
  return std::min(text.find_first_not_of(set, at), text.size());
}

// '#' is not among the delimiters and may stand inside a word; lex_ScanWord() keeps it from
// opening one.
bool isWordCharacter(char c) { return str_IsPrintable(c) && c != ' ' && kDelimiters.find(c) == kNotFound; }

ScannedToken numberToken(double number, std::size_t length) {
  return {.token = {.kind = TokenClass::Number, .number = number}, .length = length};
}

ScannedToken scanDecimal(std::string_view text) {
  std::size_t end = skipAll(text, 0, kDigits);
  if (isOneOf(text, end, ".")) end = skipAll(text, end + 1, kDigits);
  // The exponent is taken only if a digit follows: "1.5e-3" takes six bytes, but "2e+" gives 2
  // with a length of 1 and leaves "e+" for the next token.
  if (isOneOf(text, end, "eE")) {
    const std::size_t exponent = isOneOf(text, end + 1, "+-") ? end + 2 : end + 1;
    if (isOneOf(text, exponent, kDigits)) end = skipAll(text, exponent, kDigits);
  }
  return numberToken(str_ToDouble(text.substr(0, end)).value_or(std::numeric_limits<double>::max()), end);
}

// "&H" and the digits of a signed 32-bit number.
ScannedToken scanHexadecimal(std::string_view text) {
  constexpr std::size_t kPrefix = 2;
  const std::size_t end = skipAll(text, kPrefix, kHexDigits);
  const auto bits = str_ParseHex32(text.substr(kPrefix, end - kPrefix));
  // The cast brings the upper half of the range below zero: &H7FFFFFFF is 2147483647, &H80000000
  // is -2147483648. Digits that give no value become -1.
  return numberToken(bits ? static_cast<std::int32_t>(bits->value) : -1, end);
}

ScannedToken scanString(std::string_view text) {
  // Only a closing quote clears the mark, so the end of the text, a zero byte and the length limit
  // all leave it set.
  ScannedToken scanned{.token = {.kind = TokenClass::String}, .unterminated = true};
  std::string& content = scanned.token.text;
  std::size_t at = 1;
  while (at < text.size() && text[at] != '\0') {
    const bool quote = text[at] == '"';
    if (quote && !isOneOf(text, at + 1, "\"")) {
      scanned.unterminated = false;
      ++at;
      break;
    }
    const std::string_view character = text.substr(at, str_NextChar(text, at) - at);
    // Whole characters are taken, so the limit never splits one. The length then covers only what
    // was taken.
    if (content.size() + character.size() > kMaxStringLength) break;
    content += character;
    // A doubled quote adds one quote but takes two bytes: "a""b" gives a"b with a length of 6.
    at += quote ? 2 : character.size();
  }
  scanned.length = at;
  return scanned;
}

ScannedToken scanName(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && isWordCharacter(text[end])) end = str_NextChar(text, end);
  if (isOneOf(text, end, kTypeSuffixes)) ++end;

  // Only the text is cut to 31; the length still covers the whole word, or its tail would be
  // scanned as another token.
  const std::string_view word = str_Truncate(text.substr(0, end), kMaxWordLength);
  const auto keyword = lex_FindKeyword(word);
  return {.token = {.kind = keyword ? TokenClass::Keyword : TokenClass::Identifier,
                    .keyword = keyword.value_or(Keyword::UnknownCharacter),
                    .text = std::string(word)},
          .length = end};
}

ScannedToken signToken(Keyword keyword, std::string_view text) {
  return {.token = {.kind = TokenClass::Keyword, .keyword = keyword, .text = std::string(text)}, .length = text.size()};
}

}  // namespace

std::string_view lex_SkipBlanks(std::string_view text) { return text.substr(skipAll(text, 0, " \t\n\r\f")); }

ScannedToken lex_ScanWord(std::string_view text) {
  // The length is 0 here, so a loop over tokens must stop at the class None.
  if (text.empty() || text[0] == '\0' || text[0] == kControlZ) return {};
  if (isOneOf(text, text[0] == '.' ? 1 : 0, kDigits)) return scanDecimal(text);
  if (text[0] == '&' && isOneOf(text, 1, "Hh") && isOneOf(text, 2, kHexDigits)) return scanHexadecimal(text);
  if (text[0] == '"') return scanString(text);
  if (text[0] != '#' && isWordCharacter(text[0])) return scanName(text);
  if (const auto sign = lex_FindSign(text)) return signToken(*sign, lex_KeywordText(*sign));
  // One byte is taken, so that scanning moves on past a character that begins no token.
  return signToken(Keyword::UnknownCharacter, text.substr(0, 1));
}

std::string lex_TokenText(const Token& token) {
  // The scanner keeps no text for a number, so it is formatted from its value and may look
  // different from what was written.
  if (token.kind == TokenClass::Number) return val_FormatGeneral(token.number);
  if (token.kind != TokenClass::Keyword) return token.text;
  return std::string(token.is(Keyword::UnknownCharacter) ? res_GetString(msg::TokenUnknown)
                                                         : lex_KeywordText(token.keyword));
}

std::string_view lex_ClassText(TokenClass kind) {
  switch (kind) {
    case TokenClass::Identifier: return res_GetString(msg::TokenIdentifier);
    case TokenClass::String: return res_GetString(msg::TokenString);
    case TokenClass::Number: return res_GetString(msg::TokenNumber);
    default: return res_GetString(msg::TokenOther);
  }
}

}  // namespace zeph
