/*
 * Walks the rows of a theme's table under a lock, and evaluates expressions for the row the cursor
 * stands on. Evaluation takes no row of its own, so it belongs inside the callback of a walk.
 * Counting the rows of entries and building the list of values are both such walks, and change the
 * entries only once the walk has succeeded.
 */
#include "themes/entries/rows.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "frame/errors.h"
#include "frame/values/compare.h"
#include "frame/values/convert.h"
#include "language/evaluation/evaluator.h"
#include "messages/themes.h"
#include "tables/cursors/row_cursor.h"
#include "tables/registry/locks.h"
#include "tables/registry/table_record.h"
#include "themes/entries/lookup.h"

namespace zeph {
namespace {

bool isEmptyDate(const Value& value) { return value.kind() == ValueKind::Date && value.date().isEmpty(); }

// The rows of the table, whether the theme holds them or not.
std::optional<std::size_t> walk(const ThemePart& part, const std::function<void(RowId)>& visit) {
  TableRecord& table = *part.table;
  const TableLock lock(table);
  if (!lock) return std::nullopt;

  // Counts the rows that the theme does not hold as well, so a filled table with no matching row
  // is not reported as empty.
  std::size_t count = 0;
  for (cur_Rewind(table); cur_NextRow(table); ++count) {
    const RowId row = cur_GetCurrentRecord(table);
    if (thm_HoldsRow(part, row)) visit(row);
  }
  return count;
}

}  // namespace

bool thm_HoldsRow(const ThemePart& part, RowId row) {
  // The search needs the row list in ascending order.
  return !part.rowList || std::binary_search(part.rowList->begin(), part.rowList->end(), row);
}

Value thm_Evaluate(const CompiledExpr& expr) {
  std::optional<Value> value = eval_Evaluate(expr);
  if (value) return std::move(*value);
  // One row that cannot be evaluated must not leave an error behind for the rest of the walk.
  err_Clear();
  return {};
}

std::optional<double> thm_EvaluateNumber(const CompiledExpr& expr) {
  const Value value = thm_Evaluate(expr);
  if (value.kind() == ValueKind::None) return std::nullopt;
  const std::optional<double> number = val_ToFloat(value);
  if (!number) err_Clear();
  return number && std::isfinite(*number) ? number : std::nullopt;
}

bool thm_LeavesOut(const ThemePart& part, const Value& value) {
  // An empty date loses its special treatment as soon as there is an exclusion value, and is then
  // judged by comparison like other values.
  if (!part.exclusion) return isEmptyDate(value);
  // A logical compares with anything, and would equal the number that stands for null whenever it is true.
  const bool logical = value.kind() == ValueKind::Logical;
  return logical == (part.exclusion->kind() == ValueKind::Logical) &&
         thm_CompareValues(value, *part.exclusion) == Ordering::Equal;
}

bool thm_IsClassifiable(const ThemePart& part, const Value& value) {
  // Values that pass have to be sortable. A kind that does not compare with itself, or a number
  // that is not finite, would upset the ordered set in thm_BuildValueList.
  return val_KindsCompare(value.kind(), value.kind()) && std::isfinite(value.number()) && !isEmptyDate(value) &&
         !thm_LeavesOut(part, value);
}

bool thm_ForEachRow(const ThemePart& part, const std::function<void(RowId)>& visit) {
  return walk(part, visit).has_value();
}

bool thm_ForEachRowOfFilledTable(const ThemePart& part, const std::function<void(RowId)>& visit) {
  const auto count = walk(part, visit);
  // A failed lock gives no count, which does not equal 0. It so skips this message and fails in
  // the line below.
  if (count == 0U) return fail(msg::ThemeTableEmpty);
  return count.has_value();
}

bool thm_CountValueRows(ThemePart& part) {
  // Slot 0 gathers the values that no other entry holds, so entry 0 must exist. Counts of 3, 0 and
  // 5 hide the middle entry and make a total of 8.
  std::vector<std::uint32_t> counts(part.entries.size());
  const bool walked = thm_ForEachRow(part, [&](RowId) {
    const Value value = thm_Evaluate(part.expr());
    if (!thm_LeavesOut(part, value)) ++counts[rng_FindEntry(part.entries, value, Search::Binary)];
  });
  if (!walked) return false;

  part.totalRows = 0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    part.entries[i].rowCount = counts[i];
    part.entries[i].shown = counts[i] > 0;
    part.totalRows += static_cast<std::int32_t>(counts[i]);
  }
  return true;
}

bool thm_BuildValueList(ThemePart& part) {
  const auto ascending = [](const Value& a, const Value& b) { return thm_CompareValues(a, b) == Ordering::Less; };
  // Two values of which neither is less count as the same, so the set drops duplicates as well as
  // sorting.
  std::set<Value, decltype(ascending)> values;
  const bool walked = thm_ForEachRowOfFilledTable(part, [&](RowId) {
    Value value = thm_Evaluate(part.expr());
    if (thm_IsClassifiable(part, value)) values.insert(std::move(value));
  });
  if (!walked) return false;

  if (values.size() > ZEPH_MAX_THEME_VALUES) {
    thm_ResizeEntries(part, 0);
    return fail(msg::TooManyThemeValues, std::to_string(values.size()), std::to_string(ZEPH_MAX_THEME_VALUES));
  }

  thm_ResizeEntries(part, static_cast<int>(values.size()));
  // Without a high bound, an entry stands for its low value alone and not for a range.
  for (ThemeRange& entry : part.entries) entry.low = entry.high = {};
  auto entry = part.entries.begin();
  // The step comes before the assignment and passes over entry 0: three values fill entries 1 to
  // 3.
  for (const Value& value : values) (++entry)->low = value;
  return true;
}

}  // namespace zeph
