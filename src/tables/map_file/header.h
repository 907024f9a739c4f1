// The front of a map file: the record lengths and the header.
#pragma once

#include "tables/map_file/map_file.h"
#include "tables/map_store/object_storage.h"

namespace zeph {

// Writes the front of an empty file, in the store's coordinate system.
[[nodiscard]] bool mapf_NewHeader(MapFile& file, const MapStoreHeader& store);

// Reads a header of any version, and the style tables. The store's header changes only on success.
[[nodiscard]] bool mapf_ReadHeader(MapFile& file, MapStoreHeader& store);

// Keeps the file's version, and the stored form of its coordinate system.
[[nodiscard]] bool mapf_WriteHeader(MapFile& file, const MapStoreHeader& store);

}  // namespace zeph
