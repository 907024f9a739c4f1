// Adding, changing and deleting a row of a table together with its object and its index keys.
//
// The row is one of the table's main base table, and the object is in that one's coordinate system with its bounds up
// to date. A read-only table is refused, and an edit that fails changes nothing.
//
// Each edit opens the files and writes them out. To make many, hold a TableLock and a MapStoreAccess for writing around
// them all, and ask those whether everything was written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "frame/row_id_list.h"

namespace zeph {

class MapObject;
struct TableRecord;

// A new value for a stored column, which counts from 0, as the text that val_FromField reads.
struct FieldText {
  std::size_t column = 0;
  std::string_view text;
};

// The columns that are not given are empty.
[[nodiscard]] std::optional<RowId> tab_AddRow(TableRecord& table, std::span<const FieldText> fields,
                                              const MapObject& object);

// The columns that are not given keep their values.
[[nodiscard]] bool tab_ModifyRow(TableRecord& table, RowId row, std::span<const FieldText> fields,
                                 const MapObject& object);

enum class RowDeletion : std::uint8_t { Failed, WithoutObject, WithObject };

[[nodiscard]] RowDeletion tab_DeleteRow(TableRecord& table, RowId row);

}  // namespace zeph
