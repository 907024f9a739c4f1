/*
 * Files labels twice: by text, to find repeats, and by the grid cells their rectangle covers, so
 * that an overlap test looks only at neighbours. Labels covering too many cells go into a list of
 * their own, which the other tests read too. Removing works out the same places again from the
 * label, so its text and rectangle must still be those it was added with.
 */
#include "display/labels/label_index.h"

#include <algorithm>

namespace zeph {
namespace {

// A cell is about as large as a label: 64 by 32 pixels.
constexpr int kCellWidthBits = 6;
constexpr int kCellHeightBits = 5;
constexpr std::int64_t kMaxCellsOfLabel = 256;

Rect32 cellsOf(const PlacedLabel& label) {
  const Rect32& r = label.object.mbr;
  // The shift rounds down for negative coordinates too: x from -1 to 64 covers cells -1 to 1,
  // where a division would put -1 into cell 0.
  return {r.x1 >> kCellWidthBits, r.y1 >> kCellHeightBits, r.x2 >> kCellWidthBits, r.y2 >> kCellHeightBits};
}

bool isLarge(const Rect32& cells) {
  return std::int64_t{cells.x2 - cells.x1 + 1} * (cells.y2 - cells.y1 + 1) > kMaxCellsOfLabel;
}

template <class Visit>
void forEachCell(const Rect32& cells, Visit visit) {
  for (std::int32_t y = cells.y1; y <= cells.y2; ++y) {
    for (std::int32_t x = cells.x1; x <= cells.x2; ++x) {
      // Both halves become unsigned 32-bit values first, or the sign of a negative x would spread
      // over the bits of y.
      visit(std::uint64_t{static_cast<std::uint32_t>(y)} << 32 | static_cast<std::uint32_t>(x));
    }
  }
}

}  // namespace

void LabelIndex::add(const PlacedLabel& label) {
  byText_[label.object.text().string].insert(&label);
  const Rect32 cells = cellsOf(label);
  if (isLarge(cells)) return large_.push_back(&label);
  forEachCell(cells, [&](std::uint64_t cell) { cells_[cell].push_back(&label); });
}

void LabelIndex::remove(const PlacedLabel& label) {
  byText_[label.object.text().string].erase(&label);

  if (const Rect32 cells = cellsOf(label); isLarge(cells)) {
    std::erase(large_, &label);
  } else {
    forEachCell(cells, [&](std::uint64_t cell) { std::erase(cells_[cell], &label); });
  }
}

void LabelIndex::removeIf(const std::function<bool(const PlacedLabel&)>& doomed) {
  const auto isDoomed = [&](const PlacedLabel* label) { return doomed(*label); };
  for (auto& text : byText_) std::erase_if(text.second, isDoomed);
  for (auto& cell : cells_) std::erase_if(cell.second, isDoomed);
  std::erase_if(large_, isDoomed);
}

void LabelIndex::clear() {
  byText_.clear();
  cells_.clear();
  large_.clear();
}

bool LabelIndex::repeats(const PlacedLabel& label) const {
  const auto found = byText_.find(label.object.text().string);
  // Removing can leave an empty set behind, so the size counts: a label alone with its text gives
  // 1 > 1, one from outside the index that meets the same text 1 > 0.
  return found != byText_.end() && found->second.size() > found->second.count(&label);
}

bool LabelIndex::overlaps(const PlacedLabel& label) const {
  const auto meets = [&](const PlacedLabel* other) { return other != &label && lbl_Overlap(label, *other); };
  const auto anyMeets = [&](const auto& labels) { return std::any_of(labels.begin(), labels.end(), meets); };
  const Rect32 cells = cellsOf(label);
  if (isLarge(cells)) {
    // Visiting the cells would cost too much here, so the sets by text serve as the list of all
    // labels.
    return std::any_of(byText_.begin(), byText_.end(), [&](const auto& text) { return anyMeets(text.second); });
  }

  bool met = anyMeets(large_);
  forEachCell(cells, [&](std::uint64_t cell) {
    if (met) return;
    const auto found = cells_.find(cell);
    met = found != cells_.end() && anyMeets(found->second);
  });
  return met;
}

}  // namespace zeph
