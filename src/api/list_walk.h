// Walks over a list whose place the host keeps: the number of the next item from 1, or 0 at the end.
#pragma once

#include <cstddef>
#include <vector>

namespace zeph {

// Says whether there is an item.
template <class Item>
bool startWalk(const std::vector<Item>* items, std::size_t& next) {
  next = items && !items->empty() ? 1 : 0;
  return next != 0;
}

// Null at the end, which a list that has shrunk reaches early.
template <class Item>
const Item* stepWalk(const std::vector<Item>& items, std::size_t& next) {
  const Item* item = next != 0 && next <= items.size() ? &items[next - 1] : nullptr;
  next = item && next < items.size() ? next + 1 : 0;
  return item;
}

}  // namespace zeph
