// Changing the rows of a remote table. Each edit is one transaction, rolled back when any of it fails.
//
// The values are those of the table's columns; a read-only column is never written. Without an object the geometry
// columns are left alone, and one of kind None makes them NULL.
#pragma once

#include <optional>
#include <vector>

#include "server/table/remote_data.h"

namespace zeph {

// Gives the new row's key. When the key column is read-only or 0, the server chooses it.
[[nodiscard]] std::optional<RowId> rtab_AddRecord(RemoteDataState& state, ConstColumnSpan columns,
                                                  const MapObject* object);

// `skipped` is empty, or has a flag for each column. With nothing to write it succeeds, and sends nothing.
[[nodiscard]] bool rtab_ModifyRecord(RemoteDataState& state, RowId row, ConstColumnSpan columns,
                                     const MapObject* object, const std::vector<bool>& skipped = {});

[[nodiscard]] bool rtab_DeleteRecord(RemoteDataState& state, RowId row);

}  // namespace zeph
