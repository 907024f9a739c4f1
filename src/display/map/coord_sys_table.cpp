/*
 * Finds a coordinate system by linear search and hands out its position as a 16-bit index.
 */
#include "display/map/coord_sys_table.h"

#include "frame/errors.h"
#include "messages/runtime.h"

namespace zeph {

std::optional<std::int16_t> CoordSysTable::enter(const CoordSys& system) {
  std::size_t index = 0;
  while (index < entries_.size() && !csys_Equal(*entries_[index], system)) ++index;
  // The last index given is 32766; in a full table, systems already entered are still found.
  if (index == INT16_MAX) return fail(msg::CannotResizeBlock);
  if (index == entries_.size()) entries_.push_back(std::make_unique<const CoordSys>(system));
  return static_cast<std::int16_t>(index);
}

const CoordSys* CoordSysTable::find(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < entries_.size() ? entries_[index].get() : nullptr;
}

}  // namespace zeph
