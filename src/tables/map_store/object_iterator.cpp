/*
 * Reads a store's objects by walk or by row id, from the cached rows where they serve and else
 * from the storage. Every way to begin a walk ends in one helper that notes the store's change
 * counter, and each step gives up once that has moved. Having no walk is not an error in itself;
 * the failed flag tells an error from the end.
 */
#include "tables/map_store/object_iterator.h"

#include "csys/converter.h"
#include "frame/styles/device_resolution.h"
#include "tables/map_store/object_cache.h"
#include "tables/memory/memory_storages.h"

namespace zeph {
namespace {

constexpr int kTolerancePoints = 18;

Rect32 widened(const Rect32& area, const CSysConverter* tolerance) {
  if (!tolerance) return area;
  // With 72 points to the inch and a resolution of 96, this is 18 * 96 / 72 / 2 = 12 pixels.
  const int pixels = kTolerancePoints * dev_GetResolution().y / kPointsPerInch / 2;
  return rect_Inflate32(area, xform_DeviceDistXToSys(pixels, *tolerance), xform_DeviceDistYToSys(pixels, *tolerance));
}

bool begin(ObjectIterator& iterator, MapStore& store, const std::optional<Rect32>& area, WalkOrder order) {
  // Also destroys the iterator's earlier walk, so a cache load it had not finished is aborted
  // before the cache is consulted below.
  iterator = {.area = area, .changeCounter = store.changeCounter};
  if (!store.storage || (area && !rect_Overlap32(*area, store.header.bounds))) return true;

  const bool cached = area && store.cache && store.cache->covers(*area);
  iterator.walk = cached ? mtab_IterBegin(store.cache->rows, area) : store.storage->beginWalk(area, order);
  iterator.failed = !iterator.walk;
  return !iterator.failed;
}

}  // namespace

bool mapf_IterBegin(ObjectIterator& iterator, MapStore& store, WalkOrder order) {
  return begin(iterator, store, std::nullopt, order);
}

bool mapf_IterBeginRect(ObjectIterator& iterator, MapStore& store, const Rect32& area, const CSysConverter* tolerance) {
  return begin(iterator, store, widened(area, tolerance), WalkOrder::Stored);
}

bool mapf_IterBeginRectCached(ObjectIterator& iterator, MapStore& store, const Rect32& area,
                              const CSysConverter* tolerance) {
  if (!mapf_IterBeginRect(iterator, store, area, tolerance)) return false;
  // A walk that is served from the cache is one of its users.
  if (iterator.walk && store.cache && !store.cache->isInUse()) {
    // The widened area is recorded, as that is what the walk reads; the same request then finds
    // itself covered next time.
    iterator.walk = mapf_LoadCache(store.cache, *iterator.area, std::move(iterator.walk));
  }
  return true;
}

bool mapf_IterNext(ObjectIterator& iterator, MapStore& store, WithCoords coords, MapObject& object) {
  if (iterator.walk && iterator.changeCounter == store.changeCounter) {
    const WalkStep step = iterator.walk->next(coords, object);
    if (step == WalkStep::Object) return true;
    iterator.failed = step == WalkStep::Failed;
  }
  // Destroying the walk at its end is also what completes a cache load and unlocks the rows. After
  // an edit or a close it is destroyed without another step.
  iterator.walk.reset();
  return false;
}

bool mapf_FetchObject(MapStore& store, std::int32_t rowId, WithCoords coords, MapObject& object) {
  // The cache holds one area only, and perhaps just part of it during a load, so a miss proves
  // nothing and the storage is asked.
  if (store.cache && store.cache->area && mtab_FetchObject(*store.cache->rows, rowId, object)) return true;
  return store.storage && store.storage->fetch(rowId, coords, object);
}

bool mapf_FetchObject(const ObjectIterator& iterator, MapStore& store, std::int32_t rowId, WithCoords coords,
                      MapObject& object) {
  // `object` is refilled even when it lies outside the area and the answer is false.
  return mapf_FetchObject(store, rowId, coords, object) &&
         (!iterator.area || rect_Overlap32(object.mbr, *iterator.area));
}

}  // namespace zeph
