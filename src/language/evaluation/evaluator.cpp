/*
 * Runs a compiled expression on a small stack. Operands come before their operator: a datum is
 * loaded and pushed, an operator reads its operands from the top and its result replaces them, and
 * the last value left is the answer. For 2 3 + the stack holds 2, then 2 3, then 5. An empty
 * optional from a step ends the run as a failure, which is distinct from a result of false.
 */
#include "language/evaluation/evaluator.h"

#include <algorithm>
#include <memory>
#include <span>
#include <utility>

#include "frame/errors.h"
#include "frame/values/compare.h"
#include "frame/values/convert.h"
#include "language/evaluation/arithmetic.h"
#include "language/evaluation/like.h"
#include "language/evaluation/spatial_relation.h"
#include "language/expressions/column_source.h"
#include "messages/language.h"

namespace zeph {
namespace {

using Operands = std::span<const Value>;

// Lives on the call stack, and constructs only the slots that are used.
class ValueStack {
 public:
  ValueStack() {}  // NOLINT(modernize-use-equals-default): the default would be deleted.
  ValueStack(const ValueStack&) = delete;
  ValueStack& operator=(const ValueStack&) = delete;
  // Also clears what is left when an evaluation returns early.
  ~ValueStack() { drop(size_); }

  bool empty() const { return size_ == 0; }
  bool full() const { return size_ == kEvaluationStackSize; }
  // The deepest of the `count` values comes first, so index 0 is the left operand. The span points
  // into the slots and must not be used after they are dropped; `count` must not exceed the size.
  std::span<Value> top(std::size_t count) { return {slots_ + (size_ - count), count}; }
  // Does not check for room; the caller asks `full` first.
  void push(Value&& value) { std::construct_at(slots_ + size_++, std::move(value)); }

  void drop(std::size_t count) {
    size_ -= count;
    std::destroy_n(slots_ + size_, count);
  }

 private:
  // Inside a union the slots are neither constructed nor destroyed by themselves. Just those below
  // `size_` hold live values, and `push` and `drop` keep it so.
  union {
    Value slots_[kEvaluationStackSize];
  };
  std::size_t size_ = 0;
};

std::optional<Value> loadColumn(DatumKind kind, ColumnRef column) {
  if (ColumnSource* const source = expr_ColumnSource()) {
    // The source's answer goes back as it is, even when empty. The other kinds end in the message
    // below if they find no row or value.
    if (kind == DatumKind::BoundColumn) return source->fetchBoundValue(column);
    if (kind == DatumKind::RowId) {
      if (const auto row = source->currentRow(column.table)) return Value::ofInteger(*row);
    } else if (const Value* value = source->currentValue(kind, column)) {
      return *value;
    }
  }
  return fail(msg::ExpressionTableClosed);
}

std::optional<Value> load(const CompiledExpr& expr, const Instruction& datum) {
  switch (datum.kind) {
    case DatumKind::Number: return Value::ofDecimal(expr.number(datum));
    case DatumKind::String: return Value::ofText(expr.text(datum));
    case DatumKind::Name: return Value::ofName(expr.text(datum));
    // Pushes only a marker for the row's object. An expression that is nothing but this column
    // returns the marker, since just operators have it resolved.
    case DatumKind::Object: return Value(ValueKind::RowObject);
    default: return loadColumn(datum.kind, expr.reference(datum));
  }
}

// A row's object is never read for an expression, so an operator finds none in the Object column.
Operands resolved(std::span<Value> operands) {
  // Changes the stack slots in place, which does no harm because the operator's result is about to
  // replace them.
  for (Value& operand : operands) {
    if (operand.kind() == ValueKind::RowObject) operand = Value(ValueKind::Object);
  }
  return operands;
}

// A comparison or a spatial relation. Of an unordered pair no comparison holds, not even "<>".
std::optional<bool> holds(Opcode op, const Value& a, const Value& b) {
  if (isSpatialRelation(op)) return eval_SpatialRelation(op, a, b);
  // Values that cannot be compared give an empty result, a failure, whereas an unordered pair is a
  // valid false.
  const auto order = val_Compare(a, b, OnMismatch::Report);
  if (!order) return std::nullopt;
  switch (*order) {
    case Ordering::Less: return op == Opcode::Less || op == Opcode::LessOrEqual || op == Opcode::NotEqual;
    case Ordering::Greater: return op == Opcode::Greater || op == Opcode::GreaterOrEqual || op == Opcode::NotEqual;
    case Ordering::Equal: return op == Opcode::Equal || op == Opcode::LessOrEqual || op == Opcode::GreaterOrEqual;
    default: return false;
  }
}

std::optional<bool> isBetween(const Value& value, const Value& low, const Value& high) {
  // Both limits are included and both are compared before either is judged, so a failure at the
  // upper one counts even when the value is below the lower.
  const auto aboveLow = holds(Opcode::GreaterOrEqual, value, low);
  const auto belowHigh = holds(Opcode::LessOrEqual, value, high);
  if (!aboveLow || !belowHigh) return std::nullopt;
  return *aboveLow && *belowHigh;
}

// Stops at the first list value that decides, or that fails.
std::optional<bool> holdsForList(const Instruction& token, Operands operands) {
  // The answer if no list value decides: true for All, false for Any, and so also for an empty
  // list.
  const bool undecided = token.op == Opcode::All;
  for (const Value& value : operands.subspan(1)) {
    // An empty `result` differs from both true and false, so a failure leaves the loop too. For 5
    // > all (3, 7), the 3 gives true and the walk goes on; the 7 gives false, which is returned.
    if (const auto result = holds(token.comparison, operands[0], value); result != undecided) return result;
  }
  return undecided;
}

std::optional<bool> isLike(Operands operands) {
  // The kinds are checked first because all three operands are then read as text.
  if (!std::all_of(operands.begin(), operands.end(), [](const Value& value) { return value.isText(); })) {
    err_Push(Severity::Error, msg::OperandsUnsuitable);
    return std::nullopt;
  }
  return like_Evaluate(operands[0].text(), operands[1].text(), operands[2].text());
}

std::optional<bool> truthOf(const Instruction& token, Operands operands) {
  switch (token.op) {
    // Both sides were evaluated before this operator was reached, so the short cut saves only a
    // conversion. A failure on the right fails the whole expression even if the left is true.
    case Opcode::Or: return val_ToLogical(operands[0]) || val_ToLogical(operands[1]);
    case Opcode::And: return val_ToLogical(operands[0]) && val_ToLogical(operands[1]);
    case Opcode::Not: return !val_ToLogical(operands[0]);
    case Opcode::Between: return isBetween(operands[0], operands[1], operands[2]);
    case Opcode::Any:
    case Opcode::All: return holdsForList(token, operands);
    case Opcode::Like: return isLike(operands);
    case Opcode::Call: return std::nullopt;
    default: return holds(token.op, operands[0], operands[1]);
  }
}

std::optional<Value> applyOperator(const Instruction& token, Operands operands) {
  if (isArithmetic(token.op)) return eval_Arithmetic(token.op, operands[0], operands[1]);
  if (token.op == Opcode::Negate) return eval_Negate(operands[0]);
  const auto truth = truthOf(token, operands);
  if (!truth) return std::nullopt;
  return Value::ofLogical(*truth);
}

}  // namespace

std::optional<Value> eval_Evaluate(const CompiledExpr& expr) {
  ValueStack stack;
  std::size_t position = 0;
  for (Instruction token; (token = expr_NextToken(expr, position)).op != Opcode::End;) {
    const std::size_t count = token.operandCount();
    // The operands are a view of the stack, so the result must be complete before they are
    // dropped.
    auto value = token.op == Opcode::Datum ? load(expr, token) : applyOperator(token, resolved(stack.top(count)));
    if (!value) return std::nullopt;
    stack.drop(count);
    // Tested after the drop, so an operator that took operands has room for its result even on a
    // full stack; it is one more datum that can be too many.
    if (stack.full()) return fail(msg::ExpressionTooComplex);
    stack.push(std::move(*value));
  }
  // An expression without tokens is true, so an empty condition holds for eval_IsTrue.
  if (stack.empty()) return Value::ofLogical(true);
  return std::move(stack.top(1)[0]);
}

bool eval_IsTrue(const CompiledExpr& condition) {
  const auto value = eval_Evaluate(condition);
  // A failed evaluation counts as false; a caller that must tell the two apart needs
  // eval_Evaluate.
  return value && val_ToLogical(*value);
}

std::optional<std::string> eval_EvaluateToText(const CompiledExpr& expr) {
  // A missing expression is not evaluated, and ends like a failed one or an empty text: with no
  // result.
  const auto value = expr.missing() ? std::nullopt : eval_Evaluate(expr);
  if (!value) return std::nullopt;
  std::string text = val_ToTextEx(*value, kGeneralDecimals, TextStyle::Localised);
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace zeph
