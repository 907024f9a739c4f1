// Filling, emptying and searching a drilldown table within a context.
#include <algorithm>
#include <tuple>

#include "csys/converter.h"
#include "display/labels/label_edits.h"
#include "display/map/layer.h"
#include "display/map/layer_list.h"
#include "display/map/map_instance.h"
#include "display/map/map_list.h"
#include "frame/errors.h"
#include "frame/text/strings.h"
#include "geodata/drilldown/drilldown.h"
#include "geodata/matching/key_lookup.h"
#include "geometry/convert.h"
#include "messages/geodata.h"
#include "tables/columns/table_column.h"
#include "tables/cursors/row_cursor.h"
#include "tables/edits/row_edits.h"
#include "tables/memory/memory_storages.h"
#include "tables/registry/registry.h"
#include "tables/registry/table_descriptor.h"
#include "tables/registry/table_record.h"

namespace zeph {
namespace {

// Places in the drilldown table, counted from 0, unlike the column numbers in DrillLevel, which
// count from 1.
constexpr std::size_t kIdColumn = 0;
constexpr std::size_t kLevelColumn = 1;
constexpr std::size_t kCaptionColumn = 2;

// What one drill_OpenLevelTables handed out and the locks it took for that, which only a close given the same
// tables lets go of. A table it gave back unlocked is kept too, so that closing it takes no other open's lock.
struct OpenedTables {
  TableRecord* drilldown = nullptr;
  TableRecord* level = nullptr;
  TableLock drilldownLock;
  TableLock levelLock;
};

struct HeldTables {
  std::vector<OpenedTables> opens;
};

// The opens not yet closed, oldest first. Closing searches from the back, so the latest fitting
// open goes first.
HeldTables held;

// The number counts from 1. The column is evaluated for the table's current row, so the caller
// must have fetched that row. A number out of range and a failed evaluation both give empty text.
std::string columnText(TableRecord& table, std::size_t number) {
  if (number == 0 || number > table.columns.size()) return {};
  const std::optional<Value> value = tab_EvalColumn(table.columns[number - 1]);
  return value ? std::string(str_Trim(val_ToText(*value))) : std::string();
}

// Copies row `row` of the level table, its object in the drilldown table's system.
bool copyFeature(DrillEditContext& context, RowId row) {
  TableRecord& drilldown = *context.drilldown;
  TableRecord& level = *context.level;
  MapObject object;
  const TableDescriptor* objects = context.cursor.descriptor.get();
  // The object may be kept under another row number than the level's row, so that is looked up
  // first. With no object the record is 0, and the feature is still copied, with its texts and an
  // empty object.
  const RowId record = objects ? cur_QueryRowId(level, row, *objects) : 0;
  if (record > 0 && cur_ReadRowObject(context.cursor, record, WithCoords::Yes, object)) {
    const CoordSys* from = tab_GetCoordSys(level);
    const CoordSys* to = tab_GetCoordSys(drilldown);
    // When either table has no coordinate system, or both have the same, the coordinates go over
    // unchanged.
    if (from && to && !csys_Equal(*from, *to)) xform_ConvertObject(object, xform_BuildConverter(*from, *to));
  } else {
    object = MapObject();
  }
  if (!cur_Fetch(level, RowMove::To, row)) return false;

  const std::string id = columnText(level, context.record->featureIdColumn);
  const std::string caption = columnText(level, context.record->captionColumn);
  // One less than the column's width: a width of 32 keeps 31 characters of the level name. A
  // missing column or a width of 0 leaves the name empty.
  const std::size_t levelWidth = drilldown.columns.size() > kLevelColumn
                                     ? static_cast<std::size_t>(std::max(drilldown.columns[kLevelColumn].width - 1, 0))
                                     : 0;
  const std::string levelId(str_Truncate(context.record->levelId, levelWidth));
  std::vector<FieldText> fields;
  for (const FieldText field :
       {FieldText{kIdColumn, id}, FieldText{kLevelColumn, levelId}, FieldText{kCaptionColumn, caption}}) {
    // A drilldown table with fewer than three columns gets just the texts that it has a column
    // for.
    if (field.column < tab_GetMainDescriptor(drilldown)->columnDefs.size()) fields.push_back(field);
  }
  return tab_AddRow(drilldown, fields, object).has_value();
}

// Works in a context of its own, even when drill_Reset calls it with one already open on the same
// table.
bool fillWithLevel(TableRecord& drilldown, DrillLevel& level) {
  auto context = drill_BeginModify(drilldown, level.table.get(), &level);
  if (!context) return false;
  TableRecord& table = *context->level;
  // A row that cannot be copied is passed over. The result says whether the context could be
  // opened and ended, not whether every row came across.
  for (cur_Rewind(table); const std::optional<RowId> row = cur_NextRow(table);) (void)copyFeature(*context, *row);
  return drill_End(*context);
}

// The rows of a table made anew are numbered from 1 again, so the labels of those that went would be taken for those
// that came: every map that shows the table labels it afresh, without the labels that a host placed on the old rows.
void forgetLabels(const TableRecord& table) {
  LayerLabelInfo dropRows;
  dropRows.customLabels = CustomLabels::Drop;
  dropRows.onlyTable = &table;
  for (MapInstance* map : map_All()) {
    for (const auto& layer : map->view.layers) {
      if (layer->labels && layer_ShowsTable(*layer, table, LayerFilter::NoTheme)) {
        std::ignore = lbl_ApplyLabelInfo(*layer, dropRows);
      }
    }
  }
}

// The pointer has no share in the rows and is good only while the storage keeps them, so fetch it
// anew after a reset.
MemTable* rowsOf(DrillEditContext& context) {
  TableDescriptor* own = context.drilldown ? tab_GetMainDescriptor(*context.drilldown) : nullptr;
  return own ? mtab_GetRows(own->dataFile).get() : nullptr;
}

// Id and level must both fit, because two levels may each have a feature with the id 06.
std::optional<std::int32_t> findFeature(DrillEditContext& context, std::string_view levelId,
                                        std::string_view featureId) {
  const MemTable* rows = rowsOf(context);
  if (!rows) return std::nullopt;
  return mtab_FindByKey(*rows, str_Trim(featureId), kIdColumn, str_Trim(levelId), kLevelColumn);
}

// Takes read and write access even for a search. On an early return the context is destroyed, and
// that lets go of what it had taken.
std::unique_ptr<DrillEditContext> begin(TableRecord& drilldown) {
  auto context = std::make_unique<DrillEditContext>();
  context->drilldown = drilldown;
  TableDescriptor* own = tab_GetMainDescriptor(drilldown);
  if (!own) return nullptr;
  context->lock = TableLock(drilldown, FileMode::ReadWrite);
  if (!context->lock) return nullptr;
  context->access = MapStoreAccess(own->mapStore, FileMode::ReadWrite);
  if (!context->access) return nullptr;
  return context;
}

}  // namespace

std::unique_ptr<DrillEditContext> drill_BeginModify(TableRecord& drilldown, TableRecord* level, DrillLevel* record) {
  auto context = begin(drilldown);
  // Without a level the context can still remove and find features and reset the table, but
  // drill_AddFeature refuses it.
  if (!context || !level) return context;
  if (!record) return nullptr;
  context->level = *level;
  context->record = record;
  context->levelLock = TableLock(*level);
  if (!context->levelLock) return nullptr;
  // A level table without objects leaves levelAccess empty, which drill_End counts as a success.
  if (TableDescriptor* objects = tab_GetObjectDescriptor(*level)) {
    context->levelAccess = MapStoreAccess(objects->mapStore, FileMode::Read);
    if (!context->levelAccess) return nullptr;
  }
  if (!cur_BeginObjectScan(context->cursor, *level)) return nullptr;
  return context;
}

// Here the cursor reads the drilldown table's own objects, while after drill_BeginModify with a
// level it reads those of the level.
std::unique_ptr<DrillEditContext> drill_BeginSearch(TableRecord& drilldown) {
  auto context = begin(drilldown);
  if (context && !cur_BeginObjectScan(context->cursor, drilldown)) return nullptr;
  return context;
}

// Gives back the level's access and lock before those of the drilldown table. Each step runs even
// when an earlier one has failed: results are kept in variables, and lock.end() stands first in
// the last line so that && cannot skip it.
bool drill_End(DrillEditContext& context) {
  cur_EndObjectScan(context.cursor);
  const bool levelDone = !context.levelAccess || context.levelAccess.end();
  context.levelLock = TableLock();
  const bool written = context.access.end();
  return context.lock.end() && written && levelDone;
}

bool drill_AddFeature(DrillEditContext& context, std::string_view featureId) {
  if (!context.level || !context.record || !context.drilldown) return false;
  TableRecord& level = *context.level;
  // Loading clamps the number to at least 1. A 0 would wrap to the largest size_t and be turned
  // away by the next line.
  const std::size_t column = context.record->featureIdColumn - 1;
  if (column >= level.columns.size()) return false;
  // The index belongs to a base table's column, so the level's id column must be that column
  // itself and not a computed expression.
  const auto field = expr_IsSingleColumn(level.columns[column].expr);
  TableDescriptor* base = field ? tab_FindDescriptor(field->table) : nullptr;
  if (!base || field->number >= base->columnDefs.size()) return false;
  ColumnDef& def = base->columnDefs[field->number];
  if (tab_LacksIndexFile(*base)) return tab_FailIndexFileUnopened(*base);
  if (!def.index || !base->indexFile) return fail(msg::IdColumnNotIndexed, level.name, def.name);
  // A copy, so whatever the search does to the entry leaves the one in the column definition as it
  // was.
  IndexEntry entry = *def.index;
  const std::optional<RowId> row = idx_FindText(*base->indexFile, entry, str_Trim(featureId), def.decimals);
  if (!row || *row == 0) return false;
  // The index gives a row of the base table, which may be numbered differently in the level table
  // that copyFeature reads.
  return copyFeature(context, cur_MapRowId(level, *row, base));
}

bool drill_RemoveFeature(DrillEditContext& context, std::string_view levelId, std::string_view featureId) {
  const std::optional<std::int32_t> row = findFeature(context, levelId, featureId);
  return row && tab_DeleteRow(*context.drilldown, *row) != RowDeletion::Failed;
}

bool drill_GetFeatureById(DrillEditContext& context, std::string_view levelId, std::string_view featureId,
                          RowIdList& list) {
  const std::optional<std::int32_t> row = findFeature(context, levelId, featureId);
  MapObject object;
  // A row was found, so rowsOf has just given a table, and the second call can be dereferenced.
  if (!row || !mtab_FetchObject(*rowsOf(context), *row, object)) return false;
  if (!list) {
    MemBlock made = rows_New();
    if (!made) return false;
    // From here the caller owns the list, also when adding the row fails.
    list = made.release();
  }
  // The id comes from the object's user field, not from the row number that the search gave.
  return rows_Add(list, static_cast<RowId>(object.user));
}

bool drill_Reset(std::string_view levelId, DrillEditContext& context) {
  TableRecord* drilldown = context.drilldown.get();
  if (!drilldown || !drilldown->drilldown) return false;
  DrillLevel* level = levelId.empty() ? nullptr : drill_FindLevel(*drilldown, levelId);

  TableDescriptor* own = tab_GetMainDescriptor(*drilldown);
  if (!own) return false;
  const bool renewed = tab_RenewDrilldownFiles(*own);
  // Comes before the check, so the labels go even when renewing failed.
  forgetLabels(*drilldown);
  if (!renewed) return false;
  // A name of no level is turned down only now, so the table is already empty when false is
  // returned. An empty name asked for just that, and gives true.
  if (!level) return levelId.empty();
  return fillWithLevel(*drilldown, *level);
}

// Each layer that shows the table asks for it, and a table that holds rows already shows what the host made of it.
bool drill_LoadInitialLevel(TableRecord& table) {
  TableDescriptor* own = tab_GetMainDescriptor(table);
  const std::shared_ptr<MemTable> rows = own ? mtab_GetRows(own->dataFile) : nullptr;
  if (rows && !rows->rows().empty()) return true;
  DrillLevel* level =
      table.drillRecord.initialLevel.empty() ? nullptr : drill_FindLevel(table, table.drillRecord.initialLevel);
  // Having no initial level, or naming one that the table lacks, is no failure: the table just
  // stays empty.
  return !level || fillWithLevel(table, *level);
}

DrillTables drill_OpenLevelTables(const Layer& layer, std::optional<std::string_view> levelId) {
  DrillTables tables;
  TableRecord* drilldown = layer_GetTable(layer);
  if (!drilldown) return tables;
  TableLock lock(*drilldown);
  if (!lock) return tables;
  tables.drilldown = drilldown;
  OpenedTables opened{.drilldown = drilldown};
  if (drilldown->drilldown && !drilldown->drilldown->levels.empty()) {
    // For a table without levels the lock stays in the local variable and ends with this call. The
    // entry is still recorded, without locks, so that its close finds it.
    opened.drilldownLock = std::move(lock);
    if (!levelId || levelId->empty()) {
      // An empty level name gives the drilldown table in both roles, with one lock, held in the
      // drilldown role.
      tables.level = drilldown;
    } else if (DrillLevel* record = drill_FindLevel(*drilldown, *levelId); record && record->table) {
      // A level table that cannot be locked gives back neither table.
      opened.levelLock = TableLock(*record->table);
      if (!opened.levelLock) return {};
      tables.level = record->table.get();
      tables.record = record;
    }
  }
  opened.level = tables.level;
  held.opens.push_back(std::move(opened));
  return tables;
}

void drill_CloseLevelTables(TableRecord* drilldown, TableRecord* level) {
  const auto latest = [](const auto& matches) {
    const auto found = std::ranges::find_if(held.opens.rbegin(), held.opens.rend(), matches);
    // The base of a reverse iterator lies one past its element, so a match at index 1 has base 2,
    // and std::prev brings it back to 1 for erase.
    return found == held.opens.rend() ? held.opens.end() : std::prev(found.base());
  };
  // Usually the tables that one open gave back: all that it took goes.
  const auto same = latest([&](const OpenedTables& o) { return o.drilldown == drilldown && o.level == level; });
  if (same != held.opens.end()) {
    held.opens.erase(same);
    return;
  }
  // Otherwise each table given lets go of one lock that an open took on it in the same role.
  const auto letGo = [](std::vector<OpenedTables>::iterator open, TableLock OpenedTables::*lock) {
    if (open == held.opens.end()) return;
    (*open).*lock = TableLock();
    if (!open->drilldownLock && !open->levelLock) held.opens.erase(open);
  };
  // With opens of (D, A) and (D, B) held, closing (D, null) fits neither, so the later one loses
  // its lock on D and stays for B. Closing (null, B) then takes its last lock, and the entry goes.
  if (drilldown) {
    letGo(latest([&](const OpenedTables& o) { return o.drilldown == drilldown && o.drilldownLock; }),
          &OpenedTables::drilldownLock);
  }
  // Searches anew, since the step above may have erased an entry and made older iterators invalid.
  if (level) {
    letGo(latest([&](const OpenedTables& o) { return o.level == level && o.levelLock; }), &OpenedTables::levelLock);
  }
}

void drill_ReleaseAll() { held.opens.clear(); }

}  // namespace zeph
