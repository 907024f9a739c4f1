// Drilldown tables: an in-memory table of features copied from the tables of several levels of a hierarchy.
//
//   auto context = drill_BeginModify(drilldown, level, record);   // locks and accesses, for as long as it lives
//   drill_AddFeature(*context, "06");
//   const bool written = drill_End(*context);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/row_id_list.h"
#include "geodata/table_hold.h"
#include "tables/cursors/object_cursor.h"
#include "tables/map_store/map_store.h"
#include "tables/registry/locks.h"

namespace zeph {

struct Layer;

inline constexpr std::size_t kMaxLevelId = 31;

// One level: a table that stays open, hidden, for as long as its drilldown table.
struct DrillLevel {
  TableHold table;
  std::string file;
  std::string levelId;
  std::size_t featureIdColumn = 1;  // Of the level table, from 1.
  std::size_t captionColumn = 1;
};

struct DrillDown {
  std::vector<std::unique_ptr<DrillLevel>> levels;
};

// What a Begin took, held until its End.
struct DrillEditContext {
  TableRef drilldown;
  TableLock lock;
  MapStoreAccess access;

  // Of a context that copies features from a level.
  TableRef level;
  DrillLevel* record = nullptr;
  TableLock levelLock;
  MapStoreAccess levelAccess;
  ObjectCursor cursor;
};

// The hooks of the table engine: loading the levels when a drilldown table opens, and filling it with its initial
// level when a layer shows it.
void drill_RegisterWithTables();

// Reads the levels from the table's metadata, taking their keys out of it, and opens their tables. False when no level
// could be opened.
bool drill_LoadComponentMaps(TableRecord& table);
// Fills a table that holds no rows with the features of its initial level, if it names one that it has.
bool drill_LoadInitialLevel(TableRecord& table);

// The first level of that name, ignoring case; null for a table that is no drilldown table.
DrillLevel* drill_FindLevel(TableRecord& table, std::string_view levelId);
bool drill_HasLevel(TableRecord& table, const DrillLevel* record);

[[nodiscard]] std::unique_ptr<DrillEditContext> drill_BeginModify(TableRecord& drilldown, TableRecord* level,
                                                                  DrillLevel* record);
[[nodiscard]] std::unique_ptr<DrillEditContext> drill_BeginSearch(TableRecord& drilldown);
// Ends the accesses and locks, and says whether everything was written.
bool drill_End(DrillEditContext& context);

bool drill_AddFeature(DrillEditContext& context, std::string_view featureId);
bool drill_RemoveFeature(DrillEditContext& context, std::string_view levelId, std::string_view featureId);
// Adds the feature's row to the list, which is made when it is null.
bool drill_GetFeatureById(DrillEditContext& context, std::string_view levelId, std::string_view featureId,
                          RowIdList& list);
// Empties the table and, with a level name, fills it with that level: false for a name of no level.
bool drill_Reset(std::string_view levelId, DrillEditContext& context);

// The tables of a drilldown layer, each locked until drill_CloseLevelTables lets it go.
struct DrillTables {
  TableRecord* drilldown = nullptr;
  TableRecord* level = nullptr;
  DrillLevel* record = nullptr;
};
DrillTables drill_OpenLevelTables(const Layer& layer, std::optional<std::string_view> levelId);
// Lets go of the locks that the drill_OpenLevelTables which gave back these tables took. Tables of no one open each let
// go of a lock taken on them in the same role; a table that no open locked is left alone.
void drill_CloseLevelTables(TableRecord* drilldown, TableRecord* level);
// At detach.
void drill_ReleaseAll();

}  // namespace zeph
