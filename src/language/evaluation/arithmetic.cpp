/*
 * Computes one binary or unary operator on values that are already evaluated. The kinds of the
 * operands choose the path: explicit concatenation first, then numbers, then dates, with "+"
 * falling back to joining texts. Integer results are formed in 64 bits and cut to 32 at the end,
 * so the intermediate step cannot overflow.
 */
#include "language/evaluation/arithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "frame/errors.h"
#include "frame/numeric.h"
#include "frame/text/strings.h"
#include "frame/values/convert.h"
#include "messages/language.h"

namespace zeph {
namespace {

constexpr std::size_t kMaxJoinedLength = 32767;

// For example 2147483647 + 1 is 2147483648 in 64 bits and becomes -2147483648.
Value wrapped(std::int64_t number) { return Value::ofInteger(static_cast<std::int32_t>(number)); }

Value concatenate(const Value& left, const Value& right) {
  // The joined text is cut to the sum of the two display widths, and never exceeds
  // kMaxJoinedLength.
  const std::size_t limit = std::min(val_DisplayWidth(left) + val_DisplayWidth(right), kMaxJoinedLength);
  return Value::ofText(str_Truncate(val_ToText(left) + val_ToText(right), limit));
}

std::optional<Value> moveDate(const Value& date, const Value& days, std::int64_t direction) {
  const auto count = val_ToInt(days);
  if (!count) return std::nullopt;
  // `direction` is 1 or -1, and being 64 bits wide it lets even the lowest 32-bit count change
  // sign.
  return Value::ofDate(date_AddDays(date.date(), direction * *count));
}

std::optional<Value> divideWhole(Opcode op, double left, double right) {
  // Both operands are floored first, so -7.5 counts as -8, and a divisor of 0.5 becomes 0 and
  // fails. The division itself truncates towards zero: -7 by 2 gives -3, remainder -1.
  const std::int64_t dividend = util_Round32(std::floor(left));
  const std::int64_t divisor = util_Round32(std::floor(right));
  if (divisor == 0) return fail(msg::DivisionByZero);
  return wrapped(op == Opcode::Modulo ? dividend % divisor : dividend / divisor);
}

std::optional<Value> computeNumbers(Opcode op, const Value& left, const Value& right) {
  // One float among the operands makes the result a float. Power and Divide give floats even for
  // two integers, so 7 / 2 is 3.5.
  const bool integers = val_IsIntegerKind(left.kind()) && val_IsIntegerKind(right.kind());
  const std::int64_t i = left.integer();
  const std::int64_t j = right.integer();
  const double x = left.number();
  const double y = right.number();
  switch (op) {
    case Opcode::Add: return integers ? wrapped(i + j) : Value::ofFloat(x + y);
    case Opcode::Subtract: return integers ? wrapped(i - j) : Value::ofFloat(x - y);
    case Opcode::Multiply: return integers ? wrapped(i * j) : Value::ofFloat(x * y);
    case Opcode::Power: return Value::ofFloat(std::pow(x, y));
    case Opcode::Divide:
      if (y == 0) return fail(msg::DivisionByZero);
      return Value::ofFloat(x / y);
    default: return divideWhole(op, x, y);
  }
}

}  // namespace

std::optional<Value> eval_Arithmetic(Opcode op, const Value& left, const Value& right) {
  // Comes before the test for numbers, so that two numbers are joined as text here, not added.
  if (op == Opcode::Concatenate) return concatenate(left, right);
  if (left.isNumeric() && right.isNumeric()) return computeNumbers(op, left, right);

  const bool leftIsDate = left.kind() == ValueKind::Date;
  const bool rightIsDate = right.kind() == ValueKind::Date;
  if (op == Opcode::Add) {
    if (leftIsDate && right.isNumeric()) return moveDate(left, right, 1);
    if (left.isNumeric() && rightIsDate) return moveDate(right, left, 1);
    // Reached by whatever is neither two numbers nor a date with a number; two dates, for
    // instance, are joined as text.
    return concatenate(left, right);
  }
  if (op == Opcode::Subtract && leftIsDate) {
    if (right.isNumeric()) return moveDate(left, right, -1);
    // Two dates give a count of days. A number minus a date has no meaning here and falls through
    // to the failure.
    if (rightIsDate) return Value::ofInteger(date_Diff(left.date(), right.date()));
  }
  return fail(msg::OperandsUnsuitable);
}

std::optional<Value> eval_Negate(const Value& operand) {
  // Widened before the sign changes, as the lowest 32-bit integer has no positive counterpart; it
  // wraps back to itself.
  if (val_IsIntegerKind(operand.kind())) return wrapped(-std::int64_t{operand.integer()});
  if (operand.isNumeric()) return Value::ofFloat(-operand.number());
  return fail(msg::OperandsUnsuitable);
}

}  // namespace zeph
