// Address and name find, the info tool and the lookup of a feature by its key.
#include "zeph/find.h"

#include "api/arguments.h"
#include "api/map_guard.h"
#include "display/binding/bound_columns.h"
#include "display/map/layer.h"
#include "frame/memory.h"
#include "geodata/find/find.h"
#include "geodata/find/info_tool.h"
#include "language/expressions/byte_code.h"
#include "messages/geodata.h"
#include "tables/registry/registry.h"

using namespace zeph;

namespace {

ZephFindInfo* recordOf(ZephMemHandle handle) {
  // A block smaller than the record is refused before the cast, so that reads of its fields stay
  // inside the block.
  if (mem_Size(handle) < sizeof(ZephFindInfo)) return fail(msg::InvalidHandle, "find record");
  return static_cast<ZephFindInfo*>(handle);
}

// The first column of the table with the bound column's expression; a negative id stands for the first column.
std::optional<std::size_t> searchColumn(const MapInstance& map, const TableRecord& table, std::int32_t id) {
  if (id < 0) return table.columns.empty() ? std::nullopt : std::optional<std::size_t>(0);
  const auto bound = static_cast<BoundColumnId>(id);
  if (bind_GetColumnField(map.boundColumns, bound) < 0) return std::nullopt;
  const CompiledExpr* expr = bind_GetColumnExpr(map.boundColumns, bound);
  if (!expr) return std::nullopt;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    // Columns are matched by their compiled expression, not by name. If two columns share an
    // expression, the lower index is used.
    if (expr_Equal(table.columns[i].expr, *expr)) return i;
  }
  return std::nullopt;
}

// Copies the request's options into the find record, resolves the table and columns, runs the
// search and gives the score. The search works on the record through `run.info`, and the results
// are copied out from there. Each output pointer may be null.
std::int32_t runFind(MapInstance& map, const char* text, const char* refineText, double* y, double* x,
                     std::int32_t* row, const ZephFindRequest& request) {
  ZephFindInfo* info = recordOf(request.info);
  if (!info) return 0;
  info->nearMatch = request.nearMatch;
  info->singleCandidate = request.singleCandidate;
  info->abbreviations = request.abbreviations;

  // The record keeps a table id, not a pointer, so a table that is gone since CVInitFindInfo is
  // noticed here.
  const TableRef table = tab_FindById(info->table);
  if (!table) {
    err_Push(Severity::Error, msg::InvalidArgument, "find record's table");
    return 0;
  }
  const std::optional<std::size_t> column = searchColumn(map, *table, request.column);
  TableRecord* refineTable = nullptr;
  std::optional<std::size_t> refineColumn;
  // Refining is optional. Without a layer, a text or a table for it, the search goes on with no
  // refine table.
  if (request.refineLayer && refineText && *refineText) {
    const Layer* refineLayer = layer_Find(request.refineLayer);
    refineTable = refineLayer ? layer_GetTable(*refineLayer) : nullptr;
    if (refineTable) refineColumn = searchColumn(map, *refineTable, request.refineColumn);
  }
  if (!column) {
    err_Push(Severity::Error, msg::FindColumnUnknown, std::to_string(request.column), table->name);
    return 0;
  }

  // A record whose flag is 0 gives 0 without a search. The flag is cleared before find_Prepare can
  // fail, while an unknown table or column above returns with it still set.
  if (!info->setUp) return 0;
  info->setUp = 0;
  FindRun run;
  run.info = info;
  // Null becomes empty text, and longer text is cut to kMaxFindText before it is copied into the
  // run.
  run.text = std::string(str_Truncate(textOrEmpty(text), kMaxFindText));
  run.refineText = std::string(str_Truncate(textOrEmpty(refineText), kMaxFindText));
  if (!find_Prepare(run, *table, *column, refineTable, refineColumn)) return 0;
  if (info->abbreviations) find_UseAbbreviations(run, find_SharedAbbreviations());

  find_Step(run);
  find_Reset(run);
  // The low 16 bits, read as signed, decide whether there is a hit: 100 counts as one, while 65535
  // reads as -1 and leaves the outputs alone. The whole score is returned either way.
  if (static_cast<std::int16_t>(info->score) > 0) {
    if (y) *y = info->y;
    if (x) *x = info->x;
    // A hit on a street range reports row 0 in place of the record's row; the coordinates are
    // still given.
    if (row) *row = info->streetRange ? 0 : info->row;
  }
  return info->score;
}

}  // namespace

ZephMemHandle CVInitFindInfo(ZephLayer layer) {
  return guarded([&]() -> ZephMemHandle {
    const Layer* found = layer_Find(layer);
    if (!found) return fail(msg::InvalidHandle, "layer");
    const TableRecord* table = layer_GetTable(*found);
    // The block owns the memory until release, so an exception before that frees it.
    MemBlock block(mem_New(sizeof(ZephFindInfo)));
    if (!block) return nullptr;
    auto& info = *static_cast<ZephFindInfo*>(block.handle());
    info.setUp = 1;
    // A layer without a table still gets a record, with id 0; runFind looks the id up later.
    info.table = table ? table->id : 0;
    info.abbreviations = 1;
    info.nearMatch = 1;
    info.singleCandidate = 1;
    return block.release();
  });
}

ZephBool CVSetFindInfo(ZephMemHandle /*info*/) {
  return guarded([] { return ZephBool{1}; });
}

int32_t CVFind(ZephMap map, const char* text, const char* refineText, double* y, double* x, int32_t* row,
               const ZephFindRequest* request) {
  // Without MapSetup::Store the current error store is kept, so a find reports there and not in
  // the map's store.
  return guardedMap(map, MapSetup::Resolution, [&](MapInstance& instance) -> std::int32_t {
    return request ? runFind(instance, text, refineText, y, x, row, *request) : 0;
  });
}

ZephBool CVGetFeatureIDFromKeyValue(ZephLayer layer, const char* key, int32_t* row) {
  return guarded([&]() -> bool {
    // Set first, so that the host reads kNoFeature after a bad layer, a missing table or an
    // unknown key.
    if (row) *row = kNoFeature;
    const Layer* found = layer_Find(layer);
    if (!found) return fail(msg::InvalidHandle, "layer");
    TableRecord* table = layer_GetTable(*found);
    if (!table || table->columns.empty()) return fail(msg::InvalidArgument, "layer");
    const std::optional<RowId> hit = find_RowOfKey(*table, textOrEmpty(key));
    if (hit && row) *row = *hit;
    return hit.has_value();
  });
}

ZephBool CVGetFeatureInfoAtPoint(ZephMap map, int16_t x, int16_t y, ZephLayer layer, uint32_t column, int16_t boundOnly,
                                 char* buffer, int32_t size) {
  return guardedLayer(map, layer, MapSetup::StoreAndResolution, [&](Layer& found) {
    const auto text = find_FeatureInfoAt(found.map, {x, y}, found, column, boundOnly != 0);
    if (text) copyToHost(*text, buffer, size);
    return text.has_value();
  });
}
