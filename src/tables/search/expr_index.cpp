/*
 * Builds temporary indexes over computed values and keeps them with the table for reuse. A request
 * describes the keys it wants, looks for a kept index with the same description and an unchanged
 * stamp, and otherwise drops the old ones for that expression and fills a new one from the table's
 * rows. The stamp is what ties an index to the state of the data. Index files are held by shared
 * pointers, so dropping an index and emptying its file are different operations.
 */
#include "tables/search/expr_index.h"

#include <algorithm>

#include "frame/error_store.h"
#include "messages/tables.h"
#include "platform/scope_exit.h"
#include "platform/system/log.h"
#include "tables/cursors/row_cursor.h"
#include "tables/registry/locks.h"
#include "tables/registry/registry.h"

namespace zeph {
namespace {

constexpr std::size_t kWidestText = 254;

// The width of a computed text is only an estimate.
ExprIndex describeKeys(const TableColumn& column) {
  ExprIndex index{.expr = column.expr, .kind = column.type, .decimals = tab_ColumnDecimals(column)};
  if (val_IsTextKind(column.type)) {
    index.kind = ValueKind::Text;
    // A width is used just for a single datum, where it is a real limit; for other text the widest
    // length avoids cutting keys short. Kinds other than text keep length 0.
    index.length = column.width > 0 && expr_SingleDatum(column.expr) ? column.width : kWidestText;
  }
  return index;
}

// Gives three numbers for each base and one more for each side column: one base with two side
// columns yields five. An empty stamp never matches, so an index with one is built anew on each
// request.
std::vector<std::uint64_t> stampOf(const TableRecord& table, const CompiledExpr& expr) {
  if (expr_FindBoundColumnRef(expr, false)) return {};
  std::vector<std::uint64_t> stamp;
  for (const auto& base : table.bases) {
    const DataFile& data = base->dataFile;
    if (!data.file) return {};
    stamp.push_back(data.changeCount);
    stamp.push_back(static_cast<std::uint64_t>(data.recordCount));
    stamp.push_back(static_cast<std::uint64_t>(file_GetModTime(data.file)));
    for (const auto& side : base->sideColumns) stamp.push_back(side->data.changeCount);
  }
  return stamp;
}

// A row that cannot be evaluated is indexed all the same, so that every row can be reached.
void setKey(KeyValue& key, const TableColumn& column, int decimals) {
  if (const auto value = tab_EvalColumn(column)) {
    key_SetFromColumn(key, *value, decimals);
  } else {
    key_SetFromColumn(key, Value(ValueKind::Integer));
  }
}

bool fill(ExprIndex& index, TableRecord& table, const TableColumn& column) {
  IndexUse use = idx_Use(*index.file, FileMode::ReadWrite);
  if (!use) return false;
  log_Debug(res_GetString(cur_IsServerTable(table) ? msg::IndexingServerRows : msg::IndexingRows));
  const ScopedValue keepPlace(table.currentRow, 0);
  const DiscardErrors quiet;
  KeyValue key = index.entry.key;

  std::uint64_t pushes = err_PushCount();
  // The count is taken again after each row, so errors from evaluating a value are forgiven and
  // those from fetching a row are not. If evaluation raises it from 3 to 4, 4 becomes the new
  // mark; a fetch that then makes it 5 ends the build. The check after the loop covers the fetch
  // that ended it.
  for (cur_Rewind(table); const auto row = cur_NextRow(table); pushes = err_PushCount()) {
    if (err_PushCount() != pushes) return false;  // A row could not be read.
    setKey(key, column, index.decimals);
    key.row = *row;
    // Checked after the evaluation, during which the table may have been closed.
    if (table.closed || !idx_InsertKey(*index.file, index.entry, key)) return false;
    ++index.rowCount;
  }
  return err_PushCount() == pushes && use.close();
}

bool build(ExprIndex& index, TableRecord& table, const TableColumn& column) {
  const TableLock lock(table);
  if (!lock) return false;
  index.file = idx_CreateTemporary();
  auto entry = index.file ? idx_DefineIndex(*index.file, index.kind, index.length, false) : std::nullopt;
  if (!entry) return false;
  index.entry = std::move(*entry);
  // Taken under the lock and before the rows are read, so that a later change makes the stamps
  // differ.
  index.stamp = stampOf(table, index.expr);
  return fill(index, table, column);
}

}  // namespace

std::shared_ptr<ExprIndex> idx_GetOrBuildExprIndex(TableRecord& table, const TableColumn& column) {
  const auto wanted = std::make_shared<ExprIndex>(describeKeys(column));
  for (const auto& kept : table.exprIndexes) {
    const bool sameKeys = kept->expr == wanted->expr && kept->kind == wanted->kind && kept->length == wanted->length &&
                          kept->decimals == wanted->decimals;
    if (sameKeys && !kept->stamp.empty() && kept->stamp == stampOf(table, kept->expr)) return kept;
  }

  // Drops every index of this expression, including those with another kind, length or number of
  // decimals, so at most one is kept for it.
  idx_DropExprIndex(table, column.expr);
  // The copy of the column lasts until the build returns, whatever happens to the caller's
  // meanwhile. A failed index is not added to the table.
  if (!build(*wanted, table, TableColumn(column))) return fail(msg::IndexNotBuilt, tab_DisplayName(table));
  return table.exprIndexes.emplace_back(wanted);
}

void idx_DropExprIndex(TableRecord& table, const CompiledExpr& expr) {
  std::erase_if(table.exprIndexes, [&](const auto& index) { return index->expr == expr; });
}

void idx_FreeExprIndexes(TableRecord& table) {
  // Emptying the file object reaches the searches that share it; clearing the list alone would
  // leave their files in place.
  for (const auto& index : table.exprIndexes) *index->file = {};
  table.exprIndexes.clear();
}

}  // namespace zeph
