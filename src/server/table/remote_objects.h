// The map store of a remote table.
#pragma once

#include <memory>

#include "server/table/remote_data.h"

namespace zeph {

// Fills the header from the map catalogue. Null when the query gives no geometry. Rows pass into the store's cache
// through `columns`, which must outlive the storage.
std::unique_ptr<ObjectStorage> rtab_InitMapStore(std::shared_ptr<RemoteDataState> state, ColumnSpan columns,
                                                 MapStoreHeader& header);

}  // namespace zeph
