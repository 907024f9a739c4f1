/*
 * Reads, builds and rearranges blocks of postfix code. Walks over code go through decode, which
 * knows how long a token is. To combine expressions, takeApart splits off the code with its
 * offsets counted from a common data buffer, the code is cut and joined as plain bytes, and
 * assemble adds the end and turns the offsets back into block offsets.
 */
#include "language/expressions/byte_code.h"

#include <algorithm>
#include <limits>

#include "frame/errors.h"
#include "messages/language.h"

namespace zeph {
namespace {

// Room for one reference: four bytes of token, one of end and five of data (a u32 table and a u8
// number).
constexpr std::size_t kMinBlockSize = 10;
constexpr std::size_t kMaxBlockSize = std::numeric_limits<std::uint16_t>::max();
constexpr std::size_t kDatumLength = 4;
constexpr std::size_t kDatumKindAt = 1;
constexpr std::size_t kDatumOffsetAt = 2;

Instruction decode(ByteSpan code, std::size_t& position) {
  ByteReader in(code);
  in.seek(position);
  Instruction token;
  do {
    token.position = static_cast<std::uint32_t>(in.position());
    token.op = Opcode{in.u8()};
  } while (token.op == Opcode::Padding);

  if (token.op == Opcode::Datum) {
    token.kind = DatumKind{in.u8()};
    token.operand = in.u16();
  } else if (token.op == Opcode::Any || token.op == Opcode::All) {
    token.count = in.u8();
    token.comparison = Opcode{in.u8()};
  } else if (token.op == Opcode::Call) {
    token.operand = in.u16();
    token.count = in.u8();
  }
  // At the end the position rests on the End byte itself, past any padding. Reading again gives
  // End again, and takeApart can use the position as the length of the code.
  position = token.op == Opcode::End ? token.position : in.position();
  return token;
}

// Adds to the data offset of every datum. Offsets wrap, so that they can be moved either way.
void moveOffsets(MutableByteSpan code, std::size_t distance) {
  std::size_t position = 0;
  for (Instruction token; (token = decode(code, position)).op != Opcode::End;) {
    if (token.op != Opcode::Datum) continue;
    ByteWriter(code.subspan(token.position + kDatumOffsetAt)).u16(static_cast<std::uint16_t>(token.operand + distance));
  }
}

void append(Bytes& bytes, ByteSpan more) { bytes.insert(bytes.end(), more.begin(), more.end()); }

// Appends the data of an expression to `data`, and returns its tokens with their offsets counted from the start of
// that.
Bytes takeApart(const CompiledExpr& expr, Bytes& data) {
  if (expr.missing()) return {};
  std::size_t end = 0;
  while (expr_NextToken(expr, end).op != Opcode::End) {
  }
  Bytes code;
  append(code, expr.block().first(end));
  // Must come before the data is appended, as it needs the old size. With 8 bytes in `data` and 4
  // of code, the first datum's offset 5 moves by 8 - 5 and becomes 8.
  moveOffsets(code, data.size() - (end + 1));
  append(data, expr.block().subspan(end + 1));
  return code;
}

std::optional<CompiledExpr> assembleIfAddressable(ByteSpan code, ByteSpan data) {
  if (code.size() + 1 + data.size() > kMaxBlockSize) return fail(msg::ExpressionTooComplex);
  return CompiledExpr::assemble(code, data);
}

bool hasColumnNumber(DatumKind kind) { return kind != DatumKind::Object && kind != DatumKind::RowId; }

}  // namespace

std::size_t Instruction::operandCount() const {
  switch (op) {
    case Opcode::End:
    case Opcode::Datum: return 0;
    case Opcode::Negate:
    case Opcode::Not: return 1;
    case Opcode::Between:
    case Opcode::Like: return 3;
    // "x in (1, 2, 3)" is an Any with count 3 that takes four values: x and the list.
    case Opcode::Any:
    case Opcode::All: return count + 1U;
    case Opcode::Call: return count;
    default: return 2;
  }
}

// Lays out code, end and data, then shifts the offsets by the code length plus one: with a single
// 4-byte datum, offset 0 becomes 5. The size is not checked here, so the caller must keep it
// within 16-bit offsets.
CompiledExpr CompiledExpr::assemble(ByteSpan code, ByteSpan data) {
  const std::size_t dataStart = code.size() + 1;
  CompiledExpr expr;
  expr.block_.resize(std::max(dataStart + data.size(), kMinBlockSize));
  ByteWriter out(expr.block_);
  out.bytes(code);
  out.u8(static_cast<std::uint8_t>(Opcode::End));
  out.bytes(data);
  moveOffsets(expr.block_, dataStart);
  return expr;
}

std::string_view CompiledExpr::text(const Instruction& datum) const {
  ByteReader in = data(datum);
  return in.text(in.remaining());
}

ColumnRef CompiledExpr::reference(const Instruction& datum) const {
  ByteReader in = data(datum);
  ColumnRef column{.table = in.u32()};
  if (hasColumnNumber(datum.kind)) column.number = in.u8();
  return column;
}

// Overwrites the token's kind and five bytes of its data, which must be there. Lengths and offsets
// stay, so other tokens already read remain valid, but `datum` itself keeps the old kind.
void CompiledExpr::setReference(const Instruction& datum, DatumKind kind, ColumnRef column) {
  block_[datum.position + kDatumKindAt] = static_cast<std::uint8_t>(kind);
  ByteWriter out(block_);
  out.seek(datum.operand);
  out.u32(column.table);
  out.u8(hasColumnNumber(kind) ? column.number : 0);
}

Instruction expr_NextToken(const CompiledExpr& expr, std::size_t& position) { return decode(expr.block(), position); }

CompiledExpr expr_MakeEmpty() { return CompiledExpr::assemble({}, {}); }

CompiledExpr expr_MakeReference(DatumKind kind, ColumnRef column) {
  constexpr std::uint8_t kOneDatum[kDatumLength] = {static_cast<std::uint8_t>(Opcode::Datum)};
  CompiledExpr expr = CompiledExpr::assemble(kOneDatum, {});  // The smallest block has just room for a reference.
  expr.setReference(*expr_SingleDatum(expr), kind, column);
  return expr;
}

bool expr_IsEmpty(const CompiledExpr& expr) {
  std::size_t position = 0;
  return expr_NextToken(expr, position).op == Opcode::End;
}

std::optional<Instruction> expr_SingleDatum(const CompiledExpr& expr) {
  std::size_t position = 0;
  const Instruction first = expr_NextToken(expr, position);
  if (first.op != Opcode::Datum || expr_NextToken(expr, position).op != Opcode::End) return std::nullopt;
  return first;
}

std::optional<ColumnRef> expr_IsSingleColumn(const CompiledExpr& expr) {
  const auto datum = expr_SingleDatum(expr);
  if (datum && datum->kind == DatumKind::Name) return ColumnRef{};
  return expr_FindReference(expr, DatumKind::StoredField, true);
}

std::optional<ColumnRef> expr_FindReference(const CompiledExpr& expr, DatumKind kind, bool whole) {
  if (whole && !expr_SingleDatum(expr)) return std::nullopt;
  std::optional<ColumnRef> last;
  expr_ForEachToken(expr, [&](const Instruction& token) {
    if (token.isDatum(kind)) last = expr.reference(token);
  });
  return last;
}

bool expr_RefersToTable(const CompiledExpr& expr, TableId descriptor) {
  bool found = false;
  expr_ForEachToken(expr, [&](const Instruction& token) {
    if (token.isDatum(DatumKind::StoredField) && expr.reference(token).table == descriptor) found = true;
  });
  return found;
}

bool expr_Equal(const CompiledExpr& a, const CompiledExpr& b) {
  const ByteSpan common = a.block().first(std::min(a.block().size(), b.block().size()));
  return std::equal(common.begin(), common.end(), b.block().begin());
}

std::vector<Conjunct> expr_Conjuncts(const CompiledExpr& expr) {
  std::vector<Instruction> tokens;
  expr_ForEachToken(expr, [&](const Instruction& token) { tokens.push_back(token); });

  // Read backwards, an operand is complete when every token in it has found its own operands.
  std::vector<Conjunct> conjuncts;
  // An And met by this loop joins two conditions and is skipped. One below an Or or a Not is
  // consumed as part of that operator's operands, and so stays inside its conjunct.
  for (auto begin = tokens.end(); begin != tokens.begin();) {
    const auto end = begin--;
    if (begin->op == Opcode::And) continue;
    // For "a + 1 = b", which is a 1 + b =, `wanted` starts at 2 and goes to 1 after b, 2 after +,
    // 1 after 1 and 0 after a, where `begin` stops.
    for (std::size_t wanted = begin->operandCount(); wanted > 0; --wanted) wanted += (--begin)->operandCount();
    conjuncts.emplace_back(begin, end);
  }
  std::reverse(conjuncts.begin(), conjuncts.end());
  return conjuncts;
}

CompiledExpr expr_KeepConjuncts(const CompiledExpr& expr, std::span<const Conjunct> kept) {
  Bytes data;
  const Bytes all = takeApart(expr, data);
  Bytes code;
  for (const Conjunct& conjunct : kept) {
    // takeApart changes offsets but no lengths, so positions found in `expr` also hold in `all`.
    const std::size_t begin = conjunct.front().position;
    std::size_t end = conjunct.back().position;
    // Steps over the last token, whose length depends on its opcode.
    decode(all, end);
    append(code, ByteSpan(all).subspan(begin, end - begin));
    // Three conjuncts give a b and c and; none at all gives the empty expression, which is true.
    if (&conjunct != kept.data()) code.push_back(static_cast<std::uint8_t>(Opcode::And));
  }
  // The data goes along whole, even that of dropped conjuncts. As long as no conjunct is given
  // twice, the result is no larger than `expr`, so it needs no size check.
  return CompiledExpr::assemble(code, data);
}

// For d * 2 with d standing for a + b, the code d 2 * becomes a b + 2 *; postfix order makes
// parentheses needless. The replacement must not be empty, or an operator would lack an operand.
std::optional<CompiledExpr> expr_Inline(const CompiledExpr& expr, const Instruction& datum,
                                        const CompiledExpr& replacement) {
  Bytes data;
  const Bytes outer = takeApart(expr, data);
  Bytes code;
  append(code, ByteSpan(outer).first(datum.position));
  append(code, takeApart(replacement, data));
  append(code, ByteSpan(outer).subspan(datum.position + kDatumLength));
  return assembleIfAddressable(code, data);
}

std::optional<CompiledExpr> expr_Conjoin(const CompiledExpr& a, const CompiledExpr& b) {
  // An empty expression pushes no value for the And to take.
  if (expr_IsEmpty(a)) return b;
  if (expr_IsEmpty(b)) return a;
  Bytes data;
  Bytes code = takeApart(a, data);
  append(code, takeApart(b, data));
  code.push_back(static_cast<std::uint8_t>(Opcode::And));
  return assembleIfAddressable(code, data);
}

}  // namespace zeph
