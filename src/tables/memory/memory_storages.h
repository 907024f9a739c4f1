// The two sides of a list of rows in memory. Closing one drops what it put into the rows; the list lives as long as
// either refers to it.
//
//   DataFile data(DataFileKind::Memory);
//   return dat_CreateFile(data, columns) &&
//          mapf_Create(store, MapStoreKind::Memory, coordSys, {.rows = mtab_GetRows(data)});
#pragma once

#include <memory>

#include "tables/data/data_file.h"
#include "tables/memory/mem_table.h"

namespace zeph {

// The attribute side of a new list, or of one that exists. Appending gives a row the list's next id.
std::unique_ptr<RowStorage> mtab_OpenRows(std::shared_ptr<MemTable> table = {});

// The list of a data file of the Memory kind; null for another kind, or a closed file.
std::shared_ptr<MemTable> mtab_GetRows(const DataFile& data);

// The object side of a new list, or of one that exists.
std::unique_ptr<ObjectStorage> mtab_CreateStore(std::shared_ptr<MemTable> table = {});

// In list order. It ends early when a row is removed or moved.
std::unique_ptr<ObjectWalk> mtab_IterBegin(std::shared_ptr<const MemTable> table, const std::optional<Rect32>& area);

}  // namespace zeph
