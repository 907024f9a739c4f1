// Drilldown tables: each export hands its arguments to the engine.
#include "geodata/drilldown/drilldown.h"
#include "api/arguments.h"
#include "api/guard.h"
#include "display/map/map_list.h"
#include "geodata/handles.h"
#include "tables/registry/registry.h"
#include "zeph/find.h"

using namespace zeph;

namespace {

// A table handle is the record's address, as `handleOf` makes it. It is looked up rather than
// simply cast, so an address that isn't found fails with a message.
TableRecord* tableOf(ZephTable handle) {
  const TableRef table = tab_FindByAddress(handle);
  if (!table) return fail(msg::InvalidHandle, "table");
  return table.get();
}

ZephTable handleOf(TableRecord* table) { return reinterpret_cast<ZephTable>(table); }

// Moves a new context into the handle list, which shares its ownership from then on. `out` is
// written only on success and must not be null, so callers check it before they begin a context.
bool give(std::unique_ptr<DrillEditContext> context, ZephDrillContext* out) {
  if (!context) return false;
  *out = geo_Handles().drillContexts.give(std::shared_ptr<DrillEditContext>(std::move(context)));
  return true;
}

// A null context fails as a stale or foreign one does, with a message.
std::shared_ptr<DrillEditContext> contextOf(ZephDrillContext handle) {
  if (!handle) return fail(msg::InvalidHandle, "drilldown context");
  return geo_Handles().drillContexts.find(handle);
}

bool end(ZephDrillContext* handle) {
  if (!given(handle != nullptr, "context")) return false;
  // This reference keeps the context alive after its handle is freed, so that `drill_End` can
  // still work on it.
  const std::shared_ptr<DrillEditContext> context = contextOf(*handle);
  // The handle is freed and the host's word cleared before the context ends, whatever the outcome.
  // A second call with the same word then finds null and fails with a message.
  geo_Handles().drillContexts.free(*handle);
  *handle = nullptr;
  return context && drill_End(*context);
}

}  // namespace

ZephBool CVOpenDrillDownTables(ZephLayer layer, const char* levelId, ZephTable* drilldown, ZephTable* level,
                               ZephDrillLevel* record) {
  return guarded([&] {
    // The outputs are cleared first, so the host doesn't go on with old handles when the layer
    // isn't found.
    if (drilldown) *drilldown = nullptr;
    if (level) *level = nullptr;
    if (record) *record = nullptr;
    const Layer* found = layer_Find(layer);
    // A layer that isn't found is still a success, with every given output null. The host must
    // therefore test the handles and not just the result.
    if (!found) return true;
    // A null level id is passed as nullopt, which keeps it apart from an id that is present but
    // empty.
    const DrillTables tables =
        drill_OpenLevelTables(*found, levelId ? std::optional<std::string_view>(levelId) : std::nullopt);
    if (drilldown) *drilldown = handleOf(tables.drilldown);
    if (level) *level = handleOf(tables.level);
    if (record) *record = reinterpret_cast<ZephDrillLevel>(tables.record);
    return true;
  });
}

void CVCloseDrillDownTables(uint32_t /*unused*/, ZephTable* drilldown, ZephTable* level) {
  guarded([&] {
    const auto take = [](ZephTable* word) -> TableRecord* {
      if (!word || !*word) return nullptr;
      // The host's word is set to null as its handle is taken, so closing twice does no further
      // lookup.
      const TableRef table = tab_FindByAddress(std::exchange(*word, nullptr));
      return table.get();
    };
    // Taken in a statement of its own because the order in which function arguments are evaluated
    // isn't fixed; this way the drilldown word is always handled before the level word.
    TableRecord* first = take(drilldown);
    drill_CloseLevelTables(first, take(level));
  });
}

ZephBool CVBeginDrilldownModify(ZephTable drilldown, ZephTable level, ZephDrillLevel record,
                                ZephDrillContext* context) {
  return guarded([&] {
    TableRecord* table = tableOf(drilldown);
    // The output is checked before the modification begins, so no context is started that couldn't
    // be handed back.
    if (!table || !given(context != nullptr, "context")) return false;
    TableRecord* levelTable = level ? tableOf(level) : nullptr;
    const auto levelRecord = reinterpret_cast<DrillLevel*>(record);
    // `levelTable` is null both when no level was given and when its handle is unknown, so `level`
    // itself is tested to tell the two apart. A level given also needs a record that belongs to
    // the drilldown table.
    if (level && (!levelTable || !given(drill_HasLevel(*table, levelRecord), "level"))) return false;
    return give(drill_BeginModify(*table, levelTable, levelRecord), context);
  });
}

ZephBool CVEndDrilldownModify(ZephDrillContext* context) {
  // Modify and search contexts are the same type in the same handle list, so both end calls share
  // one helper.
  return guarded([&] { return end(context); });
}

ZephBool CVBeginDrilldownSearch(ZephTable drilldown, uint32_t /*unused1*/, uint32_t /*unused2*/,
                                ZephDrillContext* context) {
  return guarded([&] {
    TableRecord* table = tableOf(drilldown);
    // The checks run from left to right, so the search begins only when there is a table and
    // somewhere to put the context.
    return table && given(context != nullptr, "context") && give(drill_BeginSearch(*table), context);
  });
}

ZephBool CVEndDrilldownSearch(ZephDrillContext* context) {
  return guarded([&] { return end(context); });
}

ZephBool CVDrillDownAddFeature(ZephDrillContext context, const char* featureId) {
  return guarded([&] {
    // Holding the shared pointer keeps the context alive for the whole call.
    const auto found = contextOf(context);
    return found && drill_AddFeature(*found, textOrEmpty(featureId));
  });
}

ZephBool CVDrillDownRemoveFeature(ZephDrillContext context, const char* levelId, const char* featureId) {
  return guarded([&] {
    const auto found = contextOf(context);
    return found && drill_RemoveFeature(*found, textOrEmpty(levelId), textOrEmpty(featureId));
  });
}

ZephBool CVGetDrilldownFeatureByID(ZephDrillContext context, const char* levelId, const char* featureId,
                                   ZephRowList* list) {
  return guarded([&] {
    const auto found = contextOf(context);
    // The list is checked before it is dereferenced in the next operand.
    return found && given(list != nullptr, "list") &&
           drill_GetFeatureById(*found, textOrEmpty(levelId), textOrEmpty(featureId), *list);
  });
}

ZephBool CVDrilldownReset(const char* levelId, ZephDrillContext* context) {
  return guarded([&] {
    if (!given(context != nullptr, "context")) return false;
    // The context comes by address as in the end calls, but its word is only read here, so the
    // host's handle stays in use after a reset.
    const auto found = contextOf(*context);
    return found && drill_Reset(textOrEmpty(levelId), *found);
  });
}
