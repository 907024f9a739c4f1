/*
 * Interprets search formats as a small part of what scanf and printf understand. Both directions
 * walk the format byte by byte and hand what follows a "%" to a helper, which takes its part off
 * the front of the format and, when scanning, off the text too. A format that cannot be run, or a
 * text that does not fit, comes back as no value, and the two public functions then return the
 * text unchanged.
 */
#include "geodata/matching/search_format.h"

#include <algorithm>
#include <bitset>
#include <optional>

#include "frame/text/strings.h"

namespace zeph {
namespace {

using ByteSet = std::bitset<256>;

constexpr std::size_t kMaxWidth = 255;
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

bool accept(std::string_view& text, char c) {
  if (!text.starts_with(c)) return false;
  text.remove_prefix(1);
  return true;
}

// The text must not be empty. The byte is unsigned so that values above 127 can index a ByteSet.
unsigned char takeByte(std::string_view& text) {
  const auto byte = static_cast<unsigned char>(text.front());
  text.remove_prefix(1);
  return byte;
}

// 0 when there are no digits.
std::size_t takeWidth(std::string_view& format) {
  std::size_t width = 0;
  while (!format.empty() && str_IsDigit(format.front())) {
    // Capping at each digit keeps a long number from overflowing: "999" goes 9, 99, 255, and any
    // further digit leaves 255.
    width = std::min(width * 10 + (takeByte(format) - '0'), kMaxWidth);
  }
  return width;
}

void skipWhiteSpace(std::string_view& text) {
  // For a text of blanks alone the search gives the largest position, which the minimum turns into
  // the whole length.
  text.remove_prefix(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
}

// What follows "%[". A "]" that comes first is a member.
std::optional<ByteSet> takeSet(std::string_view& format) {
  const bool inverted = accept(format, '^');
  // Starting at 1 skips a leading "]": for "]a]" the end is at 2 and the members are "]" and "a".
  // A set that is never closed is refused.
  const std::size_t end = format.find(']', 1);
  if (end == kNotFound) return std::nullopt;

  ByteSet set;
  for (std::string_view members = format.substr(0, end); !members.empty();) {
    const unsigned first = takeByte(members);
    // A "-" makes a range only with a member on both sides, so in "a-" it stands for itself. "z-a"
    // means the same as "a-z".
    const unsigned last = members.size() > 1 && accept(members, '-') ? takeByte(members) : first;
    for (unsigned byte = std::min(first, last); byte <= std::max(first, last); ++byte) set.set(byte);
  }
  format.remove_prefix(end + 1);
  return inverted ? ~set : set;
}

// Runs what follows "%" or "%*". Gives what it took off the text, which may be nothing, unless it is no text
// conversion.
std::optional<std::string_view> scanConversion(std::string_view& format, std::string_view& text) {
  // A width of 0 stands for none given: "%s" and sets then run on as far as their bytes fit, while
  // "%c" takes one byte.
  std::size_t width = takeWidth(format);
  std::optional<ByteSet> set;
  if (accept(format, 's')) {
    skipWhiteSpace(text);
    set = ~ByteSet();
    for (const char blank : kWhiteSpace) set->reset(blank);
  } else if (accept(format, 'c')) {
    set = ~ByteSet();
    width = std::max<std::size_t>(width, 1);
  } else if (accept(format, '[')) {
    set = takeSet(format);
  }
  if (!set) return std::nullopt;

  const std::string_view field = text.substr(0, width == 0 ? kNotFound : width);
  const auto* end = std::ranges::find_if_not(field, [&](unsigned char byte) { return (*set)[byte]; });
  const std::string_view taken(field.begin(), end);
  text.remove_prefix(taken.size());
  return taken;
}

std::optional<std::string_view> scan(std::string_view format, std::string_view text) {
  std::optional<std::string_view> stored;
  while (!format.empty()) {
    const auto next = static_cast<char>(takeByte(format));
    bool fits = true;
    if (kWhiteSpace.find(next) != kNotFound) {
      skipWhiteSpace(text);
    } else if (next != '%' || accept(format, '%')) {
      fits = accept(text, next);
    } else {
      const bool suppressed = accept(format, '*');
      const auto taken = scanConversion(format, text);
      // A second conversion that stores makes the format invalid. This is why the loop runs to the
      // end even when the text has stopped fitting.
      if (!taken || (stored && !suppressed)) return std::nullopt;
      if (!suppressed) stored = taken;
      fits = !taken->empty();
    }
    // What follows the conversion that stores cannot undo it.
    if (!fits && stored.value_or("").empty()) return std::nullopt;
  }
  return stored;
}

// Runs what follows "%".
std::optional<std::string> printConversion(std::string_view& format, std::string_view text) {
  bool padsRight = false;
  char padding = ' ';
  // Leading zeros are consumed as flags before the width is read, so "%05s" has width 5 and prints
  // "42" as "00042".
  while (format.starts_with('-') || format.starts_with('0')) {
    if (takeByte(format) == '-') {
      padsRight = true;
    } else {
      padding = '0';
    }
  }
  const std::size_t width = takeWidth(format);
  if (accept(format, '.')) text = str_Truncate(text, takeWidth(format));
  if (!accept(format, 's')) return std::nullopt;

  // The minimum keeps the unsigned difference from wrapping when the text is wider than the field.
  // Padding on the right is blank even with the "0" flag.
  const std::size_t missing = width - std::min(width, text.size());
  return padsRight ? std::string(text).append(missing, ' ') : std::string(missing, padding).append(text);
}

std::optional<std::string> print(std::string_view format, std::string_view text) {
  std::string printed;
  bool converted = false;
  while (!format.empty()) {
    const auto next = static_cast<char>(takeByte(format));
    if (next != '%' || accept(format, '%')) {
      printed += next;
      continue;
    }
    const auto field = printConversion(format, text);
    // A second conversion is refused, just as none at all is below.
    if (!field || converted) return std::nullopt;
    printed += *field;
    converted = true;
  }
  return converted && !printed.empty() ? std::optional(printed) : std::nullopt;
}

}  // namespace

std::string geo_ScanKey(std::string_view format, std::string_view text) {
  return std::string(scan(format, text).value_or(text));
}

std::string geo_PrintKey(std::string_view format, std::string_view text) {
  return print(format, text).value_or(std::string(text));
}

}  // namespace zeph
