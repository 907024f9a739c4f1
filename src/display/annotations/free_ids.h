#pragma once

#include <cstdint>
#include <set>

#include "frame/row_id_list.h"

namespace zeph {

struct MapStore;

// Finds the lowest run of ids without objects in a map store, without searching from the start each time. Runs begin
// at 1, 1 + length, 1 + 2 * length...
class FreeIds {
 public:
  explicit FreeIds(RowId length) : length_(length) {}

  // The first id of the run. Within an access.
  [[nodiscard]] RowId find(MapStore& store);

  // Call `check` before an edit of the store and `edited` after it, or the next search starts from the beginning.
  void check(const MapStore& store);
  void edited(const MapStore& store, RowId first);

 private:
  bool isFree(MapStore& store, RowId first) const;

  RowId length_;
  RowId frontier_ = 1;      // The runs below this are taken,
  std::set<RowId> edited_;  // but perhaps for these.
  std::uint32_t changeCounter_ = 0;
};

}  // namespace zeph
