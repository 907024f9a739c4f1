/*
 * Lets the host create, load, save and edit geosets through handles. Each export that takes a
 * handle looks it up in the shared handle table and holds the geoset while it works; an unknown
 * handle gives 0 or changes nothing. To list the layers, the host calls CVgeoset_FirstLayer and
 * then CVgeoset_NextLayer until it gives 0, with the position kept in the host's own walk record.
 */
#include "zeph/geosets.h"

#include "api/arguments.h"
#include "api/guard.h"
#include "api/list_walk.h"
#include "geodata/geoset/geoset.h"
#include "geodata/handles.h"

using namespace zeph;

namespace {

std::shared_ptr<Geoset> find(ZephGeoset handle) { return geo_Handles().geosets.find(handle); }

}  // namespace

ZephGeoset CVgeoset_New() {
  return guarded(DefaultErrorStore, [] { return geo_Handles().geosets.give(std::make_shared<Geoset>()); });
}

void CVgeoset_Free(ZephGeoset geoset) {
  guarded([&] { geo_Handles().geosets.free(geoset); });
}

ZephBool CVgeoset_Load(ZephGeoset geoset, const char* file) {
  return guarded(DefaultErrorStore, [&] {
    const auto set = find(geoset);
    // A null file name is passed on as empty text, whereas CVgeoset_RemoveLayer ignores null.
    return set && geoset_Load(*set, textOrEmpty(file));
  });
}

ZephBool CVgeoset_Save(ZephGeoset geoset, const char* file) {
  return guarded(DefaultErrorStore, [&] {
    const auto set = find(geoset);
    return set && geoset_Save(*set, textOrEmpty(file));
  });
}

void CVgeoset_GetInfo(ZephGeoset geoset, ZephGeosetInfo* info) {
  guarded([&] {
    if (const auto set = find(geoset); set && info) *info = set->info;
  });
}

void CVgeoset_SetInfo(ZephGeoset geoset, const ZephGeosetInfo* info) {
  guarded([&] {
    if (const auto set = find(geoset); set && info) set->info = *info;
  });
}

ZephBool CVgeoset_AddLayer(ZephGeoset geoset, const ZephGeosetLayer* layer, ZephBool replace) {
  return guarded(DefaultErrorStore, [&] {
    const auto set = find(geoset);
    if (!set || !layer) return false;
    geoset_AddLayer(*set, *layer, replace != 0);
    // Says that the geoset and the layer were there, not whether an entry was added or replaced.
    return true;
  });
}

void CVgeoset_RemoveLayer(ZephGeoset geoset, const char* file) {
  guarded([&] {
    if (const auto set = find(geoset); set && file) geoset_RemoveLayer(*set, file);
  });
}

int32_t CVgeoset_GetLayerCount(ZephGeoset geoset) {
  return guarded([&] {
    const auto set = find(geoset);
    return set ? static_cast<int32_t>(set->layers.size()) : 0;
  });
}

ZephBool CVgeoset_FirstLayer(ZephGeoset geoset, ZephGeosetLayerEnum* walk) {
  return walk && guarded([&] {
           const auto set = find(geoset);
           walk->geoset = geoset;
           return startWalk(set ? &set->layers : nullptr, walk->next);
         });
}

ZephBool CVgeoset_NextLayer(ZephGeosetLayerEnum* walk, ZephGeosetLayer* layer, char* file, int32_t size) {
  return walk && guarded([&] {
           const auto set = find(walk->geoset);
           // The geoset is looked up by handle at each step, so freeing it between two calls ends
           // the walk.
           const GeosetLayer* next = set ? stepWalk(set->layers, walk->next) : nullptr;
           if (!next) return false;
           // The record is optional; the file name goes to its own buffer as well.
           if (layer) *layer = *next;
           copyToHost(str_FieldText(next->file), file, size);
           return true;
         });
}
