// The rows of a view: every combination of its tables' rows that meets its condition, in the order of the first table.
// Other tables yield their own rows. The table must be locked, and the last unlock ends the scan.
//
//   for (qry_StartScan(view); qry_FetchNext(view);) use(tab_EvalColumn(view.columns[0]));
#pragma once

#include <optional>

#include "frame/message.h"
#include "frame/row_id_list.h"

namespace zeph {

struct TableRecord;

void qry_StartScan(TableRecord& table);

// Starts at a row of the first table.
void qry_SeekRow(TableRecord& table, RowId row);

// Puts every base table on the next row. False, ending the scan, at the end, on an error and, given a `wanted` row,
// when the first table would leave that row. With a `progress` text the host's cancel callback can end it too.
[[nodiscard]] bool qry_FetchNext(TableRecord& table, std::optional<Message> progress = {}, RowId wanted = 0);

void qry_EndScan(TableRecord& table);

}  // namespace zeph
