// Handles of rows filed by id in one flat table, any number to an id. Filing allocates only when the table grows, and
// emptying it keeps its room, so that a cache loaded again and again settles into the memory it has.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zeph {

template <class Handle>
class RowIndex {
 public:
  // Leaves the index as it was if it runs out of memory.
  void insert(std::int32_t id, Handle handle) {
    if (2 * (size_ + 1) > slots_.size()) grow();
    Slot* slot = &slots_[home(id)];
    while (slot->used) slot = next(slot);
    // Field by field: a whole record built on the stack and copied out stalls the store.
    slot->handle = handle;
    slot->id = id;
    slot->used = true;
    ++size_;
  }

  // Takes out the entry of `id` that holds `handle`, if there is one.
  void erase(std::int32_t id, Handle handle) {
    if (size_ == 0) return;
    for (Slot* slot = &slots_[home(id)]; slot->used; slot = next(slot)) {
      if (slot->id == id && slot->handle == handle) return vacate(slot);
    }
  }

  // Calls `visit(handle)` for the entries of `id` until it returns true, and says whether one did.
  template <class Visit>
  bool any(std::int32_t id, Visit visit) const {
    if (size_ == 0) return false;
    for (const Slot* slot = &slots_[home(id)]; slot->used; slot = next(slot)) {
      if (slot->id == id && visit(slot->handle)) return true;
    }
    return false;
  }

  // Keeps the room for as many again, but gives back room for far more than were filed, rather than sweep it each time.
  void clear() {
    if (kSparse * size_ < slots_.size()) {
      std::vector<Slot>().swap(slots_);
    } else {
      std::fill(slots_.begin(), slots_.end(), Slot{});
    }
    size_ = 0;
  }

 private:
  struct Slot {
    Handle handle{};
    std::int32_t id = 0;
    bool used = false;
  };

  static constexpr std::size_t kLeastSlots = 16;
  static constexpr std::size_t kSparse = 8;  // slots to an entry, beyond which clearing gives the slots back

  // Ids are mostly consecutive, and are then filed side by side; folding the high half in spreads those that step by
  // large powers of two.
  std::size_t home(std::int32_t id) const {
    const auto bits = static_cast<std::uint32_t>(id);
    return (bits ^ bits >> 16) & (slots_.size() - 1);
  }
  Slot* next(Slot* slot) { return slot + 1 == slots_.data() + slots_.size() ? slots_.data() : slot + 1; }
  const Slot* next(const Slot* slot) const {
    return slot + 1 == slots_.data() + slots_.size() ? slots_.data() : slot + 1;
  }

  void grow() {
    std::vector<Slot> old(std::max(kLeastSlots, 2 * slots_.size()));
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (!slot.used) continue;
      Slot* free = &slots_[home(slot.id)];
      while (free->used) free = next(free);
      *free = slot;
    }
  }

  // Moves up the entries after `hole` that would no longer be found past it.
  void vacate(Slot* hole) {
    const std::size_t mask = slots_.size() - 1;
    const auto at = [&](const Slot* slot) { return static_cast<std::size_t>(slot - slots_.data()); };
    for (Slot* slot = next(hole); slot->used; slot = next(slot)) {
      // How far the entry lies from where it would be filed, and from the hole.
      const std::size_t fromHome = (at(slot) - home(slot->id)) & mask;
      const std::size_t fromHole = (at(slot) - at(hole)) & mask;
      if (fromHome >= fromHole) {
        *hole = *slot;
        hole = slot;
      }
    }
    *hole = Slot{};
    --size_;
  }

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

}  // namespace zeph
