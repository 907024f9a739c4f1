/*
 * Gathers the host's values in memory, one slot for each table row, and writes the results in row
 * order. add fetches and combines, and valueOf turns a slot into the column's value when store
 * asks for it.
 */
#include "geodata/binding/column_totals.h"

#include <algorithm>
#include <utility>

#include "tables/data/side_column.h"

namespace zeph {

ColumnTotals::ColumnTotals(const BoundColumn& column, DataSource source, RowId rowCount)
    : id_(column.id), code_(column.code), isKey_(column.id == source.key) {
  // Rows count from 1 and index the vectors directly, so a table of 3 rows needs 4 slots.
  const std::size_t rows = std::max<RowId>(rowCount, 0) + std::size_t{1};
  totals_.resize(rows);
  if (code_ == Combine::Text) texts_.resize(rows);
}

bool ColumnTotals::add(const MapInstance& map, std::int32_t hostRow, const Placement& feature) {
  if (feature.row >= std::ssize(totals_)) totals_.resize(feature.row + std::size_t{1});
  if (code_ == Combine::Text && feature.row >= std::ssize(texts_)) texts_.resize(feature.row + std::size_t{1});
  // Taken after the resize, which may move the slots.
  Total& total = totals_[feature.row];

  HostAnswer answer = HostAnswer::Value;
  if (code_ == Combine::Text && isKey_) {
    // The key has come with the placement, so the host is not asked again. For texts, the last
    // host row of a feature wins.
    texts_[feature.row] = feature.key;
  } else if (code_ == Combine::Text) {
    HostValue<std::string> text = api_FetchSourceText(map, {hostRow}, id_);
    if (text) texts_[feature.row] = std::move(text.value);
    answer = text.answer;
  } else if (code_ == Combine::Sum || code_ == Combine::Average || code_ == Combine::Presence) {
    const HostValue<double> number = api_FetchSourceNumber(map, {hostRow}, id_);
    if (number) total.sum += number.value;
    answer = number.answer;
  }
  // Only rows with a value count: 10, a skipped row and 20 average to 15. Combine::Count fetches
  // nothing and counts every row it is given.
  if (answer == HostAnswer::Value) ++total.count;
  return answer != HostAnswer::Failed;
}

Value ColumnTotals::valueOf(RowId row) const {
  if (code_ == Combine::Text) return Value::ofText(row < std::ssize(texts_) ? texts_[row] : std::string());
  const Total total = row < std::ssize(totals_) ? totals_[row] : Total();
  // Comes before the division, and makes a Count of nothing null, not 0.
  if (total.count == 0) return Value::ofFloat(kNoNumber);
  switch (code_) {
    case Combine::Sum: return Value::ofFloat(total.sum);
    case Combine::Average: return Value::ofFloat(total.sum / total.count);
    case Combine::Count: return Value::ofFloat(total.count);
    case Combine::Presence: return Value::ofFloat(1);
    default: return Value::ofFloat(kNoNumber);
  }
}

bool ColumnTotals::store(SideColumn& side, RowId rowCount) const {
  DataAccess access(side.data, FileMode::ReadWrite);
  if (!access) return false;
  for (RowId row = 1; row <= rowCount; ++row) {
    // The write call takes no value; it travels in the column's definition.
    side.def().value = valueOf(row);
    if (!dat_SideWrite(side, row)) return false;
  }
  return access.end();
}

}  // namespace zeph
