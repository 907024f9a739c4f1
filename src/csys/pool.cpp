/*
 * Keeps coordinate systems in a list where a system's position is its index, so entries must not
 * be removed or reordered while indexes are in use.
 */
#include "csys/pool.h"

#include <vector>

namespace zeph {
namespace {

// The last index is therefore 254, which fits the one-byte result.
constexpr std::size_t kMaxPooled = 255;

struct CSysPool {
  std::vector<CoordSys> systems;
  std::uint8_t defaultIndex = 0;
};

CSysPool pool;

}  // namespace

std::optional<std::uint8_t> csys_PoolFind(const CoordSys& csys) {
  for (std::size_t i = 0; i < pool.systems.size(); ++i) {
    if (csys_Equal(pool.systems[i], csys)) return static_cast<std::uint8_t>(i);
  }
  return std::nullopt;
}

// Does not look for an equal system; csys_PoolFindOrAdd does that first.
std::optional<std::uint8_t> csys_PoolAppend(const CoordSys& csys) {
  if (pool.systems.size() == kMaxPooled) return std::nullopt;
  pool.systems.push_back(csys);
  return static_cast<std::uint8_t>(pool.systems.size() - 1);
}

std::optional<std::uint8_t> csys_PoolFindOrAdd(const CoordSys& csys) {
  const auto index = csys_PoolFind(csys);
  return index ? index : csys_PoolAppend(csys);
}

std::optional<CoordSys> csys_GetPooled(std::uint8_t index) {
  if (index >= pool.systems.size()) return std::nullopt;
  return pool.systems[index];
}

bool csys_RegisterDefaultPooled() {
  const auto index = csys_PoolFindOrAdd(csys_InitDefaultLonLat());
  // A full pool leaves the former default in place.
  if (index) pool.defaultIndex = *index;
  return index.has_value();
}

std::uint8_t csys_DefaultPooledIndex() { return pool.defaultIndex; }

void csys_FreePool() { pool = {}; }

}  // namespace zeph
