// Scanning, case, trimming and quoting of texts in the system character set.
//
// That set may be double-byte, and the second byte of a character can equal '\' or a letter, so every
// scan here steps over whole characters. Positions are byte offsets; a search that finds nothing
// gives kNotFound. For byte-wise work (==, find, starts_with) use std::string_view itself.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zeph {

inline constexpr size_t kNotFound = std::string_view::npos;

// Stepping

// Whether the byte begins a two-byte character; never in a single-byte system set.
bool str_IsLeadByte(char byte);
// The position after the character at `at`; the text's size at its end.
size_t str_NextChar(std::string_view text, size_t at);
// The position of the character before `at`; 0 at the start.
size_t str_PrevChar(std::string_view text, size_t at);
// The position of the last character; 0 for an empty text.
size_t str_LastChar(std::string_view text);
size_t str_CharCount(std::string_view text);

// Searching

size_t str_FindChar(std::string_view text, char c);
size_t str_FindLastChar(std::string_view text, char c);
size_t str_FindAnyOf(std::string_view text, std::string_view set);
size_t str_LastIndexOfAny(std::string_view text, std::string_view set);
size_t str_FindSubstring(std::string_view text, std::string_view part);
// The length of the leading run of characters that are, or are not, in the set.
size_t str_SpanIn(std::string_view text, std::string_view set);
size_t str_SpanNotIn(std::string_view text, std::string_view set);
// Skips leading delimiters, then takes one token and the delimiter after it off `rest`.
std::optional<std::string_view> str_NextToken(std::string_view& rest, std::string_view delimiters);
// All the tokens of a text; none is empty.
std::vector<std::string_view> str_Split(std::string_view text, std::string_view delimiters);

// Classes and case

constexpr bool str_IsDigit(char c) { return c >= '0' && c <= '9'; }
bool str_IsUpper(char c);
bool str_IsLower(char c);
// A half-width katakana of a Japanese system set; these count as letters.
bool str_IsKatakana(char c);
bool str_IsAlpha(char c);
bool str_IsAlnum(char c);
// Everything but the ASCII control characters.
constexpr bool str_IsPrintable(char c) { return static_cast<unsigned char>(c) >= ' ' && c != 0x7F; }
char str_UpperChar(char c);
[[nodiscard]] std::string str_Upper(std::string_view text);
[[nodiscard]] std::string str_Lower(std::string_view text);

// Comparing, in dictionary order: -1, 0 or 1. The N forms look at the first n bytes of each text.
// The order of values and index keys is another one: see collation.h.

int str_Compare(std::string_view a, std::string_view b);
int str_CompareNoCase(std::string_view a, std::string_view b);
int str_CompareNoCaseN(std::string_view a, std::string_view b, size_t n);
bool str_EqualNoCase(std::string_view a, std::string_view b);
bool str_EqualNoCaseN(std::string_view a, std::string_view b, size_t n);
// Ignores the case of A to Z only, as for file names, whose other bytes may be in any encoding.
bool str_EqualAsciiNoCase(std::string_view a, std::string_view b);

// Copying and trimming

// Copies at most size - 1 bytes and fills the rest of the destination with zeros. The two may overlap.
void str_CopyN(std::span<char> destination, std::string_view source);
inline void str_CopyN(char* destination, std::string_view source, size_t size) {
  str_CopyN({destination, size}, source);
}
// The text in a fixed-size field, which ends at a zero byte or at the field's end.
std::string_view str_FieldText(std::span<const char> field);
// The longest run of whole characters that takes at most `bytes`.
[[nodiscard]] std::string_view str_Truncate(std::string_view text, size_t bytes);
// These drop blanks and control characters. The result is a view into the argument.
[[nodiscard]] std::string_view str_TrimLeft(std::string_view text);
[[nodiscard]] std::string_view str_TrimRight(std::string_view text);
[[nodiscard]] std::string_view str_Trim(std::string_view text);
void str_RemoveChar(std::string& text, char c);

// Quoting

// The text between quote characters, with those inside it doubled. With a `size`, the text is cut so
// that the result and a terminator fit in that many bytes (below 3 nothing fits).
[[nodiscard]] std::string util_QuoteWith(std::string_view text, char quote, size_t size = kNotFound);
[[nodiscard]] inline std::string util_Quote(std::string_view text, size_t size = kNotFound) {
  return util_QuoteWith(text, '"', size);
}
// The reverse, up to the closing quote. A text that does not begin with the quote is unchanged.
[[nodiscard]] std::string util_Unquote(std::string_view text, char quote = '"');

// printf into a string, with '.' for the decimal point whatever the host's locale.
[[nodiscard, gnu::format(printf, 1, 2)]] std::string str_Format(const char* format, ...);

}  // namespace zeph
