/*
 * Tries the edited runs in ascending order, then moves the frontier past taken ones, and forgets
 * both when the store's change counter is not the one last noted.
 */
#include "display/annotations/free_ids.h"

#include "tables/map_store/map_store.h"

namespace zeph {

RowId FreeIds::find(MapStore& store) {
  check(store);
  while (!edited_.empty() && !isFree(store, *edited_.begin())) edited_.erase(edited_.begin());
  if (!edited_.empty()) return *edited_.begin();

  while (!isFree(store, frontier_)) frontier_ += length_;
  return frontier_;
}

void FreeIds::check(const MapStore& store) {
  if (store.changeCounter != changeCounter_) *this = FreeIds(length_);
}

void FreeIds::edited(const MapStore& store, RowId first) {
  // Runs from the frontier on need no entry, as the search reaches them anyway: with length 2 and
  // the frontier at 7, a deletion at 3 is noted and one at 7 is not.
  if (first >= 1 && first < frontier_) edited_.insert(first);
  changeCounter_ = store.changeCounter;
}

bool FreeIds::isFree(MapStore& store, RowId first) const {
  for (RowId id = first; id < first + length_; ++id) {
    if (mapf_RowHasObject(store, id)) return false;
  }
  return true;
}

}  // namespace zeph
