// Compiled expressions: postfix byte code, ended by Opcode::End and followed by the data it refers to.
// They live in memory only; files hold expressions as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/byte_io.h"

namespace zeph {

enum class Opcode : std::uint8_t {
  End = 0,
  IntegerDivide = 10,
  Modulo = 11,
  Add = 12,
  Subtract = 13,
  Multiply = 14,
  Divide = 15,
  Negate = 16,
  Or = 17,
  And = 18,
  Not = 19,
  Equal = 20,
  NotEqual = 21,
  LessOrEqual = 22,
  GreaterOrEqual = 23,
  Less = 24,
  Greater = 25,
  Between = 26,  // Value, low, high.
  Any = 27,      // Followed by u8 count and u8 comparison; takes the left operand and `count` list values.
  All = 28,
  Power = 30,
  Within = 31,
  Contains = 32,
  Intersects = 33,
  ContainsEntire = 34,
  EntirelyWithin = 35,
  Like = 36,  // Value, pattern, escape.
  Concatenate = 37,
  Datum = 241,  // Followed by u8 DatumKind and the u16 offset of its data from the start of the block.
  Call = 245,   // Followed by u16 function number and u8 argument count. Never compiled.
  Padding = 255,
};

constexpr bool isComparison(Opcode op) { return op >= Opcode::Equal && op <= Opcode::Greater; }
constexpr bool isSpatialRelation(Opcode op) { return op >= Opcode::Within && op <= Opcode::EntirelyWithin; }

// The binary operators that compute a number, a date or a text.
constexpr bool isArithmetic(Opcode op) {
  return (op >= Opcode::IntegerDivide && op <= Opcode::Divide) || op == Opcode::Power || op == Opcode::Concatenate;
}

enum class DatumKind : std::uint8_t {
  Number = 2,   // A double.
  String = 10,  // A text and a zero.
  Name = 24,    // The same, in at least 5 bytes, so that binding can turn it into a reference in place.

  // References, each a ColumnRef.
  Object = 7,  // Of the descriptor that holds the objects, or of kNoTable.
  SideColumn = 25,
  StoredField = 26,
  RowId = 35,  // Of a table record.
  BoundColumn = 36,
};

constexpr bool isReference(DatumKind kind) {
  return kind != DatumKind::Number && kind != DatumKind::String && kind != DatumKind::Name;
}

// The registry id of a table record or descriptor. Ids are never reused, so a stale one finds nothing.
using TableId = std::uint32_t;
inline constexpr TableId kNoTable = 0;

struct ColumnRef {
  TableId table = kNoTable;
  std::uint8_t number = 0;  // Means nothing for Object and RowID.

  bool operator==(const ColumnRef&) const = default;
};

// One token of byte code.
struct Instruction {
  Opcode op = Opcode::End;
  DatumKind kind{};            // Of a datum.
  Opcode comparison{};         // Of Any and All.
  std::uint8_t count = 0;      // The list values of Any and All, the arguments of a call.
  std::uint16_t operand = 0;   // The data offset of a datum, the function number of a call.
  std::uint32_t position = 0;  // Where the token starts.

  bool isDatum(DatumKind wanted) const { return op == Opcode::Datum && kind == wanted; }

  // How many values it takes from the stack. Every token but End then pushes one.
  std::size_t operandCount() const;
};

// A value: copy it to bind it to another table. One that was default-constructed is missing, and reads as empty.
class CompiledExpr {
 public:
  CompiledExpr() = default;

  // Joins tokens (without End), whose datum offsets count from the start of `data`, with that data.
  static CompiledExpr assemble(ByteSpan code, ByteSpan data);

  bool missing() const { return block_.empty(); }
  ByteSpan block() const { return block_; }

  // The data of a datum of this expression.
  double number(const Instruction& datum) const { return data(datum).f64(); }
  std::string_view text(const Instruction& datum) const;
  ColumnRef reference(const Instruction& datum) const;

  // Turns a name or a reference into the given reference.
  void setReference(const Instruction& datum, DatumKind kind, ColumnRef column);

  // Whole blocks, unlike expr_Equal.
  bool operator==(const CompiledExpr&) const = default;

 private:
  ByteReader data(const Instruction& datum) const { return ByteReader(block().subspan(datum.operand)); }

  Bytes block_;
};

// Reads the token at `position`, which starts at 0, and moves past it. Skips padding, and stays at the end.
Instruction expr_NextToken(const CompiledExpr& expr, std::size_t& position);

// Calls `visit` with each token before the end.
template <class Visit>
void expr_ForEachToken(const CompiledExpr& expr, Visit visit) {
  std::size_t position = 0;
  for (Instruction token; (token = expr_NextToken(expr, position)).op != Opcode::End;) visit(token);
}

// Expressions of no token, which evaluates to true, and of one reference.
CompiledExpr expr_MakeEmpty();
CompiledExpr expr_MakeReference(DatumKind kind, ColumnRef column);
inline CompiledExpr expr_MakeColumnRef(ColumnRef column) { return expr_MakeReference(DatumKind::SideColumn, column); }

bool expr_IsEmpty(const CompiledExpr& expr);

// The datum that is the whole expression.
std::optional<Instruction> expr_SingleDatum(const CompiledExpr& expr);

// The stored field that is the whole expression. An unbound name counts too, as a column of kNoTable.
std::optional<ColumnRef> expr_IsSingleColumn(const CompiledExpr& expr);

// The last reference of a kind; with `whole`, only one that is the whole expression.
std::optional<ColumnRef> expr_FindReference(const CompiledExpr& expr, DatumKind kind, bool whole);
inline std::optional<ColumnRef> expr_FindColumnRef(const CompiledExpr& expr, bool whole) {
  return expr_FindReference(expr, DatumKind::SideColumn, whole);
}
inline std::optional<ColumnRef> expr_FindBoundColumnRef(const CompiledExpr& expr, bool whole) {
  return expr_FindReference(expr, DatumKind::BoundColumn, whole);
}

// Whether it reads a stored field of the descriptor.
bool expr_RefersToTable(const CompiledExpr& expr, TableId descriptor);

// Compares over the shorter block, so that a name bound in place equals its column's own expression whatever is left
// of the name behind it. A missing expression therefore equals any.
bool expr_Equal(const CompiledExpr& a, const CompiledExpr& b);

// The tokens of one of the conditions that the outermost "and"s of an expression join.
using Conjunct = std::vector<Instruction>;

// From left to right.
std::vector<Conjunct> expr_Conjuncts(const CompiledExpr& expr);

// The condition made of some of the conjuncts of `expr`.
CompiledExpr expr_KeepConjuncts(const CompiledExpr& expr, std::span<const Conjunct> kept);

// These fail with ExpressionTooComplex when the result outgrows its 16-bit offsets.

// `expr` with `replacement` in place of one of its datums.
std::optional<CompiledExpr> expr_Inline(const CompiledExpr& expr, const Instruction& datum,
                                        const CompiledExpr& replacement);

// The condition "a and b". When one is empty it is the other.
std::optional<CompiledExpr> expr_Conjoin(const CompiledExpr& a, const CompiledExpr& b);

}  // namespace zeph
