// The stored indexes of a table's columns.
#pragma once

#include <cstddef>

#include "tables/index/index_file.h"

namespace zeph {

struct TableDescriptor;

// Whether the table's files may be changed to index a column: not those of a read-only table, nor an index file that
// could not be opened. Rows in memory or on a server have no stored indexes.
bool idx_CanBuildColumnIndex(const TableDescriptor& descriptor);

// The column's entry in `descriptor.indexFile`. An index that is missing is built and recorded in the definition; the
// host's cancel callback can stop that. Null on failure, which leaves no part of a new index behind.
IndexEntry* idx_GetOrBuildColumnIndex(TableDescriptor& descriptor, std::size_t column, bool unique = false);

// Other programs write to an Access database. When it is newer than the index file, the indexes are built anew, or
// given up if that cannot be done.
void idx_RefreshAccessIndexes(TableDescriptor& descriptor);

}  // namespace zeph
