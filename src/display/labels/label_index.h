// Finds out whether a label meets, or repeats, any of a set of labels, without looking at them all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "display/labels/placed_label.h"

namespace zeph {

// A label must neither move nor change while it is in the index.
class LabelIndex {
 public:
  void add(const PlacedLabel& label);
  void remove(const PlacedLabel& label);
  void removeIf(const std::function<bool(const PlacedLabel&)>& doomed);
  void clear();

  // A label that is in the index itself is compared with the others only.
  [[nodiscard]] bool repeats(const PlacedLabel& label) const;
  [[nodiscard]] bool overlaps(const PlacedLabel& label) const;

 private:
  using Labels = std::vector<const PlacedLabel*>;

  std::unordered_map<std::string, std::unordered_set<const PlacedLabel*>> byText_;
  std::unordered_map<std::uint64_t, Labels> cells_;  // of a grid over the window and beyond
  Labels large_;                                     // those that cover too many cells to be listed in each
};

}  // namespace zeph
