// Reading the objects of a map store, within an access.
//
//   ObjectIterator iterator;
//   MapObject object;  // refilled, so that reading allocates nothing once it has grown
//   if (!mapf_IterBeginRect(iterator, store, area)) return false;
//   while (mapf_IterNext(iterator, store, WithCoords::Yes, object)) draw(object);
//   return !iterator.failed;
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "tables/map_store/map_store.h"

namespace zeph {

struct CSysConverter;

// One walk over a store. It may be moved, begun again, and destroyed at any time, even after the store.
struct ObjectIterator {
  std::unique_ptr<ObjectWalk> walk;  // none once the walk is over
  std::optional<Rect32> area;
  std::uint32_t changeCounter = 0;  // the store's, when the walk began
  bool failed = false;              // the walk ended early on an error, which has been pushed
};

// Over all objects.
[[nodiscard]] bool mapf_IterBegin(ObjectIterator& iterator, MapStore& store, WalkOrder order = WalkOrder::Stored);

// Over the objects whose bounds meet or touch `area`. With a converter to a display, the area is first widened on each
// side by half of an 18-point pen, so that symbols and wide lines just outside it are found too.
[[nodiscard]] bool mapf_IterBeginRect(ObjectIterator& iterator, MapStore& store, const Rect32& area,
                                      const CSysConverter* tolerance = nullptr);

// The same, and a store with a cache keeps what it reads. A walk that is not taken to its end leaves nothing cached.
[[nodiscard]] bool mapf_IterBeginRectCached(ObjectIterator& iterator, MapStore& store, const Rect32& area,
                                            const CSysConverter* tolerance = nullptr);

// Refills `object`, whose `user` word becomes its row id. False at the end, on an error, and once the store has been
// edited. An in-memory row that has values but no object comes as an object of kind None.
[[nodiscard]] bool mapf_IterNext(ObjectIterator& iterator, MapStore& store, WithCoords coords, MapObject& object);

// Where the object last read stands in an in-memory store: one added at this position goes just before it.
inline ListPosition mapf_IterPosition(const ObjectIterator& iterator) {
  return iterator.walk ? iterator.walk->position() : kPlaceLast;
}

inline void mapf_IterEnd(ObjectIterator& iterator) { iterator = {}; }

// The object of one row; false when it has none. It needs no walk, and disturbs none.
[[nodiscard]] bool mapf_FetchObject(MapStore& store, std::int32_t rowId, WithCoords coords, MapObject& object);

// The same, but an object outside the iterator's area counts as none.
[[nodiscard]] bool mapf_FetchObject(const ObjectIterator& iterator, MapStore& store, std::int32_t rowId,
                                    WithCoords coords, MapObject& object);

}  // namespace zeph
