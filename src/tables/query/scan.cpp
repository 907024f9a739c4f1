/*
 * Walks the rows of a table, view or query one at a time, keeping its place in the query state
 * between calls. A start or seek sets the counter without reading; a fetch then moves to the next
 * combination of base rows that meets the condition and leaves the cursors on it. Once a fetch
 * finds nothing, is cancelled or fails, the scan is inactive and must be started anew.
 */
#include "tables/query/scan.h"

#include "frame/cancel.h"
#include "frame/errors.h"
#include "language/evaluation/evaluator.h"
#include "platform/system/log.h"
#include "tables/cursors/row_cursor.h"
#include "tables/query/query_state.h"

namespace zeph {
namespace {

using Scan = QueryState::Scan;

// NoRow passes over a row that cannot be had, such as a deleted one; End stops the scan.
enum class Step : std::uint8_t { Row, NoRow, End };

// Takes the next row of the first table. Of a query that is a row of every base table.
Step nextFirstRow(TableRecord& table, QueryState& state, RowId wanted) {
  TableDescriptor& first = *table.bases.front();
  const DataFileKind kind = first.dataFile.kind;
  if (state.result || (kind != DataFileKind::Server && kind != DataFileKind::Memory)) {
    if (state.rowCounter >= (state.result ? state.result->rowCount : first.dataFile.recordCount)) return Step::End;
    ++state.rowCounter;
  } else if (wanted != 0) {
    // After a seek to the wanted row the counter is one below it: for row 7 it goes from 6 to 7
    // here, and the next call, at 7, ends.
    if (state.rowCounter++ >= wanted) return Step::End;
  } else {
    // A counter of 0 marks a fresh scan. When there is no next row it becomes 0 again, which ends
    // the scan below.
    if (state.rowCounter == 0 && !dat_RewindRows(first.dataFile)) return Step::End;
    state.rowCounter = dat_NextServerRow(first.dataFile).value_or(0);
  }
  const RowId row = state.rowCounter;
  if (row < 1 || (wanted != 0 && row != wanted)) return Step::End;
  const bool read = state.result ? qry_ReadResultRow(*state.result, table, row) : cur_ReadRow(first, row);
  return read ? Step::Row : Step::NoRow;
}

// RowID is read from the records.
void noteCurrentRows(TableRecord& table, const QueryState& state) {
  table.currentRow = state.joins.empty() ? state.rowCounter : table.bases.back()->dataFile.currentRecord;
  for (const auto& named : table.named) named->currentRow = table.currentRow;
  for (std::size_t i = 0; i < table.sources.size(); ++i) {
    table.sources[i]->currentRow = state.joins.empty() ? state.rowCounter : table.bases[i]->dataFile.currentRecord;
  }
}

bool isCancelled(std::optional<Message> progress) {
  if (!progress || !map_PollCancel()) return false;
  log_Debug(res_GetString(*progress));
  return true;
}

// Nested loops, one level for each base table, that can be left at a row and resumed there.
bool advance(TableRecord& table, QueryState& state, std::optional<Message> progress, RowId wanted) {
  const std::size_t lastLevel = state.joins.size();
  // A new scan enters at the first table. A resumed one still stands on a found row, so it asks
  // the last level for another partner.
  std::size_t level = std::exchange(state.scan, Scan::Running) == Scan::Starting ? 0 : lastLevel;
  bool entering = false;
  while (!isCancelled(progress) && !table.closed) {
    // Taken anew for each step, so that messages from testing the condition do not count as a
    // failed read.
    const std::uint64_t pushes = err_PushCount();
    Step step = Step::NoRow;
    if (level == 0) {
      step = nextFirstRow(table, state, wanted);
    } else if (PartnerSearch& search = state.joins[level - 1].scan; entering ? search.first() : search.next()) {
      step = Step::Row;
    }
    state.failed = err_PushCount() != pushes;  // A deleted row pushes nothing.
    if (state.failed || step == Step::End) return false;

    // If row 1 has partners 4 and 9, level 0 gives 1, and level 1 gives 4 by `first`, 9 by `next`
    // and then nothing, which leads back to level 0 for row 2. A row that fails the condition is
    // followed by the next on the same level.
    entering = step == Step::Row && level < lastLevel;
    if (entering) {
      ++level;
    } else if (step == Step::Row) {
      noteCurrentRows(table, state);
      if (table.where.missing() || eval_IsTrue(table.where)) return true;
    } else if (level > 0) {
      --level;
    }
  }
  return false;
}

}  // namespace

void qry_StartScan(TableRecord& table) { qry_SeekRow(table, 1); }

void qry_SeekRow(TableRecord& table, RowId row) {
  if (table.tableType == TableType::None) return;
  if (!table.query) table.query = std::make_shared<QueryState>();
  table.query->scan = row < 1 ? Scan::Inactive : Scan::Starting;
  // One less, since the counter is raised before a row is read.
  table.query->rowCounter = row < 1 ? 0 : row - 1;
  table.query->failed = false;
}

bool qry_FetchNext(TableRecord& table, std::optional<Message> progress, RowId wanted) {
  const std::shared_ptr<QueryState> state = table.query;  // A callback may close the table.
  if (state && state->scan != Scan::Inactive && table.lockCount > 0 && advance(table, *state, progress, wanted)) {
    return true;
  }
  qry_EndScan(table);
  return false;
}

void qry_EndScan(TableRecord& table) {
  if (table.query) table.query->scan = Scan::Inactive;
}

bool qry_BeginUse(TableRecord& table) {
  const QueryResult* result = qry_ResultOf(table);
  if (!result) return true;
  OpenFile rows(result->rows, FileMode::Read);
  IndexUse index = idx_Use(*result->index, FileMode::Read);
  if (!rows || !index) return false;
  // Handed over once both are open, so a failure leaves the query state as it was.
  table.query->resultRowsUse = std::move(rows);
  table.query->resultIndexUse = std::move(index);
  return true;
}

void qry_EndUse(TableRecord& table) {
  if (!table.query) return;
  qry_EndScan(table);
  table.query->resultRowsUse = {};
  table.query->resultIndexUse = {};
  for (Join& join : table.query->joins) {
    // A closed search opens again with its next `first`.
    for (PartnerSearch* search : {&join.scan, &join.forward, &join.backward}) search->close();
  }
}

}  // namespace zeph
