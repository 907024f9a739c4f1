#include "geodata/binding/column_totals.h"

#include <utility>

#include "tables/data/side_column.h"

namespace zeph {

bool ColumnTotals::add(const MapInstance& map, std::int32_t hostRow, const Placement& feature) {
  if (feature.row >= std::ssize(totals_)) totals_.resize(feature.row + std::size_t{1});
  Total& total = totals_[feature.row];

  HostAnswer answer = HostAnswer::Value;
  if (code_ == Combine::Text && isKey_) {
    total.text = feature.key;
  } else if (code_ == Combine::Text) {
    HostValue<std::string> text = api_FetchSourceText(map, {hostRow}, id_);
    if (text) total.text = std::move(text.value);
    answer = text.answer;
  } else if (code_ == Combine::Sum || code_ == Combine::Average || code_ == Combine::Presence) {
    const HostValue<double> number = api_FetchSourceNumber(map, {hostRow}, id_);
    if (number) total.sum += number.value;
    answer = number.answer;
  }
  if (answer == HostAnswer::Value) ++total.count;
  return answer != HostAnswer::Failed;
}

Value ColumnTotals::valueOf(const Total& total) const {
  if (code_ == Combine::Text) return Value::ofText(total.text);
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
  const Total nothing;
  for (RowId row = 1; row <= rowCount; ++row) {
    side.def().value = valueOf(row < std::ssize(totals_) ? totals_[row] : nothing);
    if (!dat_SideWrite(side, row)) return false;
  }
  return access.end();
}

}  // namespace zeph
