// The guard of the exports that take a map, or a map and a layer. A bad handle fails with an error.
//
//   return guardedMap(handle, MapSetup::Resolution, [&](MapInstance& map) { return map_SetRotation(map, angle); });
#pragma once

#include "api/guard.h"
#include "display/map/map_instance.h"
#include "display/map/map_list.h"
#include "platform/flags.h"

namespace zeph {

// What of the map is made current before the body runs.
enum class MapSetup : std::uint8_t { None = 0, Store = 1, Resolution = 2, StoreAndResolution = 3 };

// Null for a handle that is no map.
[[nodiscard]] MapInstance* enterMap(ZephMap handle, MapSetup setup);

template <class Body>
auto guardedMap(ZephMap handle, MapSetup setup, Body&& body) noexcept {
  using Result = std::invoke_result_t<Body, MapInstance&>;
  return guarded([&]() -> Result {
    MapInstance* map = enterMap(handle, setup);
    return map ? body(*map) : Result();
  });
}

// The layer must be in the map's list; the body reaches the map through it.
template <class Body>
auto guardedLayer(ZephMap mapHandle, ZephLayer handle, MapSetup setup, Body&& body) noexcept {
  using Result = std::invoke_result_t<Body, Layer&>;
  return guardedMap(mapHandle, setup, [&](MapInstance& map) -> Result {
    Layer* layer = map_RequireLayer(map, handle);
    return layer ? body(*layer) : Result();
  });
}

}  // namespace zeph
