/*
 * Keeps rows in one ordered list, each with values, an object or both, and finds them through two
 * indexes, by row id and by the id in the object's user word. The mtab_ functions build the edits
 * on that: a row goes once it has neither values nor object. Clearing sets the rows aside as
 * spares, and the next fill takes over their nodes and buffers. A cursor steps through the list
 * both ways and is moved off a row that is erased.
 */
#include "tables/memory/mem_table.h"

#include <algorithm>

#include "frame/text/strings.h"
#include "frame/values/convert.h"
#include "platform/scope_exit.h"

namespace zeph {
namespace {

// The row before which one goes that is to have `position` rows before it.
MemTable::Row placeFor(const MemTable::Rows& rows, ListPosition position) {
  // Every negative position means the end, and so does one past the last row. With three rows, 1
  // gives the place before the second, while 3 and -1 give the end.
  if (position < 0 || static_cast<std::size_t>(position) >= rows.size()) return rows.end();
  return std::next(rows.begin(), position);
}

std::int32_t objectIdOf(const MemTableRow& row) { return static_cast<std::int32_t>(row.object.user); }

MapObject copyWithId(const MapObject& object, std::int32_t rowId) {
  MapObject copy = object;
  copy.user = static_cast<std::uint32_t>(rowId);
  return copy;
}

// The columns' current values in the columns' types, with texts kept whole.
std::optional<RowValues> valuesOf(MemTable& table, ConstColumnSpan columns) {
  RowValues values = table.newValues();
  values.reserve(columns.size());
  for (const ColumnDef& column : columns) {
    if (column.value.kind() == column.type) {
      values.push_back(column.value);
    } else if (!val_AssignText(values.emplace_back(column.type), column.value)) {
      return std::nullopt;
    }
  }
  return values;
}

std::optional<MemTable::Row> findRowWithValues(const MemTable& table, std::int32_t rowId) {
  const auto row = table.findRow(rowId);
  // A row that is there only for its object has no values, and counts as missing.
  return row && (*row)->values ? row : std::nullopt;
}

}  // namespace

// Ids may repeat, and then the first row in list order wins, which the index cannot tell. It is
// asked for up to two matches; only if there are two is the list searched from the front.
std::optional<MemTable::Row> MemTable::find(const Index& index, std::int32_t id) const {
  std::optional<Row> first;
  bool several = false;
  index.any(id, [&](Row row) {
    several = first.has_value();
    first = row;
    return several;
  });
  if (!several) return first;

  // Needs no check for the end, because indexed rows are in the list.
  auto row = rows_.begin();
  while (!index.any(id, [&](Row match) { return match == row; })) ++row;
  return row;
}

std::optional<MemTable::Row> MemTable::findRowAt(std::int32_t n) const {
  // `n` counts from 1: 1 is the first row, and 0 finds none.
  if (n < 1 || static_cast<std::size_t>(n) > rows_.size()) return std::nullopt;
  return placeFor(rows_, n - 1);
}

RowValues MemTable::newValues() {
  if (spare_.empty() || !spare_.front().values) return RowValues(&nodes_);
  // Takes only the buffer. The spare row itself stays at the front, where appendRow picks it up
  // next.
  RowValues values = std::move(*spare_.front().values);
  values.clear();
  return values;
}

// The row is built in a list of its own, so that running out of memory leaves the table as it was.
MemTable::Row MemTable::appendRow(std::int32_t rowId, RowValues values, const MapObject& object) {
  Rows added(&nodes_);
  if (spare_.empty()) {
    added.emplace_back();
  } else {
    added.splice(added.end(), spare_, spare_.begin());
  }
  MemTableRow& filled = added.front();
  // A spare row still carries what it held before the clear, so object, values and id are all set
  // anew.
  filled.object = object;
  filled.values = std::move(values);
  filled.rowId = rowId;
  if (filled.hasObject()) filled.object.user = static_cast<std::uint32_t>(rowId);

  const Row row = added.begin();
  byRowId_.insert(rowId, row);
  // If filing the object fails, the entry by row id is taken back, or it would lead to a row that
  // is gone.
  ScopeExit unfile([&] { byRowId_.erase(rowId, row); });
  if (row->hasObject()) byObjectId_.insert(objectIdOf(*row), row);
  unfile.dismiss();
  // Splicing moves the node without copying it, so the iterators just filed in the indexes stay
  // valid.
  rows_.splice(rows_.end(), added);
  highestRowId_ = std::max(highestRowId_, rowId);
  return row;
}

void MemTable::clear() {
  byRowId_.clear();
  byObjectId_.clear();
  // What the last refill did not take back goes, so that the rows kept are those of one load.
  spare_.clear();
  spare_.splice(spare_.end(), rows_);
  rewind();
  ++revision_;
}

void MemTable::rewind() {
  current_.reset();
  ranOffFront_ = false;
}

// The cursor stands on the row to be read next, and none means the first. Over rows 1, 2, 3 it
// gives 1, 2, 3, then nothing.
std::optional<std::int32_t> MemTable::stepForward() {
  const auto row = current_.value_or(rows_.begin());
  if (row == rows_.end()) return std::nullopt;
  current_ = std::next(row);
  ranOffFront_ = false;
  return row->rowId;
}

// Gives the row under the cursor, or the last one from the end, then moves back. After rows 1, 2,
// 3 were read forward it gives 3, 2, 1, then nothing.
std::optional<std::int32_t> MemTable::stepBack() {
  if (rows_.empty() || ranOffFront_) return std::nullopt;
  auto row = current_.value_or(rows_.begin());
  if (row == rows_.end()) --row;
  // The list has no place before its first row, so a flag records that it was passed. The cursor
  // stays there, and a step forward reads that row again.
  ranOffFront_ = row == rows_.begin();
  current_ = ranOffFront_ ? row : std::prev(row);
  return row->rowId;
}

std::optional<std::int32_t> MemTable::goToLast() {
  if (rows_.empty()) return std::nullopt;
  current_ = std::prev(rows_.end());
  ranOffFront_ = false;
  return rows_.back().rowId;
}

// The new row enters only the index by object id, since it has no attribute row behind it.
MemTable::Row MemTable::insertObjectRow(MapObject object, ListPosition position) {
  const auto row = rows_.emplace(placeFor(rows_, position));
  // Takes the blank row out again if filing its object fails.
  ScopeExit takeOut([&] { rows_.erase(row); });
  setObject(row, std::move(object));
  takeOut.dismiss();
  return row;
}

void MemTable::unindexObject(Row row) {
  if (row->hasObject()) byObjectId_.erase(objectIdOf(*row), row);
}

void MemTable::setObject(Row row, MapObject object) {
  // The new entry goes in before the old one comes out: inserting may fail, and then nothing has
  // changed. When the id stays the same the index briefly holds the pair twice, so erasing must
  // take out just one.
  if (object.kind() != ObjType::None) byObjectId_.insert(static_cast<std::int32_t>(object.user), row);
  unindexObject(row);
  // Last, because unindexing reads the id of the old object.
  editable(row)->object = std::move(object);
}

void MemTable::moveRow(Row row, ListPosition position) {
  Rows taken(&nodes_);
  // The row is taken out before the place is sought, so the position counts only the others.
  // Moving A in A, B, C to position 1 gives B, A, C.
  taken.splice(taken.end(), rows_, row);
  rows_.splice(placeFor(rows_, position), taken);
  ++revision_;
}

void MemTable::eraseRow(Row row) {
  // The index entries go first, while the row can still tell its ids.
  byRowId_.erase(row->rowId, row);
  unindexObject(row);
  // Erasing would leave the cursor on a dead node, so it moves on to the next row.
  if (current_ == row) ++*current_;
  rows_.erase(row);
  ++revision_;
}

bool mtab_AppendRow(MemTable& table, std::int32_t rowId, ConstColumnSpan columns) {
  auto values = valuesOf(table, columns);
  if (values) table.appendRow(rowId, std::move(*values));
  return values.has_value();
}

bool mtab_AppendRowWithObject(MemTable& table, std::int32_t rowId, ConstColumnSpan columns, const MapObject& object) {
  // An object that is none, or goes to an earlier row with the id, is attached as it always is.
  if (object.kind() == ObjType::None || table.findRow(rowId)) {
    if (!mtab_AppendRow(table, rowId, columns)) return false;
    mtab_AddObject(table, object, rowId);
    return true;
  }
  auto values = valuesOf(table, columns);
  if (values) table.appendRow(rowId, std::move(*values), object);
  return values.has_value();
}

bool mtab_ReadRow(const MemTable& table, std::int32_t rowId, ColumnSpan columns) {
  const auto row = findRowWithValues(table, rowId);
  if (!row || (*row)->values->size() < columns.size()) return false;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].value.kind() != columns[i].type) columns[i].clearValue();
    // On failure the columns before this one have already been overwritten.
    if (!val_Assign(columns[i].value, (*(*row)->values)[i])) return false;
  }
  return true;
}

bool mtab_WriteRow(MemTable& table, std::int32_t rowId, ConstColumnSpan columns) {
  const auto row = findRowWithValues(table, rowId);
  auto values = row ? valuesOf(table, columns) : std::nullopt;
  if (!values) return false;
  // The row takes exactly the values of `columns`, so these must cover all of its columns. It is
  // touched only once every value has been converted.
  table.valuesOf(*row) = std::move(values);
  return true;
}

void mtab_DeleteRow(MemTable& table, std::int32_t rowId) {
  const auto row = table.findRow(rowId);
  if (!row) return;
  // A row with an object outlives its values, and keeps its place in the drawing order.
  table.valuesOf(*row).reset();
  if (!(*row)->hasObject()) table.eraseRow(*row);
}

// Searches from the front, comparing the values as text without regard to case. An empty `keyB` is
// not compared, and a row too short for a column does not match.
std::optional<std::int32_t> mtab_FindByKey(const MemTable& table, std::string_view keyA, std::size_t columnA,
                                           std::string_view keyB, std::size_t columnB) {
  for (const MemTableRow& row : table.rows()) {
    const auto reads = [&](std::size_t column, std::string_view key) {
      return row.values && column < row.values->size() && str_EqualNoCase(val_ToText((*row.values)[column]), key);
    };
    if (reads(columnA, keyA) && (keyB.empty() || reads(columnB, keyB))) return row.rowId;
  }
  return std::nullopt;
}

ObjType mtab_AddObject(MemTable& table, const MapObject& object, std::int32_t rowId, ListPosition position) {
  std::optional<MemTable::Row> row;
  if (position == kAttachById) row = table.findRow(rowId);
  if (position == kAttachByPosition) row = table.findRowAt(rowId);
  if (!row) {
    // Reached for a plain position, or when no row was found to attach to. The attaching positions
    // are negative, so the object then goes last.
    table.insertObjectRow(copyWithId(object, rowId), position);
    return ObjType::None;
  }
  const ObjType replaced = (*row)->object.kind();
  // The object gets the row's own id, which matters when attaching by position: with `rowId` 2 and
  // a second row whose id is 40, it becomes 40.
  table.setObject(*row, copyWithId(object, (*row)->rowId));
  return replaced;
}

ObjType mtab_ModifyObject(MemTable& table, const MapObject& object, std::int32_t rowId, ListPosition position) {
  const auto row = table.findObjectRow(rowId);
  // Without an object there is no place to keep, so that request turns into attaching by id.
  if (!row) return mtab_AddObject(table, object, rowId, position == kKeepPlace ? kAttachById : position);

  const ObjType replaced = (*row)->object.kind();
  table.setObject(*row, copyWithId(object, rowId));
  if (position != kKeepPlace) table.moveRow(*row, position);
  return replaced;
}

ObjType mtab_DeleteObject(MemTable& table, std::int32_t rowId) {
  const auto row = table.findObjectRow(rowId);
  if (!row) return ObjType::None;

  const ObjType deleted = (*row)->object.kind();
  if ((*row)->values) {
    // The attribute values remain, so the row stays and only its object becomes None, which also
    // takes it out of the object index.
    table.setObject(*row, copyWithId(MapObject(), rowId));
  } else {
    table.eraseRow(*row);
  }
  return deleted;
}

bool mtab_FetchObject(const MemTable& table, std::int32_t rowId, MapObject& object) {
  const auto row = table.findObjectRow(rowId);
  if (row) object = (*row)->object;
  return row.has_value();
}

}  // namespace zeph
