#include "frame/text/strings.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "frame/text/charsets.h"
#include "platform/system/characters.h"
#include "platform/system/classic_locale.h"

namespace zeph {
namespace {

bool isDoubleByte() { return sys_Characters().doubleByte; }

std::string_view charAt(std::string_view text, size_t at) { return text.substr(at, str_NextChar(text, at) - at); }

template <typename Test>
size_t findFirst(std::string_view text, Test matchesAt) {
  for (size_t at = 0; at < text.size(); at = str_NextChar(text, at)) {
    if (matchesAt(at)) return at;
  }
  return kNotFound;
}

// Characters can only be told apart from the front, so this too walks forwards.
template <typename Test>
size_t findLast(std::string_view text, Test matchesAt) {
  size_t last = kNotFound;
  for (size_t at = 0; at < text.size(); at = str_NextChar(text, at)) {
    if (matchesAt(at)) last = at;
  }
  return last;
}

bool isInSet(std::string_view character, std::string_view set) {
  return findFirst(set, [&](size_t at) { return charAt(set, at) == character; }) != kNotFound;
}

std::string withCase(std::string_view text, char ByteTraits::*letterCase) {
  const CharacterTable& table = sys_Characters();
  std::string result(text);
  for (size_t at = 0; at < result.size(); ++at) {
    const ByteTraits& byte = table[result[at]];
    if (byte.isLead) {
      ++at;
    } else {
      result[at] = byte.*letterCase;
    }
  }
  return result;
}

// No second byte of a character is one of these, so trimming may work on bytes.
bool isTrimmed(char c) { return c == ' ' || !str_IsPrintable(c); }

}  // namespace

bool str_IsLeadByte(char byte) { return sys_Characters()[byte].isLead; }

size_t str_NextChar(std::string_view text, size_t at) {
  if (at >= text.size()) return text.size();
  return std::min(at + (str_IsLeadByte(text[at]) ? 2 : 1), text.size());
}

size_t str_PrevChar(std::string_view text, size_t at) { return str_LastChar(text.substr(0, at)); }

size_t str_LastChar(std::string_view text) {
  if (text.empty()) return 0;
  if (!isDoubleByte()) return text.size() - 1;
  return findLast(text, [](size_t) { return true; });
}

size_t str_CharCount(std::string_view text) {
  if (!isDoubleByte()) return text.size();
  size_t count = 0;
  for (size_t at = 0; at < text.size(); at = str_NextChar(text, at)) ++count;
  return count;
}

size_t str_FindChar(std::string_view text, char c) {
  if (!isDoubleByte()) return text.find(c);
  return findFirst(text, [&](size_t at) { return text[at] == c; });
}

size_t str_FindLastChar(std::string_view text, char c) {
  if (!isDoubleByte()) return text.rfind(c);
  return findLast(text, [&](size_t at) { return text[at] == c; });
}

size_t str_FindAnyOf(std::string_view text, std::string_view set) {
  if (!isDoubleByte()) return text.find_first_of(set);
  return findFirst(text, [&](size_t at) { return isInSet(charAt(text, at), set); });
}

size_t str_LastIndexOfAny(std::string_view text, std::string_view set) {
  if (!isDoubleByte()) return text.find_last_of(set);
  return findLast(text, [&](size_t at) { return isInSet(charAt(text, at), set); });
}

size_t str_FindSubstring(std::string_view text, std::string_view part) {
  if (part.empty() || !isDoubleByte()) return text.find(part);
  return findFirst(text, [&](size_t at) { return text.substr(at).starts_with(part); });
}

size_t str_SpanIn(std::string_view text, std::string_view set) {
  const size_t end = isDoubleByte() ? findFirst(text, [&](size_t at) { return !isInSet(charAt(text, at), set); })
                                    : text.find_first_not_of(set);
  return std::min(end, text.size());
}

size_t str_SpanNotIn(std::string_view text, std::string_view set) {
  return std::min(str_FindAnyOf(text, set), text.size());
}

std::optional<std::string_view> str_NextToken(std::string_view& rest, std::string_view delimiters) {
  rest.remove_prefix(str_SpanIn(rest, delimiters));
  if (rest.empty()) return std::nullopt;
  const std::string_view token = rest.substr(0, str_SpanNotIn(rest, delimiters));
  rest.remove_prefix(str_NextChar(rest, token.size()));
  return token;
}

std::vector<std::string_view> str_Split(std::string_view text, std::string_view delimiters) {
  std::vector<std::string_view> tokens;
  while (const auto token = str_NextToken(text, delimiters)) tokens.push_back(*token);
  return tokens;
}

bool str_IsUpper(char c) { return sys_Characters()[c].isUpper; }

bool str_IsLower(char c) { return sys_Characters()[c].isLower; }

bool str_IsKatakana(char c) { return cs_IsHalfWidthKatakana(c) && cs_SystemCharset() == Charset::WindowsJapanese; }

bool str_IsAlpha(char c) { return sys_Characters()[c].isAlpha || str_IsKatakana(c); }

bool str_IsAlnum(char c) { return str_IsDigit(c) || str_IsAlpha(c); }

char str_UpperChar(char c) { return sys_Characters()[c].upper; }

std::string str_Upper(std::string_view text) { return withCase(text, &ByteTraits::upper); }

std::string str_Lower(std::string_view text) { return withCase(text, &ByteTraits::lower); }

int str_Compare(std::string_view a, std::string_view b) { return sys_CompareText(a, b, LetterCase::Matters); }

int str_CompareNoCase(std::string_view a, std::string_view b) { return sys_CompareText(a, b, LetterCase::Ignored); }

int str_CompareNoCaseN(std::string_view a, std::string_view b, size_t n) {
  return str_CompareNoCase(a.substr(0, n), b.substr(0, n));
}

bool str_EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && str_CompareNoCase(a, b) == 0;
}

bool str_EqualNoCaseN(std::string_view a, std::string_view b, size_t n) {
  return str_EqualNoCase(a.substr(0, n), b.substr(0, n));
}

bool str_EqualAsciiNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto folded = [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
  for (size_t at = 0; at < a.size(); ++at) {
    if (folded(a[at]) != folded(b[at])) return false;
    if (str_IsLeadByte(a[at]) && ++at < a.size() && a[at] != b[at]) return false;
  }
  return true;
}

void str_CopyN(std::span<char> destination, std::string_view source) {
  if (destination.empty()) return;
  const size_t length = std::min(source.size(), destination.size() - 1);
  std::string::traits_type::move(destination.data(), source.data(), length);
  std::ranges::fill(destination.subspan(length), '\0');
}

std::string_view str_FieldText(std::span<const char> field) {
  const std::string_view whole(field.data(), field.size());
  return whole.substr(0, whole.find('\0'));
}

std::string_view str_Truncate(std::string_view text, size_t bytes) {
  return text.size() <= bytes ? text : text.substr(0, str_PrevChar(text, bytes + 1));
}

std::string_view str_TrimLeft(std::string_view text) {
  while (!text.empty() && isTrimmed(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view str_TrimRight(std::string_view text) {
  while (!text.empty() && isTrimmed(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view str_Trim(std::string_view text) { return str_TrimRight(str_TrimLeft(text)); }

void str_RemoveChar(std::string& text, char c) {
  for (size_t at = 0; at < text.size();) {
    if (text[at] == c) {
      text.erase(at, 1);
    } else {
      at = str_NextChar(text, at);
    }
  }
}

std::string util_QuoteWith(std::string_view text, char quote, size_t size) {
  constexpr size_t kEnding = 2;  // the closing quote and the terminator
  if (size <= kEnding) return {};
  std::string quoted(1, quote);
  for (size_t at = 0; at < text.size(); at = str_NextChar(text, at)) {
    const std::string_view character = charAt(text, at);
    const bool doubled = character.front() == quote;
    if (quoted.size() + (doubled ? 2 : character.size()) > size - kEnding) break;
    quoted += character;
    if (doubled) quoted += quote;
  }
  return quoted += quote;
}

std::string util_Unquote(std::string_view text, char quote) {
  if (!text.starts_with(quote)) return std::string(text);
  std::string plain;
  for (size_t at = 1; at < text.size(); at = str_NextChar(text, at)) {
    if (text[at] == quote && !text.substr(++at).starts_with(quote)) break;
    plain += charAt(text, at);
  }
  return plain;
}

std::string str_Format(const char* format, ...) {
  const ScopedClassicLocale classic;
  constexpr std::size_t kFirstGuess = 64;  // most texts fit, and a longer one is formatted again
  std::string text(kFirstGuess, '\0');
  for (bool fitted = false; !fitted;) {
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    if (length < 0) return {};
    fitted = static_cast<size_t>(length) <= text.size();
    text.resize(static_cast<size_t>(length));
  }
  return text;
}

}  // namespace zeph
