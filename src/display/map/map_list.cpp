/*
 * Owns the living maps by handle, and keeps beside them an ordered list of handles that decides
 * only which map is first. The two may disagree: a map can be alive but unlisted, and the list can
 * hold a handle twice or one that no map has. Lookups therefore go through `living`, and a handle
 * from the list is looked up there before use.
 */
#include "display/map/map_list.h"

#include <algorithm>
#include <map>

#include "display/map/map_instance.h"
#include "display/map/view.h"
#include "messages/runtime.h"

namespace zeph {
namespace {

struct Maps {
  // Odd, so that no handle equals the address of an object, and far from the handles of bitmaps and contexts.
  std::uintptr_t lastHandle = 0x2A000001;
  std::map<ZephMap, std::unique_ptr<MapInstance>> living;
  std::vector<ZephMap> list;  // with its head at the back
};

Maps maps;

template <class Handle>
Handle newHandle() {
  // Maps and layers share this counter, so a map and a layer never have equal handles. Steps of
  // two keep it odd; the first handle is 0x2A000003.
  maps.lastHandle += 2;
  return reinterpret_cast<Handle>(maps.lastHandle);
}

}  // namespace

MapInstance& map_Create(std::uint16_t width, std::uint16_t height) {
  auto made = std::make_unique<MapInstance>(newHandle<ZephMap>());
  MapInstance& map = *made;
  map_SetWindowSize(map, width, height);
  map_AddToList(map.handle);
  // Only the pointer moves, so `map` stays valid.
  maps.living.emplace(map.handle, std::move(made));
  err_SelectStore(&map.errors);
  return map;
}

void map_Destroy(MapInstance& map) {
  // This drops repeated entries too, and comes first because the handle is read from the map that
  // the next line destroys.
  std::erase(maps.list, map.handle);
  maps.living.erase(maps.living.find(map.handle));
}

void map_DestroyAll() {
  while (!maps.living.empty()) map_Destroy(*maps.living.begin()->second);
}

std::vector<MapInstance*> map_All() {
  std::vector<MapInstance*> all;
  all.reserve(maps.living.size());
  for (const auto& entry : maps.living) all.push_back(entry.second.get());
  return all;
}

MapInstance* map_Find(ZephMap handle) {
  const auto found = maps.living.find(handle);
  return found == maps.living.end() ? nullptr : found->second.get();
}

MapInstance* map_Require(ZephMap handle) {
  if (MapInstance* map = map_Find(handle)) return map;
  return fail(msg::InvalidHandle, "map");
}

Layer* map_FindLayer(const MapInstance& map, ZephLayer handle) {
  for (const auto& layer : map.view.layers) {
    if (layer->handle == handle) return layer.get();
  }
  return nullptr;
}

Layer* map_RequireLayer(const MapInstance& map, ZephLayer handle) {
  if (Layer* layer = map_FindLayer(map, handle)) return layer;
  return fail(msg::InvalidHandle, "layer");
}

Layer* layer_Find(ZephLayer handle) {
  for (const auto& [mapHandle, map] : maps.living) {
    if (map->view.cosmetic && map->view.cosmetic->handle == handle) return map->view.cosmetic.get();
    if (Layer* layer = map_FindLayer(*map, handle)) return layer;
  }
  return nullptr;
}

ZephLayer layer_NewHandle() { return newHandle<ZephLayer>(); }

void map_AddToList(ZephMap handle) { maps.list.push_back(handle); }

void map_RemoveFromList(ZephMap handle) {
  const auto entry = std::find(maps.list.rbegin(), maps.list.rend(), handle);
  // The search starts at the head, so of repeated entries only the latest goes. The base of the
  // following reverse iterator is the forward iterator to the entry found.
  if (entry != maps.list.rend()) maps.list.erase(std::next(entry).base());
}

MapInstance* map_FirstInList() {
  for (auto entry = maps.list.rbegin(); entry != maps.list.rend(); ++entry) {
    if (MapInstance* map = map_Find(*entry)) return map;
  }
  return nullptr;
}

}  // namespace zeph
