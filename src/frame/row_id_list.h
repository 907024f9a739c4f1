// Sorted sets of row ids, kept as ranges in one flat block so that hosts can hold, copy and free them.
//
// The block is 32-bit words: their count, then the entries in ascending order. A word with the top bit set is a lone
// id; any other is the first id of a range and is followed by its last. Neighbouring entries are always merged.
//
// A handle that is null or not a list reads as an empty list and cannot be changed. A change that fails leaves the
// list as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "frame/memory.h"
#include "zeph/lists.h"

namespace zeph {

using RowId = std::int32_t;
using RowIdList = ZephRowList;  // A MemHandle; hold it in a MemBlock.
using RowIdEnumerator = ZephRowEnumerator;
using RowIdIndexEnumerator = ZephRowIndexEnumerator;

// Both ends are included.
struct RowIdRange {
  RowId first;
  RowId last;

  bool operator==(const RowIdRange&) const = default;
};

// An empty list; null on failure.
[[nodiscard]] MemBlock rows_New();

// Negative ids are refused. The ends of a range may come in either order.
[[nodiscard]] bool rows_Add(RowIdList& list, RowId id);
[[nodiscard]] bool rows_AddRange(RowIdList& list, RowId first, RowId last);
[[nodiscard]] bool rows_Remove(RowIdList& list, RowId id);

// The same for many ids in any order, in one pass over the list.
[[nodiscard]] bool rows_AddAll(RowIdList& list, std::vector<RowId> ids);
[[nodiscard]] bool rows_RemoveAll(RowIdList& list, std::vector<RowId> ids);

bool rows_IsMember(RowIdList list, RowId id);
std::int32_t rows_Count(RowIdList list);

// The lowest and the highest id; nothing for an empty list.
std::optional<RowIdRange> rows_GetBounds(RowIdList list);

// The entries, and the ids they stand for, in ascending order.
std::vector<RowIdRange> rows_Ranges(RowIdList list);
std::vector<RowId> rows_Ids(RowIdList list);

inline constexpr RowIdEnumerator kRowsStart{.position = 1, .nextId = ZEPH_NO_ROW};
inline constexpr RowIdIndexEnumerator kRowsIndexStart{.position = 1, .index = 1};

// The next id of a walk that began at kRowsStart.
std::optional<RowId> rows_Next(RowIdList list, RowIdEnumerator& enumerator);

// The n-th id, counting from 1, looked for from where `enumerator` (at first kRowsIndexStart) was left.
std::optional<RowId> rows_GetByIndex(RowIdList list, RowIdIndexEnumerator& enumerator, std::int32_t n);

}  // namespace zeph
