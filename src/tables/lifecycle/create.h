// Making the files of a table.
#pragma once

#include <string_view>
#include <vector>

#include "tables/registry/table_record.h"

namespace zeph {

// Creates an empty table from a descriptor that the caller has filled in (name, definition file, columns, kind of data
// file) and opens it under that name. The files of an earlier table of that path are replaced all together or not at
// all; one that is open or write-protected is refused. The descriptor is left empty either way.
TableRef tab_RebuildTable(TableDescriptor& blueprint);

// The same for a native table named after its file, with a map store in the given system, if any.
TableRef tab_CreateNativeTable(std::string_view path, std::vector<ColumnDef> columns, const CoordSys* coordSys,
                               std::string_view description = {});

// Gives a writable base table an empty map file, in place of any that it has.
[[nodiscard]] bool tab_MakeMappable(TableRecord& table, const CoordSys& coordSys);
[[nodiscard]] bool tab_CreateMapStore(std::string_view name, const CoordSys& coordSys);

// Takes a table's objects from it, and deletes their files.
[[nodiscard]] bool tab_DropMapStore(std::string_view name);

}  // namespace zeph
