// Geotables and the geodictionary.
#include "zeph/geodict.h"

#include "api/arguments.h"
#include "api/guard.h"
#include "api/list_walk.h"
#include "geodata/geodict/geodict_file.h"
#include "geodata/handles.h"

using namespace zeph;

namespace {

// Gives null for an unknown handle. The shared pointer keeps the geotable alive until the export
// ends.
std::shared_ptr<GeoTable> find(ZephGeoTable handle) { return geo_Handles().geotables.find(handle); }
std::shared_ptr<GeoDict> find(ZephGeoDict handle) { return geo_Handles().geodicts.find(handle); }

// The host gets a geotable of its own, so edits through the new handle do not reach the entry in a
// geodictionary. Null passes through, which lets the lookups hand on a miss.
ZephGeoTable giveCopy(const GeoTable* geotable) {
  return geotable ? geo_Handles().geotables.give(geotable_Copy(*geotable)) : nullptr;
}

// The whole text or none of it. Gives the bytes copied, or the size when they do not fit.
int32_t copyWhole(std::string_view text, char* buffer, int32_t size) {
  // The comparison is strict to leave room for the terminator. For "abc", a size of 4 fits and
  // gives 4; a size of 3 does not, so the buffer becomes empty and the result is 3.
  const bool fits = std::ssize(text) < size;
  copyToHost(fits ? text : "", buffer, size);
  return fits ? static_cast<int32_t>(text.size()) + 1 : size;
}

void setInfo(GeoTable& geotable, const GeoTableInfo& info) {
  // Kept before geotable_SetRefine replaces the link, since the old refine table is still needed
  // for its handle below.
  const std::shared_ptr<GeoTable> old = geotable.refine;
  geotable.info = info;
  // The refine table is held as a pointer in `geotable.refine`, never as a handle in the stored
  // record. CVgeotable_GetInfo fills the handle in again.
  geotable.info.refine = nullptr;
  // When the link is refused, the other settings have already been taken over; the handles stay as
  // they were.
  if (!geotable_SetRefine(geotable, find(info.refine))) return;
  // The old refine table is no longer held by this geotable and is given to the host, while the
  // new one is held here and so is merely lent.
  geo_Handles().geotables.give(old);
  geo_Handles().geotables.lend(geotable.refine);
}

}  // namespace

ZephGeoTable CVgeotable_New() {
  // Geotables belong to no map, so errors go to the default store. Exports here that do not name
  // it keep the current store.
  return guarded(DefaultErrorStore, [] { return geo_Handles().geotables.give(std::make_shared<GeoTable>()); });
}

ZephGeoTable CVgeotable_Copy(ZephGeoTable geotable) {
  return guarded(DefaultErrorStore, [&] { return giveCopy(find(geotable).get()); });
}

void CVgeotable_Free(ZephGeoTable geotable) {
  guarded([&] { geo_Handles().geotables.free(geotable); });
}

// Ignores its arguments and uses nothing of the library, so it runs without the guard.
int32_t CVgeotable_ReturnZero(const void* /*a*/, const void* /*b*/, const void* /*c*/, const void* /*d*/) { return 0; }

void CVgeotable_GetInfo(ZephGeoTable geotable, ZephGeoTableInfo* info) {
  guarded([&] {
    const auto table = find(geotable);
    if (!table || !info) return;
    *info = table->info;
    // The stored record carries no refine handle, so one is lent for the table behind the pointer.
    if (table->refine) info->refine = geo_Handles().geotables.lend(table->refine);
  });
}

void CVgeotable_SetInfo(ZephGeoTable geotable, const ZephGeoTableInfo* info) {
  guarded([&] {
    if (const auto table = find(geotable); table && info) setInfo(*table, *info);
  });
}

int32_t CVgeotable_GetTablePath(ZephGeoTable geotable, char* buffer, int32_t size) {
  return guarded([&] {
    const auto table = find(geotable);
    // Runs for an unknown handle too, so that the buffer is emptied; the result is then 0.
    // CVgeotable_GetTableName leaves the buffer alone in that case.
    const int32_t copied = copyWhole(table ? table->path() : "", buffer, size);
    return table ? copied : 0;
  });
}

int32_t CVgeotable_GetTableName(ZephGeoTable geotable, char* buffer, int32_t size) {
  return guarded([&] {
    const auto table = find(geotable);
    return table ? copyWhole(str_FieldText(table->info.tableName), buffer, size) : 0;
  });
}

void CVgeotable_SetTableName(ZephGeoTable geotable, const char* name) {
  guarded([&] {
    const auto table = find(geotable);
    // A name that is too long is ignored and not cut, so the old name stays.
    if (table && name && std::strlen(name) <= kMaxGeoText) str_CopyN(table->info.tableName, name);
  });
}

ZephBool CVgeotable_AddGeosetName(ZephGeoTable geotable, const char* name) {
  return guarded(DefaultErrorStore, [&] {
    const auto table = find(geotable);
    return table && name && geotable_AddGeosetName(*table, name);
  });
}

ZephBool CVgeotable_RemoveGeosetName(ZephGeoTable geotable, const char* name) {
  return guarded(DefaultErrorStore, [&] {
    const auto table = find(geotable);
    return table && name && geotable_RemoveGeosetName(*table, name);
  });
}

int32_t CVgeotable_GetGeosetNameCount(ZephGeoTable geotable) {
  return guarded([&] {
    const auto table = find(geotable);
    return table ? static_cast<int32_t>(table->geosetNames.size()) : 0;
  });
}

ZephBool CVgeotable_FirstGeosetName(ZephGeoTable geotable, ZephGeosetNameEnum* walk) {
  return walk && guarded([&] {
           const auto table = find(geotable);
           // The walk keeps the handle and not a pointer. Each step looks the geotable up again,
           // so one freed in between ends the walk.
           walk->geotable = geotable;
           return startWalk(table ? &table->geosetNames : nullptr, walk->next);
         });
}

ZephBool CVgeotable_NextGeosetName(ZephGeosetNameEnum* walk, char* buffer, int32_t size) {
  return walk && buffer && guarded([&] {
           const auto table = find(walk->geotable);
           const std::string* name = table ? stepWalk(table->geosetNames, walk->next) : nullptr;
           // Names are stored relative to the geotable's directory, which is put in front here. A
           // path too long for the buffer leaves it empty, but the step still counts and the call
           // gives 1.
           if (name) copyWhole(table->directory + *name, buffer, size);
           return name != nullptr;
         });
}

ZephGeoDict CVgeodict_New() {
  return guarded(DefaultErrorStore, [] { return geo_Handles().geodicts.give(std::make_shared<GeoDict>()); });
}

void CVgeodict_Free(ZephGeoDict geodict) {
  guarded([&] { geo_Handles().geodicts.free(geodict); });
}

ZephBool CVgeodict_Load(ZephGeoDict geodict, const char* file) {
  return guarded(DefaultErrorStore, [&] {
    const auto dict = find(geodict);
    return dict && file && geodict_Load(*dict, file);
  });
}

ZephBool CVgeodict_Save(ZephGeoDict geodict, const char* file) {
  return guarded(DefaultErrorStore, [&] {
    const auto dict = find(geodict);
    return dict && file && geodict_Save(*dict, file);
  });
}

ZephBool CVgeodict_AddGeoTable(ZephGeoDict geodict, ZephGeoTable geotable, ZephBool replace) {
  return guarded(DefaultErrorStore, [&] {
    const auto dict = find(geodict);
    const auto table = find(geotable);
    if (!dict || !table) return false;
    // A handle is lent only when the geodictionary took the geotable. The export gives 1 either
    // way, so 1 means that both handles were known, not that an entry was added.
    if (geodict_AddGeoTable(*dict, table, replace != 0)) geo_Handles().geotables.lend(table);
    return true;
  });
}

void CVgeodict_RemoveGeoTable(ZephGeoDict geodict, ZephGeoTable geotable) {
  guarded([&] {
    const auto dict = find(geodict);
    // The entry is found by path, so a copy from one of the lookups serves as well as the geotable
    // that was added.
    if (const auto table = find(geotable); dict && table) geodict_RemoveGeoTable(*dict, table->path());
  });
}

ZephGeoTable CVgeodict_GetGeoTableIDFromNameGeodictOnly(ZephGeoDict geodict, const char* table) {
  return guarded(DefaultErrorStore, [&] {
    const auto dict = find(geodict);
    // Searches the entries already there and adds none, unlike CVgeodict_GetGeoTableIDFromName.
    return giveCopy(dict ? geodict_FindGeoTable(*dict, textOrEmpty(table)) : nullptr);
  });
}

ZephGeoTable CVgeodict_GetGeoTableIDFromName(ZephGeoDict geodict, const char* table, char* alias) {
  return guarded(DefaultErrorStore, [&]() -> ZephGeoTable {
    const auto dict = find(geodict);
    if (!dict || !given(table && *table, "table name")) return nullptr;
    std::string opened;
    // May add an entry to the geodictionary, so the count can grow during a lookup.
    const GeoTable* geotable = geodict_FindOrAddGeoTable(*dict, table, opened);
    // `alias` is written only when the search filled `opened`; otherwise the host's buffer keeps
    // its content.
    if (!opened.empty()) copyToHost(opened, alias, ZEPH_GEO_ALIAS_SIZE);
    return giveCopy(geotable);
  });
}

int32_t CVgeodict_GetGeoTableCount(ZephGeoDict geodict) {
  return guarded([&] {
    const auto dict = find(geodict);
    return dict ? static_cast<int32_t>(dict->tables.size()) : 0;
  });
}

ZephBool CVgeodict_FirstGeoTable(ZephGeoDict geodict, ZephGeoDictEnum* walk) {
  return walk && guarded([&] {
           const auto dict = find(geodict);
           walk->geodict = geodict;
           return startWalk(dict ? &dict->tables : nullptr, walk->next);
         });
}

ZephGeoTable CVgeodict_NextGeoTable(ZephGeoDictEnum* walk) {
  return guarded([&] {
    const auto dict = walk ? find(walk->geodict) : nullptr;
    const auto* next = dict ? stepWalk(dict->tables, walk->next) : nullptr;
    // Each step gives a new copy under its own handle, for the host to free. Null ends the walk.
    return giveCopy(next ? next->get() : nullptr);
  });
}
