/*
 * Orders two values by first choosing, from their kinds alone, what to compare them as, then
 * converting both to that. Texts have two orders: val_Compare collates them, while the entry
 * functions and val_Equal compare bytes. Pairs other than two texts end up in val_Compare either
 * way.
 */
#include "frame/values/compare.h"

#include "frame/errors.h"
#include "frame/text/collation.h"
#include "frame/values/convert.h"
#include "messages/values.h"

namespace zeph {
namespace {

enum class ComparedAs { Nothing, Dates, Numbers, Texts, Logicals };

// The order of the tests matters: two texts are caught before the date test, which would accept
// them too. A date and a number give Nothing, but a date and a logical give Logicals.
ComparedAs comparedAs(ValueKind a, ValueKind b) {
  if (val_IsNumericKind(a) && val_IsNumericKind(b)) return ComparedAs::Numbers;
  if (val_IsTextKind(a) && val_IsTextKind(b)) return ComparedAs::Texts;
  const auto mayBeDate = [](ValueKind kind) { return kind == ValueKind::Date || val_IsTextKind(kind); };
  if (mayBeDate(a) && mayBeDate(b)) return ComparedAs::Dates;
  return a == ValueKind::Logical || b == ValueKind::Logical ? ComparedAs::Logicals : ComparedAs::Nothing;
}

void noteMismatch(OnMismatch onMismatch) {
  if (onMismatch == OnMismatch::Report) err_Push(Severity::Error, msg::CannotCompareValues);
}

Ordering orderBytes(std::string_view a, std::string_view b) { return util_Order(a.compare(b), 0); }

}  // namespace

// Looks at kinds only, so a date and a text pass here even if val_Compare then finds that the text
// is no date.
bool val_KindsCompare(ValueKind a, ValueKind b, OnMismatch onMismatch) {
  if (comparedAs(a, b) != ComparedAs::Nothing) return true;
  noteMismatch(onMismatch);
  return false;
}

std::optional<Ordering> val_Compare(const Value& a, const Value& b, OnMismatch onMismatch) {
  switch (comparedAs(a.kind(), b.kind())) {
    case ComparedAs::Numbers: return util_Order(a.number(), b.number());
    case ComparedAs::Texts: return util_Order(cs_CollateCompare(a.text(), b.text()), 0);
    // A text counts as true here when it is not empty, whatever it says, so "F" compares as true.
    case ComparedAs::Logicals: return util_Order(val_ToLogical(a), val_ToLogical(b));
    case ComparedAs::Dates: {
      const std::optional<Date> left = val_ToDate(a);
      const std::optional<Date> right = val_ToDate(b);
      if (left && right) return date_Compare(*left, *right);
      // Leaves the switch for the mismatch below, as a text that is no date makes the pair
      // incomparable.
      break;
    }
    case ComparedAs::Nothing: break;
  }
  noteMismatch(onMismatch);
  return std::nullopt;
}

// A pair that does not compare gives an empty optional, which is not equal to Ordering::Equal, so
// the result is false.
bool val_Equal(const Value& a, const Value& b) { return val_CompareEntries(a, b) == Ordering::Equal; }

std::optional<Ordering> val_CompareToEntry(const Value& value, const Value& entry, OnMismatch onMismatch) {
  // Only the value is normalised, to bring it into the form the entry already has; after that
  // plain byte order is enough.
  if (value.isText() && entry.isText()) return orderBytes(cs_Normalise(value.text()), entry.text());
  return val_Compare(value, entry, onMismatch);
}

std::optional<Ordering> val_CompareEntries(const Value& first, const Value& second, OnMismatch onMismatch) {
  if (first.isText() && second.isText()) return orderBytes(first.text(), second.text());
  return val_Compare(first, second, onMismatch);
}

}  // namespace zeph
