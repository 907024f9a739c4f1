// The objects and rows that a remote store last read for an area, kept so that redrawing needs no server.
#pragma once

#include <memory>
#include <optional>

#include "tables/map_store/object_storage.h"

namespace zeph {

// Shared with the walks that use it, which may outlive the store.
struct ObjectCache {
  explicit ObjectCache(CachedRowSource& rowSource) : source(&rowSource) {}

  bool covers(const Rect32& wanted) const { return area && !loading && rect_Inside32(wanted, *area); }
  bool isInUse() const { return loading || rows.use_count() > 1; }

  CachedRowSource* source;     // null once the store has closed
  std::optional<Rect32> area;  // nothing while the rows are not to be trusted
  std::shared_ptr<MemTable> rows;
  bool loading = false;
};

// Wraps a walk over `area` so that it fills the cache anew. Returns the walk itself when the rows cannot be locked.
std::unique_ptr<ObjectWalk> mapf_LoadCache(std::shared_ptr<ObjectCache> cache, const Rect32& area,
                                           std::unique_ptr<ObjectWalk> walk);

// Ends a load that is under way, and leaves nothing cached by it.
void mapf_AbortCacheLoad(ObjectCache& cache);

}  // namespace zeph
