/*
 * Routes every call on a table's objects to the storage that the store holds, and keeps the header
 * and the change counter in step with the outcome. A store is created or opened, edited within
 * accesses, and closed, which empties the header and leaves the kind None. Requests that only map
 * files can answer go through one cast helper, and the other kinds get a neutral answer. Adding
 * and replacing share one path, which turns the storage's report into bounds, counts and the
 * changed mark.
 */
#include "tables/map_store/map_store.h"

#include <algorithm>
#include <new>

#include "messages/map_store.h"
#include "messages/runtime.h"
#include "tables/map_file/file_storage.h"
#include "tables/map_store/object_cache.h"
#include "tables/memory/memory_storages.h"

namespace zeph {
namespace {

constexpr Rect32 kFallbackBounds = {-1'000'000, -1'000'000, 1'000'000, 1'000'000};

// Shared by all stores. While it is null, opening a Remote store gets no storage and so fails.
RemoteStorageOpener openRemoteStorage = nullptr;

// The kind alone vouches for the cast, so it may be MapFile only while the storage is a
// FileStorage. Null for every other kind, a closed store included.
FileStorage* fileStorageOf(const MapStore& store) {
  return store.kind == MapStoreKind::MapFile ? static_cast<FileStorage*>(store.storage.get()) : nullptr;
}

// Ends creating or opening.
bool settle(MapStore& store, MapStoreKind kind, bool succeeded) {
  // The kind is set before the close: with None, mapf_Close does not ask a half-made file storage
  // to save, and just drops it.
  store.kind = succeeded ? kind : MapStoreKind::None;
  if (!succeeded) mapf_Close(store);
  return succeeded;
}

// Writing takes memory, and a destructor must not throw.
void finishQuietly(bool (*finish)(MapStore&), MapStore& store) noexcept {
  // The result of `finish` is lost here, so whoever must know whether the edits were written has
  // to end or close explicitly. An exception other than bad_alloc would end the program, as the
  // function is noexcept.
  try {
    finish(store);
  } catch (const std::bad_alloc&) {
    err_Push(Severity::Error, msg::OutOfMemory);
  }
}

// None would fall under the others, so callers sort it out first.
std::uint32_t& countOf(ObjectCounts& counts, ObjType type) {
  switch (type) {
    case ObjType::Point: return counts.points;
    case ObjType::Line:
    case ObjType::Arc:
    case ObjType::Polyline: return counts.lines;
    case ObjType::Region:
    case ObjType::Rectangle:
    case ObjType::RoundedRectangle:
    case ObjType::Ellipse: return counts.regions;
    default: return counts.others;
  }
}

// Bounds of all zeros are real when they are those of a point at the origin.
bool hasBounds(const MapStore& store) {
  // A Memory store with one point at the origin has zero bounds and a total of 1, so its bounds
  // are real; with a total of 0 they are not. For a Remote store the counts prove nothing, and
  // zero bounds mean none.
  const bool countsObjects = store.kind != MapStoreKind::Remote;
  return !rect_IsZero32(store.header.bounds) || (countsObjects && store.header.counts.total() > 0);
}

void noteRemoved(MapStoreHeader& header, ObjType type) {
  if (type == ObjType::None) return;
  // The counts are unsigned: taking one from 0 would wrap to 4294967295 and spoil the total.
  if (std::uint32_t& count = countOf(header.counts, type); count > 0) --count;
  header.changed = true;
}

using PutObject = std::optional<StoredEdit> (ObjectStorage::*)(const MapObject&, std::int32_t, ListPosition);

bool putObject(MapStore& store, PutObject put, const MapObject& object, std::int32_t rowId, ListPosition position) {
  // Counted before the outcome is known, so that running walks end even when the edit is refused.
  ++store.changeCounter;
  if (object.kind() == ObjType::Text && object.text().string.empty()) return true;
  if (obj_HasNoSections(object)) return fail(msg::ObjectHasNoPoints);
  // Calling through the member pointer still reaches the override of the actual storage. Without a
  // storage, as in a BoundsOnly store, the edit fails.
  const auto edit = store.storage ? (*store.storage.*put)(object, rowId, position) : std::nullopt;
  if (!edit) return false;

  MapStoreHeader& header = store.header;
  if (object.kind() != ObjType::None) {
    // Must come before the count goes up. For a first object at (100, 100, 200, 200) there are no
    // bounds yet, so its own are taken; were it counted already, the zero rectangle would pass for
    // real and draw the origin in.
    header.bounds = hasBounds(store) ? rect_Union32(header.bounds, edit->bounds) : edit->bounds;
    header.largestSize = std::max(header.largestSize, edit->size);
    ++countOf(header.counts, object.kind());
    header.changed = true;
  }
  // Replacing a line by a region has raised the regions by one and now lowers the lines by one, so
  // the total stays. Storing an object of kind None only lowers.
  noteRemoved(header, edit->removed);
  return true;
}

}  // namespace

MapStore::MapStore() = default;

MapStore::~MapStore() { finishQuietly(mapf_Close, *this); }

bool mapf_Create(MapStore& store, MapStoreKind kind, const CoordSys& coordSys, const MapStoreSetup& setup) {
  // When the old contents cannot be saved nothing new is created, yet the store is closed by then.
  if (!mapf_Close(store)) return false;
  // After the close, which empties the header, and before the file storage is made, which is
  // handed that header.
  store.header.coordSys = coordSys;
  if (kind == MapStoreKind::MapFile) store.storage = FileStorage::create(store.header, setup);
  if (kind == MapStoreKind::Memory) store.storage = mtab_CreateStore(setup.rows);
  // BoundsOnly and Remote stores are created without a storage; MapFile and Memory fail without
  // one.
  return settle(store, kind, store.storage || kind == MapStoreKind::BoundsOnly || kind == MapStoreKind::Remote);
}

bool mapf_Open(MapStore& store, MapStoreKind kind, const MapStoreSetup& setup) {
  if (!mapf_Close(store)) return false;
  if (kind == MapStoreKind::MapFile) store.storage = FileStorage::open(store.header, setup);
  if (kind == MapStoreKind::Remote && openRemoteStorage && setup.table) {
    store.storage = openRemoteStorage(*setup.table, store.header);
  }
  // The cache points into the storage, so it is made after it and must be cut off before the
  // storage goes.
  if (CachedRowSource* rows = store.storage ? store.storage->cachedRows() : nullptr) {
    store.cache = std::make_shared<ObjectCache>(*rows);
  }
  return settle(store, kind, store.storage || kind == MapStoreKind::BoundsOnly);
}

bool mapf_Close(MapStore& store) {
  // Walks compare this counter before they touch the storage, so none of them reads on after the
  // close.
  ++store.changeCounter;
  FileStorage* files = fileStorageOf(store);
  const bool saved = !files || files->close();
  // A walk may hold the cache longer than the store does. A load under way is ended first, because
  // that unlocks the rows through `source`; only then is the pointer cleared.
  if (const auto cache = std::move(store.cache)) {
    mapf_AbortCacheLoad(*cache);
    cache->source = nullptr;
  }
  // The storage refers to the header, so it is destroyed before the header is emptied.
  store.storage.reset();
  store.kind = MapStoreKind::None;
  store.header = {};
  return saved;
}

bool mapf_DeleteFiles(MapStore& store) {
  FileStorage* files = fileStorageOf(store);
  // When the files cannot be deleted the close is skipped, and the store stays usable. A store of
  // another kind is just closed.
  return (!files || files->deleteFiles()) && mapf_Close(store);
}

bool mapf_CopyFiles(MapStore& store, std::string_view path) {
  FileStorage* files = fileStorageOf(store);
  // Kinds without files succeed with nothing copied. Memory fails, since its objects would be
  // missing from the copy.
  return files ? files->copyFiles(path) : store.kind != MapStoreKind::Memory;
}

std::vector<FileHandle> mapf_GetFiles(const MapStore& store) {
  const FileStorage* files = fileStorageOf(store);
  return files ? files->files() : std::vector<FileHandle>();
}

void mapf_RegisterRemoteStorage(RemoteStorageOpener opener) { openRemoteStorage = opener; }

bool mapf_BeginAccess(MapStore& store, FileMode mode) {
  bool reloaded = false;
  // A store without a storage has nothing to lock, so its access begins at once.
  const bool begun = !store.storage || store.storage->beginAccess(mode, reloaded);
  // Looked at even when the access could not begin, since the objects may have been replaced all
  // the same.
  if (reloaded) ++store.changeCounter;
  return begun;
}

bool mapf_EndAccess(MapStore& store) {
  bool reloaded = false;
  const bool ended = !store.storage || store.storage->endAccess(reloaded);
  if (reloaded) ++store.changeCounter;
  return ended;
}

MapStoreAccess& MapStoreAccess::operator=(MapStoreAccess&& other) noexcept {
  // `taken` leaves with the access held before and ends it on return, by which time the new one
  // has long begun. Assigning an access to itself gives it back unchanged.
  MapStoreAccess taken(std::move(other));
  std::swap(store_, taken.store_);
  return *this;
}

MapStoreAccess::~MapStoreAccess() {
  if (store_) finishQuietly(mapf_EndAccess, *store_);
}

// The pointer is cleared before the access ends, so the destructor cannot end it a second time. A
// second call returns false.
bool MapStoreAccess::end() { return store_ && mapf_EndAccess(*std::exchange(store_, nullptr)); }

bool mapf_AddObject(MapStore& store, const MapObject& object, std::int32_t rowId, ListPosition position) {
  return putObject(store, &ObjectStorage::add, object, rowId, position);
}

bool mapf_ModifyObject(MapStore& store, const MapObject& object, std::int32_t rowId, ListPosition position) {
  return putObject(store, &ObjectStorage::replace, object, rowId, position);
}

bool mapf_DeleteObject(MapStore& store, std::int32_t rowId) {
  ++store.changeCounter;
  const auto edit = store.storage ? store.storage->remove(rowId) : std::nullopt;
  // An edit that removed nothing still succeeds, and leaves the header alone.
  if (edit) noteRemoved(store.header, edit->removed);
  return edit.has_value();
}

bool mapf_RowHasObject(MapStore& store, std::int32_t rowId) {
  return store.storage && store.storage->rowHasObject(rowId);
}

std::optional<std::int32_t> mapf_GetIdRowCount(const MapStore& store) {
  const FileStorage* files = fileStorageOf(store);
  return files ? std::optional(files->idRowCount()) : std::nullopt;
}

std::optional<std::uint32_t> mapf_GetIdObjectCount(const MapStore& store) {
  const FileStorage* files = fileStorageOf(store);
  return files ? files->idObjectCount() : std::nullopt;
}

std::int32_t mapf_FirstRecordedRowAfter(MapStore& store, std::int32_t row) {
  FileStorage* files = fileStorageOf(store);
  return files ? files->firstRecordedRowAfter(row) : 0;
}

std::optional<Rect32> mapf_GetBounds(const MapStore& store) {
  return hasBounds(store) ? std::optional(store.header.bounds) : std::nullopt;
}

std::optional<Rect32> mapf_GetExtent(const MapStore& store) {
  return rect_IsZero32(store.header.extent) ? std::nullopt : std::optional(store.header.extent);
}

Rect32 mapf_GetObjectBounds(MapStore& store) {
  // Takes an access of its own, so callers need none; within theirs it nests.
  const MapStoreAccess access(store, FileMode::Read);
  if (!access) return kFallbackBounds;
  if (const FileStorage* files = fileStorageOf(store)) {
    const Rect32 sample = files->sampleBounds();
    return rect_IsZero32(sample) ? kFallbackBounds : sample;
  }
  return rect_IsEmpty32(store.header.bounds) ? kFallbackBounds : store.header.bounds;
}

bool mapf_SetCoordSys(MapStore& store, const CoordSys& coordSys) {
  // Coordinates already stored would change their meaning, so a Memory list must be empty. A
  // closed store is refused too.
  const bool emptyList = store.kind == MapStoreKind::Memory && mapf_GetObjectCount(store) == 0;
  if (store.kind != MapStoreKind::BoundsOnly && !emptyList) return false;
  // The bounds of objects that are gone mean nothing in another system.
  if (emptyList && !csys_Equal(coordSys, store.header.coordSys)) store.header.bounds = {};
  store.header.coordSys = coordSys;
  store.header.changed = true;
  return true;
}

bool mapf_SetBounds(MapStore& store, const Rect32& bounds) {
  if (store.kind != MapStoreKind::BoundsOnly) return false;
  store.header.bounds = bounds;
  store.header.changed = true;
  return true;
}

void mapf_SetExtent(MapStore& store, const Rect32& extent) {
  store.header.extent = extent;
  store.header.changed = true;
}

MemTable* mapf_GetCachedRows(const MapStore& store) {
  // The plain pointer does not count as a user of the rows, so the next load may clear or replace
  // them under it. Fetch it anew rather than keep it.
  return store.cache && store.cache->area && !store.cache->loading ? store.cache->rows.get() : nullptr;
}

void mapf_InvalidateCache(MapStore& store) {
  // Only the area goes: the rows stay for walks that still read them, and a load under way stops
  // copying.
  if (store.cache) store.cache->area.reset();
}

}  // namespace zeph
