/*
 * Gives the language tests a one-row table that answers the questions of the compiler and the
 * evaluator. While it lives it is the current column source: bind compiles a text and resolves its
 * names through findColumn, and the values are then asked for by reference. Each reference carries
 * the column's index in columns_, so columns are added at the end and not removed.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/errors.h"
#include "frame/text/strings.h"
#include "language/evaluation/evaluator.h"
#include "language/expressions/binding.h"
#include "language/expressions/column_source.h"
#include "language/expressions/compiler.h"

namespace zeph::test {

inline std::string repeated(std::string_view text, int times) {
  std::string result;
  while (times-- > 0) result += text;
  return result;
}

// One table "t" of one row, which is the column source while it lives.
class OneRowTable final : public ColumnSource {
 public:
  static constexpr TableId kRecord = 1;
  static constexpr TableId kDescriptor = 2;
  static constexpr std::int32_t kRow = 17;

  OneRowTable() { expr_SetColumnSource(this); }
  ~OneRowTable() { expr_SetColumnSource(previous_); }

  // The index is taken before push_back, so the reference points at the column about to be added.
  // It is kept in one byte, which leaves room for 256 columns.
  void add(std::string name, Value value, DatumKind kind = DatumKind::StoredField) {
    const ColumnRef column{kDescriptor, static_cast<std::uint8_t>(columns_.size())};
    columns_.push_back({std::move(name), expr_MakeReference(kind, column), std::move(value)});
  }

  // A bound column takes its value from the expression too, as a host's would from its key.
  void addDerived(std::string name, std::string_view text, bool asBoundColumn = false) {
    // Bound before the column is added, so the text can name earlier columns but not itself. A
    // bound column keeps its reference and is worked out in fetchBoundValue; otherwise the
    // expression replaces the reference, and findColumn hands it out in place of the name.
    CompiledExpr expr = bind(text);
    add(std::move(name), Value(ValueKind::Float), DatumKind::BoundColumn);
    (asBoundColumn ? columns_.back().key : columns_.back().expr) = std::move(expr);
  }

  // A missing expression when the text does not compile or bind.
  static CompiledExpr bind(std::string_view text) {
    auto expr = expr_CompileText(text);
    const bool bound = expr && expr_BindColumns({&kRecord, 1}, *expr);
    // Fails the test but lets it run on, so texts that are meant not to compile go to
    // expr_CompileText directly.
    EXPECT_TRUE(bound) << text << ": " << err_GetText();
    return bound ? std::move(*expr) : CompiledExpr();
  }

  bool isOpenTable(std::string_view name) override { return name == "t"; }

  std::optional<CompiledExpr> findColumn(std::span<const TableId>, std::string_view name) override {
    if (name.starts_with("t.")) name.remove_prefix(2);
    // Columns are searched first and without regard to case, so one called Object would hide the
    // built-in name below.
    for (const Column& column : columns_) {
      if (str_EqualNoCase(column.name, name)) return column.expr;
    }
    if (name == "RowID") return expr_MakeReference(DatumKind::RowId, {kRecord});
    if (name == "Object") return expr_MakeReference(DatumKind::Object, {kDescriptor});
    return std::nullopt;
  }

  std::optional<ColumnDescription> describe(DatumKind kind, ColumnRef column) override {
    const Value* value = currentValue(kind, column);
    if (!value) return std::nullopt;
    return ColumnDescription{columns_[column.number].name, value->kind(), value->text().size()};
  }

  const Value* currentValue(DatumKind, ColumnRef column) override {
    return column.table == kDescriptor ? &columns_.at(column.number).value : nullptr;
  }

  std::optional<std::int32_t> currentRow(TableId record) override {
    return record == kRecord ? std::optional(kRow) : std::nullopt;
  }

  std::optional<Value> fetchBoundValue(ColumnRef column) override {
    return eval_Evaluate(columns_.at(column.number).key);
  }

 private:
  struct Column {
    std::string name;
    CompiledExpr expr;
    Value value;
    CompiledExpr key{};
  };

  // Initialised before the constructor's body installs this table, so it holds the source to put
  // back. Nested tables must therefore go in the reverse order of their making.
  ColumnSource* previous_ = expr_ColumnSource();
  std::vector<Column> columns_;
};

}  // namespace zeph::test
