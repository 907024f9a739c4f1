/*
 * Splits a row's text into a leading number, a middle and a closing number by trying for a number
 * at one position after another. The results are views into the given text, which must outlive
 * them.
 */
#include "themes/legend/row_text.h"

#include <algorithm>
#include <optional>
#include <string>

#include "frame/text/number_format.h"
#include "frame/text/strings.h"

namespace zeph {
namespace {

struct NumberRun {
  std::size_t start;  // after the blanks, the sign and the currency symbol
  std::size_t end;
};

std::size_t skipBlanks(std::string_view text, std::size_t at) {
  return std::min(text.find_first_not_of(' ', at), text.size());
}

std::size_t skipCurrency(std::string_view text, std::size_t at) {
  const std::string& symbol = num_GetFormatSettings().currency.symbol;
  return text.substr(at).starts_with(symbol) ? at + symbol.size() : at;
}

std::optional<NumberRun> numberAt(std::string_view text, std::size_t at) {
  at = skipBlanks(text, at);
  if (at < text.size() && (text[at] == '-' || text[at] == '+' || text[at] == '(')) ++at;
  NumberRun run = {skipCurrency(text, at), 0};

  bool hasDigit = false;
  for (run.end = run.start; run.end < text.size() && text[run.end] != ' ' && str_IsPrintable(text[run.end]); ++run.end)
    hasDigit |= str_IsDigit(text[run.end]);
  // A run without a digit, such as a lone word or dash, is no number.
  return hasDigit ? std::optional(run) : std::nullopt;
}

bool endsText(std::string_view text, std::size_t at) {
  return skipBlanks(text, skipCurrency(text, skipBlanks(text, at))) == text.size();
}

// The number stands between `from` and `to`, with whatever goes with it.
RowTextParts::Number splitNumber(std::string_view text, std::size_t from, NumberRun run, std::size_t to) {
  // The fraction keeps its separator: "10.5" gives "10" and ".5". Failing that, an exponent starts
  // it, as in "1" and "E+10", and then the first character foreign to a number, as in "5" and "%".
  const std::string_view digits = text.substr(run.start, run.end - run.start);
  std::size_t split = digits.rfind(loc_DecimalChar());
  if (split == kNotFound) split = str_LastIndexOfAny(digits, "dDeE");
  if (split == kNotFound) split = str_SpanIn(digits, std::string("-+$0123456789") + loc_ThousandsChar());
  split += run.start;
  return {text.substr(from, split - from), text.substr(split, to - split)};
}

}  // namespace

RowTextParts leg_SplitRowText(std::string_view text) {
  const std::optional<NumberRun> first = numberAt(text, 0);
  if (!first) return {.first = {}, .rest = text, .second = {}};

  RowTextParts parts = {splitNumber(text, 0, *first, first->end), text.substr(first->end), {}};
  // Only a number that ends the text counts as the second; others are stepped over whole. "10 to
  // 20" gives "10", " to" and " 20", the blank going with the number.
  for (std::size_t at = first->end; at < text.size();) {
    const std::optional<NumberRun> run = numberAt(text, at);
    if (run && endsText(text, run->end)) {
      parts.rest = text.substr(first->end, at - first->end);
      parts.second = splitNumber(text, at, *run, text.size());
      break;
    }
    at = run ? run->end : str_NextChar(text, at);
  }
  return parts;
}

}  // namespace zeph
