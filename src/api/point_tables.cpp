// Lookup tables and point tables.
#include "api/arguments.h"
#include "api/map_guard.h"
#include "geodata/binding/point_binding.h"
#include "geodata/handles.h"
#include "geodata/lookup/lookup_table.h"
#include "zeph/binding.h"

using namespace zeph;

namespace {

// A null file name fails through given and yields a null lookup, which the binding exports test
// before they go on.
std::shared_ptr<LookupTable> openLookup(const char* file) {
  return given(file != nullptr, "lookup file") ? lookup_Open(file) : nullptr;
}

}  // namespace

ZephLookup CVOpenLookupTable(const char* file) {
  return guarded([&] { return geo_Handles().lookups.give(openLookup(file)); });
}

void CVCloseLookupTable(ZephLookup lookup) {
  guarded([&] { geo_Handles().lookups.free(lookup); });
}

// name is both input and output: it is looked up as passed and may come back unquoted. position is
// written only when the name is found.
ZephBool CVLookupName(ZephLookup lookup, char* name, ZephPointD* position, const ZephCoordSys* system) {
  return guarded([&] {
    const auto table = geo_Handles().lookups.find(lookup);
    if (!table || !given(name && position && system, "name, position or system")) return false;
    const std::optional<PointD> found = lookup_Find(*table, name, *system);
    if (found) *position = *found;

    const std::string unquoted = util_Unquote(name);
    // Done whether or not the name was found, but not for a lookup without a table. The copy
    // includes the terminator and relies on unquoting not making the text longer: "Oslo" fills 7
    // bytes with its quotes and 5 without.
    if (table->table && unquoted != name) std::memcpy(name, unquoted.c_str(), unquoted.size() + 1);
    return found.has_value();
  });
}

ZephGeoTable CVBindByLookup(ZephMap map, const char* file, const char* lookupFile, uint32_t keyColumn,
                            ZephBool readRows) {
  // The lookup is opened for this call and gets no handle, so the host has nothing to close. It
  // stays in scope until the bind returns.
  return guardedMap(map, MapSetup::Store, [&](MapInstance& instance) -> ZephGeoTable {
    const auto lookup = openLookup(lookupFile);
    if (!lookup) return nullptr;
    return geo_Handles().geotables.give(
        bind_MakeLookupPointTable(instance, textOrEmpty(file), *lookup, keyColumn, readRows != 0));
  });
}

ZephGeoTable CVBindByCoordinates(ZephMap map, const char* file, const char* description, int16_t system,
                                 int16_t keyWidth) {
  return guardedMap(map, MapSetup::None, [&](MapInstance& instance) {
    // Makes a table without rows, so null texts are accepted and count as empty. system is a
    // number looked up among this map's own coordSystems.
    return geo_Handles().geotables.give(bind_MakeEmptyPointTable(textOrEmpty(file), textOrEmpty(description),
                                                                 instance.coordSystems.find(system), keyWidth));
  });
}

ZephBool CVBindByKey(ZephMap map, const char* file, uint32_t keyColumn, uint32_t /*unused*/, uint32_t xColumn,
                     uint32_t yColumn) {
  // Takes the coordinates from the x and y columns. CVBindByGeoname uses the same
  // bind_FillPointTable, but gives it a lookup and a name column in their place.
  return guardedMap(map, MapSetup::Store, [&](MapInstance& instance) {
    return given(file != nullptr, "file") &&
           bind_FillPointTable(instance, file, {.key = keyColumn, .x = xColumn, .y = yColumn});
  });
}

ZephBool CVBindByGeoname(ZephMap map, const char* file, const char* lookupFile, uint32_t keyColumn, uint32_t /*unused*/,
                         uint32_t nameColumn) {
  return guardedMap(map, MapSetup::Store, [&](MapInstance& instance) {
    const auto lookup = openLookup(lookupFile);
    // The lookup goes over as a bare pointer, which is valid because the local lookup lives until
    // the fill returns. If the lookup cannot be opened, file is not examined.
    return lookup && given(file != nullptr, "file") &&
           bind_FillPointTable(instance, file, {.key = keyColumn, .lookup = lookup.get(), .name = nameColumn});
  });
}
