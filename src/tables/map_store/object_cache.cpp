/*
 * Fills the object cache as a by-product of an ordinary walk. mapf_LoadCache empties the cache,
 * locks the rows and wraps the walk, and the wrapper copies each object with its row as it passes.
 * Only a walk read to its end can leave the area set, which is what makes the cache usable.
 */
#include "tables/map_store/object_cache.h"

#include "tables/memory/mem_table.h"

namespace zeph {
namespace {

void endLoad(ObjectCache& cache) {
  // The flag is cleared first, so a second call does nothing. A wrapper that outlives the store
  // relies on that, as `source` is null by then.
  if (std::exchange(cache.loading, false)) cache.source->unlockRows();
}

class LoadingWalk final : public ObjectWalk {
 public:
  LoadingWalk(std::shared_ptr<ObjectCache> cache, std::unique_ptr<ObjectWalk> walk)
      : cache_(std::move(cache)), walk_(std::move(walk)) {}

  ~LoadingWalk() override {
    walk_.reset();
    complete_ ? endLoad(*cache_) : mapf_AbortCacheLoad(*cache_);
  }

  WalkStep next(WithCoords coords, MapObject& object) override {
    // Later walks may want the coordinates, even if this one does not.
    const WalkStep step = walk_->next(cache_->area ? WithCoords::Yes : coords, object);
    complete_ = step == WalkStep::End;
    if (step != WalkStep::Object || !cache_->area) return step;

    // A failed copy costs the cache, not the walk: the caller still gets this object and those
    // after it.
    if (!cache_->source->copyRow(static_cast<std::int32_t>(object.user), object, *cache_->rows)) cache_->area.reset();
    return step;
  }

 private:
  std::shared_ptr<ObjectCache> cache_;
  std::unique_ptr<ObjectWalk> walk_;
  bool complete_ = false;
};

}  // namespace

std::unique_ptr<ObjectWalk> mapf_LoadCache(std::shared_ptr<ObjectCache> cache, const Rect32& area,
                                           std::unique_ptr<ObjectWalk> walk) {
  cache->area.reset();
  // The count is 0 before the first load and above 1 while a walk reads the rows; both call for a
  // new table.
  if (cache->rows.use_count() != 1) cache->rows = std::make_shared<MemTable>();
  cache->rows->clear();
  if (!cache->source->lockRows()) return walk;
  cache->loading = true;
  cache->area = area;
  return std::make_unique<LoadingWalk>(std::move(cache), std::move(walk));
}

void mapf_AbortCacheLoad(ObjectCache& cache) {
  if (cache.loading) cache.area.reset();
  endLoad(cache);
}

}  // namespace zeph
