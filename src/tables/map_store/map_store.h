// The objects of one base table, wherever they live. Read them with tables/map_store/object_iterator.h.
//
//   MapStoreAccess access(store, FileMode::ReadWrite);
//   return access && mapf_AddObject(store, object, row) && access.end();
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "frame/files/file_handle.h"
#include "tables/map_store/object_storage.h"

namespace zeph {

struct ObjectCache;
struct TableDescriptor;

enum class MapStoreKind : std::uint8_t {
  None = 0,        // closed: the table has no objects
  MapFile = 1,     // a .MAP file with its .ID file
  Memory = 2,      // a list, in drawing order
  BoundsOnly = 3,  // raster and layout tables
  Remote = 4,
};

// What a store needs to know of its table. Each kind looks only at its own fields.
struct MapStoreSetup {
  // MapFile: the files lie beside this one, and their texts are in its character set.
  FileHandle definitionFile = FileHandle::None;
  // MapFile: the number of rows, all of which the .ID file is made to cover at the end of a write access.
  std::function<std::int32_t()> rowCount = {};
  // MapFile: the files are deleted when the store closes.
  bool temporary = false;
  // Memory: the row list to share with an in-memory data file; by default a new one.
  std::shared_ptr<MemTable> rows = {};
  // Remote: passed on to the registered opener.
  TableDescriptor* table = nullptr;
};

// Stays where it is made: its storage refers to its header. Destroying it closes it.
struct MapStore {
  MapStore();
  MapStore(const MapStore&) = delete;
  MapStore& operator=(const MapStore&) = delete;
  ~MapStore();

  MapStoreKind kind = MapStoreKind::None;
  MapStoreHeader header;
  std::unique_ptr<ObjectStorage> storage;
  std::shared_ptr<ObjectCache> cache;
  std::uint32_t changeCounter = 0;  // moves with every edit and every close, which ends the running walks
};

// ---- Life. Creating and opening close the store first, and leave it closed when they fail.

// Replaces the files of a MapFile store if they exist. A failure leaves none behind.
[[nodiscard]] bool mapf_Create(MapStore& store, MapStoreKind kind, const CoordSys& coordSys,
                               const MapStoreSetup& setup = {});

// A Memory store has nothing to be opened from, and fails.
[[nodiscard]] bool mapf_Open(MapStore& store, MapStoreKind kind, const MapStoreSetup& setup);

// False when pending changes could not be written; the store is closed all the same.
bool mapf_Close(MapStore& store);

// Removes the store's files, both or neither, and closes it. After a failure it is still open.
[[nodiscard]] bool mapf_DeleteFiles(MapStore& store);

// Copies the store's files to `path`, each with its own extension. A Memory store cannot be copied.
[[nodiscard]] bool mapf_CopyFiles(MapStore& store, std::string_view path);

// The .MAP and the .ID file of a MapFile store, else none: for deleting or replacing all of a table's files as one set.
std::vector<FileHandle> mapf_GetFiles(const MapStore& store);

// Opens the storage of a remote table and fills in the header, which outlives it. Null on failure.
using RemoteStorageOpener = std::unique_ptr<ObjectStorage> (*)(TableDescriptor& table, MapStoreHeader& header);
void mapf_RegisterRemoteStorage(RemoteStorageOpener opener);

// ---- Access. Objects are read within an access of either mode, and edited within one for ReadWrite. Accesses nest.

[[nodiscard]] bool mapf_BeginAccess(MapStore& store, FileMode mode);

// Writes the edits made so far. When that fails those not written yet are undone, on the disk and in the store.
bool mapf_EndAccess(MapStore& store);

class [[nodiscard]] MapStoreAccess {
 public:
  MapStoreAccess() = default;
  MapStoreAccess(MapStore& store, FileMode mode) : store_(mapf_BeginAccess(store, mode) ? &store : nullptr) {}
  MapStoreAccess(MapStoreAccess&& other) noexcept : store_(other.store_) { other.store_ = nullptr; }
  MapStoreAccess& operator=(MapStoreAccess&& other) noexcept;
  ~MapStoreAccess();

  explicit operator bool() const { return store_ != nullptr; }
  // Ends the access now, and says whether it had begun and everything was written. Whoever edits must ask.
  [[nodiscard]] bool end();

 private:
  MapStore* store_ = nullptr;
};

// ---- Edits. Each ends the running walks, and one that fails changes nothing else. Only MapFile and Memory stores can
// be edited. The object's bounds must be up to date. A text without a string succeeds without being stored; a polyline
// or region without sections is refused.

[[nodiscard]] bool mapf_AddObject(MapStore& store, const MapObject& object, std::int32_t rowId,
                                  ListPosition position = kAttachById);

// Adds the object when the row has none.
[[nodiscard]] bool mapf_ModifyObject(MapStore& store, const MapObject& object, std::int32_t rowId,
                                     ListPosition position = kKeepPlace);

// Succeeds also when the row has no object.
[[nodiscard]] bool mapf_DeleteObject(MapStore& store, std::int32_t rowId);

// ---- Queries

// Within an access. Always false for a remote store.
bool mapf_RowHasObject(MapStore& store, std::int32_t rowId);

// Within an access: the rows that the .ID file of a MapFile store has entries for; nothing for other kinds.
std::optional<std::int32_t> mapf_GetIdRowCount(const MapStore& store);

// Within an access: the .ID entries of a MapFile store that lead to a record; nothing for other kinds, or when the file
// cannot be read.
std::optional<std::uint32_t> mapf_GetIdObjectCount(const MapStore& store);

// Within an access: the first row past `row` whose .ID entry in a MapFile store leads to a live record of that row; 0
// when there is none, and for other kinds.
std::int32_t mapf_FirstRecordedRowAfter(MapStore& store, std::int32_t row);

inline const CoordSys& mapf_GetCoordSys(const MapStore& store) { return store.header.coordSys; }
inline std::uint32_t mapf_GetObjectCount(const MapStore& store) { return store.header.counts.total(); }
inline std::uint32_t mapf_GetPointCount(const MapStore& store) { return store.header.counts.points; }
inline std::uint32_t mapf_GetLineCount(const MapStore& store) { return store.header.counts.lines; }
inline std::uint32_t mapf_GetRegionCount(const MapStore& store) { return store.header.counts.regions; }
inline std::uint32_t mapf_GetOtherCount(const MapStore& store) { return store.header.counts.others; }

// Nothing until an object is stored or the rectangle is set.
std::optional<Rect32> mapf_GetBounds(const MapStore& store);
std::optional<Rect32> mapf_GetExtent(const MapStore& store);

// A typical area that holds objects: of a map file one block's, else the bounds; a million each way for want of either.
Rect32 mapf_GetObjectBounds(MapStore& store);

// Takes effect, and is true, only for a BoundsOnly store or a Memory store without objects.
bool mapf_SetCoordSys(MapStore& store, const CoordSys& coordSys);
// Takes effect, and is true, only for a BoundsOnly store.
bool mapf_SetBounds(MapStore& store, const Rect32& bounds);
void mapf_SetExtent(MapStore& store, const Rect32& extent);

// ---- The object cache of a remote store

// The cached rows with their objects (tables/memory/mem_table.h), to read values from and to keep in step with edits.
// Null while nothing is cached or the cache is being loaded.
MemTable* mapf_GetCachedRows(const MapStore& store);

// Has the next walk read from the server again.
void mapf_InvalidateCache(MapStore& store);

}  // namespace zeph
