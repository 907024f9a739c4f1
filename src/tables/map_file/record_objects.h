// Map objects as records, and records as map objects. Coordinate data are left to coord_data.h.
#pragma once

#include <optional>

#include "tables/map_file/map_file.h"
#include "tables/map_file/record.h"

namespace zeph {

// The record of an object, but for its row id, its styles and the position of its coordinate data. A text must be in
// the file's character set. Nothing for an object that no record can hold.
[[nodiscard]] std::optional<Record> mapf_RecordOf(const MapObject& object);

// Gives the record the object's styles, each of which gains a use.
[[nodiscard]] bool mapf_EnterStyles(MapFile& file, const MapObject& object, Record& record);
[[nodiscard]] bool mapf_ReleaseStyles(MapFile& file, const Record& record);

// Refills the object, with its coordinate data omitted.
void mapf_ObjectOf(const StyleTables& styles, const Record& record, MapObject& object);

}  // namespace zeph
