/*
 * Names the cells of a quadtree and turns a window into ranges of those names. Both entry points
 * build a tree from the bounds and descend to the smallest cell around a rectangle; a key is that
 * cell's name, while ranges come from dividing the cell further. Stored keys and searches agree
 * only when they use the same bounds and the same order of children.
 */
#include "server/dialects/spatial_key.h"

#include <cmath>

namespace zeph {
namespace {

constexpr int kMaxLevel = 32;
// The leading "A" and one letter for each two of the 32 levels make 17 characters.
constexpr std::size_t kMaxKeyLength = 1 + kMaxLevel / 2;
constexpr double kSmallestCell = 2.220446049250313e-13;  // Bounds whose deepest cells would be smaller get no levels.
constexpr int kLevelsOfRanges = 2;

struct KeyCell {
  RectD rect{};
  int level = 0;
  std::string key = "A";
};

class Quadtree {
 public:
  explicit Quadtree(const RectD& bounds)
      : bounds_(bounds), cellSize_(std::ldexp(std::max(bounds.x2 - bounds.x1, bounds.y2 - bounds.y1), -kMaxLevel)) {}

  // A rectangle on a dividing line goes to the first child that holds it.
  std::optional<KeyCell> smallestCellAround(const RectD& rect) const {
    if (!holds(bounds_, rect)) return std::nullopt;
    KeyCell cell{bounds_};
    while (isSplit(cell)) {
      const auto children = childrenOf(cell);
      const auto inner =
          std::find_if(children.begin(), children.end(), [&](const KeyCell& child) { return holds(child.rect, rect); });
      // The rectangle straddles a dividing line, so this cell is the smallest. A point always fits
      // some child and goes on to the deepest level.
      if (inner == children.end()) break;
      cell = *inner;
    }
    return cell;
  }

  void cover(const KeyCell& cell, const RectD& window, int levelsLeft, std::vector<KeyRange>& ranges) const {
    const RectD& r = cell.rect;
    // A cell that begins at the window's far side is left out, since a point there is not inside
    // the window.
    if (!(r.x1 < window.x2 && r.x2 >= window.x1 && r.y1 < window.y2 && r.y2 >= window.y1)) return;
    // A cell that is only partly covered is taken whole once the levels run out, so the ranges may
    // hold points outside the window. Two levels of four children give the limit of 16.
    if (levelsLeft == 0 || holds(window, r) || !isSplit(cell)) return ranges.push_back(rangeOf(cell));
    for (const KeyCell& child : childrenOf(cell)) cover(child, window, levelsLeft - 1, ranges);
  }

 private:
  static bool holds(const RectD& outer, const RectD& inner) {
    return inner.x1 >= outer.x1 && inner.y1 >= outer.y1 && inner.x2 <= outer.x2 && inner.y2 <= outer.y2;
  }

  bool isSplit(const KeyCell& cell) const {
    // The width is compared with a cell size taken from the longer side. Bounds 1 wide and 4 high
    // have a cell size of 4/2^32, so division stops at level 30.
    return cellSize_ >= kSmallestCell && cell.level < kMaxLevel && cell.rect.x2 - cell.rect.x1 > cellSize_;
  }

  static KeyCell childOf(const KeyCell& parent, int code, const RectD& rect) {
    KeyCell child{rect, parent.level + 1, parent.key};
    // An odd level adds a letter and an even one completes it. In bounds from 0 to 16, the point
    // (13, 5) has code 2 and then 3: 'A' + 8 is 'I', and 3 more make "AL".
    if (child.level % 2 == 1) {
      child.key += static_cast<char>('A' + 4 * code);
    } else {
      child.key.back() += static_cast<char>(code);
    }
    return child;
  }

  static std::array<KeyCell, 4> childrenOf(const KeyCell& cell) {
    const RectD& r = cell.rect;
    const double x = (r.x1 + r.x2) / 2;
    const double y = (r.y1 + r.y2) / 2;
    // The order decides ties: in those bounds (12, 8) lies in both right cells and gets code 3,
    // not 2. Another order would no longer match stored keys.
    return {childOf(cell, 0, {r.x1, r.y1, x, y}), childOf(cell, 1, {r.x1, y, x, r.y2}),
            childOf(cell, 3, {x, y, r.x2, r.y2}), childOf(cell, 2, {x, r.y1, r.x2, y})};
  }

  static KeyRange rangeOf(const KeyCell& cell) {
    KeyRange range{cell.key, cell.key};
    // After an odd level the last letter still has its low bits open: "AI" stands for "AI" to
    // "AL". Padding with 'P', the highest letter, takes in every deeper key.
    if (cell.level % 2 == 1) range.high.back() += 3;
    range.high.resize(kMaxKeyLength, 'P');
    return range;
  }

  RectD bounds_;
  double cellSize_;
};

}  // namespace

std::string sql_KeyText(const RectD& bounds, const RectD& rect) {
  const auto cell = Quadtree(bounds).smallestCellAround(rect);
  return cell ? cell->key : "";
}

std::vector<KeyRange> sql_KeyRanges(const RectD& bounds, const RectD& window) {
  const Quadtree tree(bounds);
  std::vector<KeyRange> ranges;
  if (const auto cell = tree.smallestCellAround(window)) tree.cover(*cell, window, kLevelsOfRanges, ranges);
  return ranges;
}

}  // namespace zeph
