// The maps that exist, and the handles by which hosts know maps and layers. A handle is never given out twice, so a
// stale one stays dead.
#pragma once

#include <cstdint>
#include <vector>

#include "zeph/types.h"

namespace zeph {

struct Layer;
struct MapInstance;

// A map without layers, at the head of the list. Its error store becomes current.
[[nodiscard]] MapInstance& map_Create(std::uint16_t width, std::uint16_t height);
void map_Destroy(MapInstance& map);
void map_DestroyAll();

// Listed or not.
[[nodiscard]] std::vector<MapInstance*> map_All();

// Null for a null, stale or foreign handle; the second pushes an error then.
[[nodiscard]] MapInstance* map_Find(ZephMap handle);
[[nodiscard]] MapInstance* map_Require(ZephMap handle);

// The same for a layer in the list of this map.
[[nodiscard]] Layer* map_FindLayer(const MapInstance& map, ZephLayer handle);
[[nodiscard]] Layer* map_RequireLayer(const MapInstance& map, ZephLayer handle);

// A layer of any map, cosmetic layers included; null when there is none.
[[nodiscard]] Layer* layer_Find(ZephLayer handle);

[[nodiscard]] ZephLayer layer_NewHandle();

// ---- The list. A host may add and remove entries, which changes only who is first.

void map_AddToList(ZephMap handle);
void map_RemoveFromList(ZephMap handle);

// The map that was listed last; null when there is none.
[[nodiscard]] MapInstance* map_FirstInList();

}  // namespace zeph
