// The pool of coordinate systems that values and layers name by a one-byte index. It only grows,
// to at most 255 records, so an index stays valid until the library detaches.
#pragma once

#include <cstdint>
#include <optional>

#include "csys/coord_sys.h"

namespace zeph {

[[nodiscard]] std::optional<std::uint8_t> csys_PoolFind(const CoordSys& csys);

// Nothing when the pool is full.
[[nodiscard]] std::optional<std::uint8_t> csys_PoolAppend(const CoordSys& csys);
[[nodiscard]] std::optional<std::uint8_t> csys_PoolFindOrAdd(const CoordSys& csys);

[[nodiscard]] std::optional<CoordSys> csys_GetPooled(std::uint8_t index);

// Enters the default longitude/latitude system at attach.
[[nodiscard]] bool csys_RegisterDefaultPooled();
[[nodiscard]] std::uint8_t csys_DefaultPooledIndex();

void csys_FreePool();

}  // namespace zeph
