/*
 * Finds, adds and removes ids in a flat block of 32-bit words. Entries reads the block as a run of
 * entries and does the searching, while replace is the one place that writes words. A change works
 * out which ranges should stand in place of a stretch of entries and hands them to replace already
 * ascending and merged, since replace checks neither. Entries objects and positions describe the
 * block as it was before replace, so they must not be used after it.
 */
#include "frame/row_id_list.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "frame/errors.h"
#include "messages/runtime.h"

namespace zeph {
namespace {

using Word = std::uint32_t;

constexpr Word kLoneBit = 0x80000000;
// Leaves room for 2,097,150 entry words after the count, as a block holds whole 4-byte words.
constexpr std::size_t kMaxBlockBytes = 8'388'607;

bool isLone(Word word) { return (word & kLoneBit) != 0; }
RowId idOf(Word word) { return static_cast<RowId>(word & ~kLoneBit); }
// Counted in 64 bits, because the range 0 to 2147483647 holds one id more than a RowId can
// express.
std::int64_t sizeOf(RowIdRange range) { return std::int64_t{range.last} - range.first + 1; }

// The entry words of a list. Positions count words from 0.
class Entries {
 public:
  explicit Entries(RowIdList list) {
    const std::size_t capacity = mem_Size(list) / sizeof(Word);
    const auto* block = static_cast<const Word*>(list);
    // The count and its entries must both fit, so a block of one word is valid only with count 0.
    // Otherwise the span stays empty and end() is 0, which is why readers need no check of their
    // own.
    valid_ = capacity > 0 && block[0] < capacity;
    if (valid_) words_ = {block + 1, block[0]};
  }

  bool valid() const { return valid_; }
  std::size_t end() const { return words_.size(); }
  // The limit matters when the last word is a first id without a partner: it then reads as a range
  // of one id and the walk still stops at end().
  std::size_t next(std::size_t at) const { return std::min(at + (isLone(words_[at]) ? 1 : 2), end()); }
  // `at` must be above 0.
  std::size_t previous(std::size_t at) const { return isLone(words_[at - 1]) || at == 1 ? at - 1 : at - 2; }
  RowIdRange operator[](std::size_t at) const { return {idOf(words_[at]), idOf(words_[next(at) - 1])}; }

  // The first entry that reaches `id` or lies above it.
  std::size_t reaching(std::int64_t id) const {
    const auto below = [id](Word word) { return idOf(word) < id; };
    // With the top bit masked off, the words ascend across both kinds of entry, so a binary search
    // over single words works. The word found may be the last id of a range, whose entry begins
    // one word earlier.
    const auto word = std::partition_point(words_.begin(), words_.end(), below);
    const std::size_t at = word - words_.begin();
    if (word == words_.end() || isLone(*word)) return at;

    // Words of ranges come in pairs, so the distance to a lone id or an end of the list tells a first id from a last.
    for (std::size_t step = 1;; ++step) {
      // In the words 2 5 9 12, a search for 10 finds 12 at position 3. One step on is the end, an
      // odd distance, so 12 is a last id and the entry begins at position 2.
      if (step > at || isLone(words_[at - step])) return step % 2 == 1 ? at : at - 1;
      if (at + step == end() || isLone(words_[at + step])) return step % 2 == 0 ? at : at - 1;
    }
  }

 private:
  std::span<const Word> words_;
  bool valid_ = false;
};

// Puts `ranges` in the place of the entry words from `begin` up to `end`.
bool replace(RowIdList& list, std::size_t begin, std::size_t end, std::span<const RowIdRange> ranges) {
  std::size_t added = 0;
  for (const RowIdRange range : ranges) added += range.first == range.last ? 1 : 2;

  const std::size_t oldCount = Entries(list).end();
  const std::size_t newCount = oldCount - (end - begin) + added;
  const std::size_t newSize = (newCount + 1) * sizeof(Word);
  if (newSize > kMaxBlockBytes) return fail(msg::CannotResizeBlock);
  // Growing comes before the first write, so a refused resize leaves the words untouched.
  if (newCount > oldCount && !mem_Resize(list, newSize)) return false;

  auto* const block = static_cast<Word*>(list);
  block[0] = static_cast<Word>(newCount);
  Word* out = block + 1 + begin;
  // The tail moves before the new words are written, which could otherwise overwrite it. Old and
  // new place may overlap, hence memmove.
  std::memmove(out + added, block + 1 + end, (oldCount - end) * sizeof(Word));
  for (const RowIdRange range : ranges) {
    if (range.first == range.last) {
      *out++ = range.first | kLoneBit;
    } else {
      *out++ = range.first;
      *out++ = range.last;
    }
  }
  // Shrinking has to wait until the tail has moved down, or its end would be cut off.
  return newCount >= oldCount || mem_Resize(list, newSize);
}

// Appends a range that starts at or after the start of the last one.
void appendMerging(std::vector<RowIdRange>& ranges, RowIdRange range) {
  // Subtracting from the first id, which is not negative, cannot overflow, whereas adding 1 to a
  // last id of 2147483647 would. Touching ranges join: 6 after 3..5 gives 3..6. Duplicates are
  // absorbed.
  if (!ranges.empty() && range.first - 1 <= ranges.back().last) {
    ranges.back().last = std::max(ranges.back().last, range.last);
  } else {
    ranges.push_back(range);
  }
}

// Appends what is left of `range` without `ids`, which ascend and lie within it.
void appendWithout(std::vector<RowIdRange>& ranges, RowIdRange range, std::span<const RowId> ids) {
  // Taking 4 and 7 from 3..7 appends 3..3, goes on from 5, then appends 5..6 and stops. A repeated
  // id appends nothing the second time.
  for (const RowId id : ids) {
    if (id > range.first) ranges.push_back({range.first, id - 1});
    // Stopping here avoids appending an empty range and computing 2147483647 + 1.
    if (id == range.last) return;
    range.first = id + 1;
  }
  ranges.push_back(range);
}

}  // namespace

// The single word is the count; a block of this size reads as a valid list only while it is 0.
MemBlock rows_New() { return MemBlock(mem_New(sizeof(Word))); }

bool rows_Add(RowIdList& list, RowId id) { return rows_AddRange(list, id, id); }

bool rows_AddRange(RowIdList& list, RowId first, RowId last) {
  const Entries entries(list);
  if (!entries.valid() || first < 0 || last < 0) return false;

  RowIdRange merged{std::min(first, last), std::max(first, last)};
  // Searching for one below the range also finds an entry that merely touches it. Adding 6 to 2..5
  // and 7..9 starts at 2..5, takes in 7..9 as well, and replaces four words by the two of 2..9.
  const std::size_t begin = entries.reaching(merged.first - 1);
  std::size_t end = begin;
  for (; end < entries.end() && entries[end].first - 1 <= merged.last; end = entries.next(end)) {
    merged = {std::min(merged.first, entries[end].first), std::max(merged.last, entries[end].last)};
  }
  return replace(list, begin, end, {&merged, 1});
}

bool rows_Remove(RowIdList& list, RowId id) {
  const Entries entries(list);
  if (!entries.valid()) return false;

  const std::size_t at = entries.reaching(id);
  // The id lies in a gap or above all entries, so there is nothing to remove and the call
  // succeeds.
  if (at == entries.end() || entries[at].first > id) return true;
  std::vector<RowIdRange> rest;
  // Cutting can lengthen the list: 3..7 without 5 becomes 3..4 and 6..7, four words instead of
  // two.
  appendWithout(rest, entries[at], {&id, 1});
  return replace(list, at, entries.next(at), rest);
}

bool rows_AddAll(RowIdList& list, std::vector<RowId> ids) {
  const Entries entries(list);
  std::sort(ids.begin(), ids.end());
  // After sorting, the first id is the lowest, so this one test finds a negative id before
  // anything is changed.
  if (!entries.valid() || (!ids.empty() && ids.front() < 0)) return false;

  std::vector<RowIdRange> merged;
  auto id = ids.begin();
  for (const RowIdRange range : rows_Ranges(list)) {
    // Ids below the next range go in first, which keeps the starts ascending as appendMerging
    // requires. An id inside a range is left until after it and then vanishes in the merge.
    for (; id != ids.end() && *id < range.first; ++id) appendMerging(merged, {*id, *id});
    appendMerging(merged, range);
  }
  for (; id != ids.end(); ++id) appendMerging(merged, {*id, *id});
  return replace(list, 0, entries.end(), merged);
}

bool rows_RemoveAll(RowIdList& list, std::vector<RowId> ids) {
  const Entries entries(list);
  if (!entries.valid()) return false;

  std::sort(ids.begin(), ids.end());
  std::vector<RowIdRange> rest;
  for (const RowIdRange range : rows_Ranges(list)) {
    // Each range gets just the slice of sorted ids that lie within it, as appendWithout demands.
    // Ids that are not in the list fall in no slice and have no effect.
    const auto first = std::lower_bound(ids.begin(), ids.end(), range.first);
    appendWithout(rest, range, {first, std::upper_bound(first, ids.end(), range.last)});
  }
  return replace(list, 0, entries.end(), rest);
}

bool rows_IsMember(RowIdList list, RowId id) {
  const Entries entries(list);
  const std::size_t at = entries.reaching(id);
  // The entry found ends at or above `id`, so only its start remains to be tested.
  return at < entries.end() && entries[at].first <= id;
}

std::int32_t rows_Count(RowIdList list) {
  const Entries entries(list);
  std::int64_t count = 0;
  for (std::size_t at = 0; at < entries.end(); at = entries.next(at)) count += sizeOf(entries[at]);
  // The full range of 2147483648 ids is reported as 2147483647.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(count, 0, std::numeric_limits<std::int32_t>::max()));
}

std::optional<RowIdRange> rows_GetBounds(RowIdList list) {
  const Entries entries(list);
  if (entries.end() == 0) return std::nullopt;
  return RowIdRange{entries[0].first, entries[entries.previous(entries.end())].last};
}

std::vector<RowIdRange> rows_Ranges(RowIdList list) {
  const Entries entries(list);
  std::vector<RowIdRange> ranges;
  for (std::size_t at = 0; at < entries.end(); at = entries.next(at)) ranges.push_back(entries[at]);
  return ranges;
}

std::vector<RowId> rows_Ids(RowIdList list) {
  std::vector<RowId> ids;
  for (const RowIdRange range : rows_Ranges(list)) {
    // A 32-bit counter would overflow after a last id of 2147483647 and the loop would not end.
    for (std::int64_t id = range.first; id <= range.last; ++id) ids.push_back(static_cast<RowId>(id));
  }
  return ids;
}

// The enumerators count positions from 1, as words of the block.

std::optional<RowId> rows_Next(RowIdList list, RowIdEnumerator& enumerator) {
  const Entries entries(list);
  // Position 0 wraps to a huge number here, so the next test ends the walk for it too.
  const std::size_t at = static_cast<std::size_t>(enumerator.position) - 1;
  if (at >= entries.end()) return std::nullopt;

  const RowIdRange range = entries[at];
  // ZEPH_NO_ROW is raised to the start of the range. On 3..5 a nextId of 4 returns 4 and leaves 5;
  // returning 5 moves the enumerator to the next entry.
  const RowId id = std::min(std::max(enumerator.nextId, range.first), range.last);
  if (id < range.last) {
    enumerator.nextId = id + 1;
  } else {
    enumerator = {.position = static_cast<std::int32_t>(entries.next(at) + 1), .nextId = ZEPH_NO_ROW};
  }
  return id;
}

std::optional<RowId> rows_GetByIndex(RowIdList list, RowIdIndexEnumerator& enumerator, std::int32_t n) {
  const Entries entries(list);
  if (n < 1 || entries.end() == 0) return std::nullopt;
  // A position outside the list starts the search again from the front.
  if (static_cast<std::size_t>(enumerator.position) - 1 >= entries.end()) enumerator = kRowsIndexStart;

  std::size_t at = enumerator.position - 1;
  // `index` is the ordinal of the first id of the entry at `at`, and both loops keep it so. For
  // 3..5, 9, 20..29 and n = 6 it goes 1, 4, 5, and the result is 20 + 1 = 21.
  std::int64_t index = enumerator.index;
  while (n < index && at > 0) {
    at = entries.previous(at);
    index -= sizeOf(entries[at]);
  }
  // The front was reached with ids still missing, so the stored index did not fit this list.
  if (n < index) {
    enumerator = kRowsIndexStart;
    return std::nullopt;
  }
  for (; n >= index + sizeOf(entries[at]) && entries.next(at) < entries.end(); at = entries.next(at)) {
    index += sizeOf(entries[at]);
  }

  // Stored even when n is past the last id; the enumerator then rests on the last entry.
  enumerator = {.position = static_cast<std::int32_t>(at + 1), .index = static_cast<std::int32_t>(index)};
  if (n >= index + sizeOf(entries[at])) return std::nullopt;
  return static_cast<RowId>(entries[at].first + (n - index));
}

}  // namespace zeph
