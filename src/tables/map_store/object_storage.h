// What a map store asks of the place where its objects live.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "csys/coord_sys.h"
#include "geometry/map_object.h"
#include "platform/system/file_system.h"

namespace zeph {

class MemTable;

// Whether a read must include the points, the string or the chart items. A map file is much faster without them.
enum class WithCoords : bool { No, Yes };

struct ObjectCounts {
  std::uint32_t points = 0;
  std::uint32_t lines = 0;    // lines, arcs and polylines
  std::uint32_t regions = 0;  // regions, rectangles, rounded rectangles and ellipses
  std::uint32_t others = 0;

  std::uint32_t total() const { return points + lines + regions + others; }
  bool operator==(const ObjectCounts&) const = default;
};

// What a store knows about its objects as a whole.
struct MapStoreHeader {
  Rect32 bounds{};  // of every object ever stored: they never shrink
  Rect32 extent{};  // a raster's image rectangle
  ObjectCounts counts;
  std::uint32_t largestSize = 0;  // of the coordinate data of one object, in bytes
  CoordSys coordSys{};
  bool changed = false;  // since it was last written
};

// Where an object goes in the drawing order of an in-memory store. Other stores ignore it. From 0 up it is the number
// of objects before it.
using ListPosition = std::int32_t;
inline constexpr ListPosition kPlaceLast = -1;
inline constexpr ListPosition kKeepPlace = -2;
inline constexpr ListPosition kAttachById = -3;        // to the attribute row of that id; last when there is none
inline constexpr ListPosition kAttachByPosition = -4;  // to the n-th row of the list, n being the row id

enum class WalkOrder : std::uint8_t {
  Stored,
  Bands,  // a map file visits neighbouring blocks in strips, to and fro
};

enum class WalkStep : std::uint8_t { Object, End, Failed };

// One pass over the objects of a storage. It is never advanced after the storage has changed or gone, but it may be
// destroyed later than the storage.
class ObjectWalk {
 public:
  virtual ~ObjectWalk() = default;

  // Refills `object`, whose `user` word becomes its row id.
  virtual WalkStep next(WithCoords coords, MapObject& object) = 0;

  // Of the object last read, in a storage that keeps a list.
  virtual ListPosition position() const { return kPlaceLast; }
};

// The attribute rows behind a storage whose objects are worth caching. They are cached along with the objects.
class CachedRowSource {
 public:
  virtual ~CachedRowSource() = default;

  // Bracket the loading of the cache.
  [[nodiscard]] virtual bool lockRows() = 0;
  virtual void unlockRows() = 0;

  // Reads the row whose object a walk has just delivered, and appends its values to `cache` with the object, under the
  // same id.
  [[nodiscard]] virtual bool copyRow(std::int32_t rowId, const MapObject& object, MemTable& cache) = 0;
};

// The outcome of an edit that succeeded.
struct StoredEdit {
  ObjType removed = ObjType::None;  // the kind of the object that the row had
  Rect32 bounds{};                  // under which the new object is filed
  std::uint32_t size = 0;           // what it counts for MapStoreHeader::largestSize
};

// Destroying a storage closes it. One that cannot be edited need only override the two ways of reading.
class ObjectStorage {
 public:
  virtual ~ObjectStorage() = default;

  // Accesses nest. `reloaded` is set when the objects are no longer those that running walks began on.
  [[nodiscard]] virtual bool beginAccess(FileMode /*mode*/, bool& /*reloaded*/) { return true; }
  [[nodiscard]] virtual bool endAccess(bool& /*reloaded*/) { return true; }

  // Over the objects whose bounds meet `area`, or over all. Null on failure.
  virtual std::unique_ptr<ObjectWalk> beginWalk(const std::optional<Rect32>& area, WalkOrder order) = 0;
  [[nodiscard]] virtual bool fetch(std::int32_t rowId, WithCoords coords, MapObject& object) = 0;
  virtual bool rowHasObject(std::int32_t /*rowId*/) { return false; }

  // An edit that fails changes nothing.
  virtual std::optional<StoredEdit> add(const MapObject&, std::int32_t /*rowId*/, ListPosition) { return {}; }
  virtual std::optional<StoredEdit> replace(const MapObject&, std::int32_t /*rowId*/, ListPosition) { return {}; }
  virtual std::optional<StoredEdit> remove(std::int32_t /*rowId*/) { return {}; }

  // Non-null to have the store keep an object cache.
  virtual CachedRowSource* cachedRows() { return nullptr; }
};

}  // namespace zeph
