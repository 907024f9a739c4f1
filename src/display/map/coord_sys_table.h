#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "csys/coord_sys.h"

namespace zeph {

// The coordinate systems that a map's features name by index. Entries never move or go, since hosts keep pointers to
// them.
class CoordSysTable {
 public:
  // The index of the entry that equals `system` byte for byte, which is added if need be. Nothing when the table is
  // full.
  [[nodiscard]] std::optional<std::int16_t> enter(const CoordSys& system);

  // Null for an index that names no entry.
  [[nodiscard]] const CoordSys* find(int index) const;

 private:
  std::vector<std::unique_ptr<const CoordSys>> entries_;
};

}  // namespace zeph
