// Filling, emptying and searching a drilldown table within a context.
#include <algorithm>

#include "csys/converter.h"
#include "display/map/layer.h"
#include "frame/text/strings.h"
#include "geodata/drilldown/drilldown.h"
#include "geodata/matching/key_lookup.h"
#include "geometry/convert.h"
#include "tables/columns/table_column.h"
#include "tables/cursors/row_cursor.h"
#include "tables/edits/row_edits.h"
#include "tables/memory/memory_storages.h"
#include "tables/registry/registry.h"
#include "tables/registry/table_record.h"

namespace zeph {
namespace {

constexpr std::size_t kIdColumn = 0;
constexpr std::size_t kLevelColumn = 1;
constexpr std::size_t kCaptionColumn = 2;

// The locks that drill_OpenLevelTables hands out, one for each time it locked a table.
struct HeldTables {
  std::vector<std::pair<TableRecord*, TableLock>> locks;
};

HeldTables held;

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
  const RowId record = objects ? cur_QueryRowId(level, row, *objects) : 0;
  if (record > 0 && cur_ReadRowObject(context.cursor, record, WithCoords::Yes, object)) {
    const CoordSys* from = tab_GetCoordSys(level);
    const CoordSys* to = tab_GetCoordSys(drilldown);
    if (from && to && !csys_Equal(*from, *to)) xform_ConvertObject(object, xform_BuildConverter(*from, *to));
  } else {
    object = MapObject();
  }
  if (!cur_Fetch(level, RowMove::To, row)) return false;

  const std::string id = columnText(level, context.record->featureIdColumn);
  const std::string caption = columnText(level, context.record->captionColumn);
  const std::size_t levelWidth = drilldown.columns.size() > kLevelColumn
                                     ? static_cast<std::size_t>(std::max(drilldown.columns[kLevelColumn].width - 1, 0))
                                     : 0;
  const std::string levelId(str_Truncate(context.record->levelId, levelWidth));
  std::vector<FieldText> fields;
  for (const FieldText field :
       {FieldText{kIdColumn, id}, FieldText{kLevelColumn, levelId}, FieldText{kCaptionColumn, caption}}) {
    if (field.column < tab_GetMainDescriptor(drilldown)->columnDefs.size()) fields.push_back(field);
  }
  return tab_AddRow(drilldown, fields, object).has_value();
}

bool fillWithLevel(TableRecord& drilldown, DrillLevel& level) {
  auto context = drill_BeginModify(drilldown, level.table.get(), &level);
  if (!context) return false;
  TableRecord& table = *context->level;
  for (cur_Rewind(table); const std::optional<RowId> row = cur_NextRow(table);) (void)copyFeature(*context, *row);
  return drill_End(*context);
}

MemTable* rowsOf(DrillEditContext& context) {
  TableDescriptor* own = context.drilldown ? tab_GetMainDescriptor(*context.drilldown) : nullptr;
  return own ? mtab_GetRows(own->dataFile).get() : nullptr;
}

std::optional<std::int32_t> findFeature(DrillEditContext& context, std::string_view levelId,
                                        std::string_view featureId) {
  const MemTable* rows = rowsOf(context);
  if (!rows) return std::nullopt;
  return mtab_FindByKey(*rows, str_Trim(featureId), kIdColumn, str_Trim(levelId), kLevelColumn);
}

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
  if (!context || !level) return context;
  if (!record) return nullptr;
  context->level = *level;
  context->record = record;
  context->levelLock = TableLock(*level);
  if (!context->levelLock) return nullptr;
  if (TableDescriptor* objects = tab_GetObjectDescriptor(*level)) {
    context->levelAccess = MapStoreAccess(objects->mapStore, FileMode::Read);
    if (!context->levelAccess) return nullptr;
  }
  if (!cur_BeginObjectScan(context->cursor, *level)) return nullptr;
  return context;
}

std::unique_ptr<DrillEditContext> drill_BeginSearch(TableRecord& drilldown) {
  auto context = begin(drilldown);
  if (context && !cur_BeginObjectScan(context->cursor, drilldown)) return nullptr;
  return context;
}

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
  const std::size_t column = context.record->featureIdColumn - 1;
  if (column >= level.columns.size()) return false;
  const auto field = expr_IsSingleColumn(level.columns[column].expr);
  TableDescriptor* base = field ? tab_FindDescriptor(field->table) : nullptr;
  if (!base || field->number >= base->columnDefs.size() || !base->indexFile) return false;
  ColumnDef& def = base->columnDefs[field->number];
  if (!def.index) return false;
  IndexEntry entry = *def.index;
  const std::optional<RowId> row = idx_FindText(*base->indexFile, entry, str_Trim(featureId), def.decimals);
  if (!row || *row == 0) return false;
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
  if (!row || !mtab_FetchObject(*rowsOf(context), *row, object)) return false;
  if (!list) {
    MemBlock made = rows_New();
    if (!made) return false;
    list = made.release();
  }
  return rows_Add(list, static_cast<RowId>(object.user));
}

bool drill_Reset(std::string_view levelId, DrillEditContext& context) {
  TableRecord* drilldown = context.drilldown.get();
  if (!drilldown || !drilldown->drilldown) return false;
  DrillLevel* level = levelId.empty() ? nullptr : drill_FindLevel(*drilldown, levelId);

  // The context holds the files in access, so the rows go one by one rather than with the files.
  if (MemTable* rows = rowsOf(context)) {
    std::vector<std::int32_t> ids;
    for (const MemTableRow& row : rows->rows()) {
      if (row.rowId > 0) ids.push_back(row.rowId);
    }
    for (const std::int32_t id : ids) {
      if (tab_DeleteRow(*drilldown, id) == RowDeletion::Failed) return false;
    }
  }
  if (!level) return levelId.empty();
  return fillWithLevel(*drilldown, *level);
}

bool drill_LoadInitialLevel(TableRecord& table) {
  DrillLevel* level =
      table.drillRecord.initialLevel.empty() ? nullptr : drill_FindLevel(table, table.drillRecord.initialLevel);
  return !level || fillWithLevel(table, *level);
}

DrillTables drill_OpenLevelTables(const Layer& layer, std::optional<std::string_view> levelId) {
  DrillTables tables;
  TableRecord* drilldown = layer_GetTable(layer);
  if (!drilldown) return tables;
  TableLock lock(*drilldown);
  if (!lock) return tables;
  tables.drilldown = drilldown;
  if (!drilldown->drilldown || drilldown->drilldown->levels.empty()) return tables;

  if (!levelId || levelId->empty()) {
    held.locks.emplace_back(drilldown, std::move(lock));
    tables.level = drilldown;
    return tables;
  }
  DrillLevel* record = drill_FindLevel(*drilldown, *levelId);
  if (!record || !record->table) {
    held.locks.emplace_back(drilldown, std::move(lock));
    return tables;
  }
  // A level table that cannot be locked gives back neither table, so that no close takes a lock of another open.
  TableLock levelLock(*record->table);
  if (!levelLock) return {};
  held.locks.emplace_back(drilldown, std::move(lock));
  held.locks.emplace_back(record->table.get(), std::move(levelLock));
  tables.level = record->table.get();
  tables.record = record;
  return tables;
}

void drill_CloseLevelTables(TableRecord* drilldown, TableRecord* level) {
  // Without a level name the level table is the drilldown table itself, which was locked once.
  if (level == drilldown) level = nullptr;
  for (TableRecord* table : {drilldown, level}) {
    if (!table) continue;
    const auto found = std::ranges::find(held.locks, table, &std::pair<TableRecord*, TableLock>::first);
    if (found != held.locks.end()) held.locks.erase(found);
  }
}

void drill_ReleaseAll() { held.locks.clear(); }

}  // namespace zeph
