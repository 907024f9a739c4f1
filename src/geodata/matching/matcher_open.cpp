/*
 * Opens the table of a geotable, and of a refining one if given, and fills the GeoMatcher that
 * lookups run on. openOne sets the search format, table, lock, base descriptor and key columns in
 * that order, as the later steps read what the earlier ones stored. For a pair, both sides are
 * checked beforehand, then get access to their map objects, and last a converter between their
 * coordinate systems. A step that fails gives null, and whatever was opened by then is let go with
 * the matcher.
 */
#include <algorithm>

#include "frame/errors.h"
#include "frame/files/path.h"
#include "geodata/matching/matcher.h"
#include "messages/geodata.h"
#include "messages/tables.h"
#include "tables/registry/table_record.h"

namespace zeph {
namespace {

// Finds the column whose index bears the number. Its position among the column definitions also
// serves as the column number for the expression.
std::optional<KeyColumn> indexedColumn(const TableDescriptor& base, int indexNumber) {
  const auto def = std::ranges::find_if(
      base.columnDefs, [&](const ColumnDef& column) { return column.index && column.index->number == indexNumber; });
  if (def == base.columnDefs.end()) {
    // A number that is not there may only mean that the index file was not opened, so that cause
    // is reported first.
    if (tab_LacksIndexFile(base)) return tab_FailIndexFileUnopened(base);
    return fail(msg::KeyIndexMissing, base.name, std::to_string(indexNumber));
  }

  KeyColumn column{expr_DupColumnExpr(*base.record, def - base.columnDefs.begin()), def->index};
  // Rewinds the matcher's own entry, not the one in the column definition.
  idx_Rewind(*column.index);
  return column;
}

// The limit holds for plain and refined keys together, since keys already added count; those
// beyond it are left out without a failure. In a drilldown table the i-th key is the i-th column
// and gets no index.
bool addKeys(GeoMatcher& matcher, const GeoKeySet& keys, bool drilldown) {
  for (std::size_t i = 0; i < geotable_KeyCount(keys) && matcher.keys.size() < ZEPH_GEO_MAX_KEYS; ++i) {
    std::optional<KeyColumn> column = drilldown ? KeyColumn{expr_DupColumnExpr(*matcher.table, i), std::nullopt}
                                                : indexedColumn(*matcher.base, keys.indexNumber[i]);
    if (!column) return false;
    matcher.keys.push_back(std::move(*column));
  }
  return true;
}

// Says why a geotable without keys finds nothing: its table has no column that could be a key, for want of an index
// or of the index file that holds them, or the geotable lists none of those that could.
Failure failWithoutKeys(const TableRecord& table) {
  const TableDescriptor* base = tab_GetMainDescriptor(table);
  const bool anyIndexed =
      base && std::ranges::any_of(base->columnDefs, [](const ColumnDef& column) { return column.index.has_value(); });
  // Tables without a descriptor or without columns end here as well, so the dereference and
  // front() below have something to work on.
  if (anyIndexed || !base || base->columnDefs.empty()) return fail(msg::GeoTableWithoutKeys, table.name);
  if (tab_LacksIndexFile(*base)) return tab_FailIndexFileUnopened(*base);
  return fail(msg::KeyColumnNotIndexed, table.name, base->columnDefs.front().name);
}

std::shared_ptr<GeoMatcher> openOne(const GeoTable& geotable, TableHold::Listing listing) {
  const GeoTableInfo& info = geotable.info;
  auto matcher = std::make_shared<GeoMatcher>();
  matcher->searchFormat = str_FieldText(info.searchFormat);
  const std::string path = geo_LocateTable(geotable.path());
  // Such a matcher is complete with its point file: table, lock, base and keys stay empty.
  if (info.compressedPoints) {
    matcher->points = cpf_Open(path);
    return matcher->points ? matcher : nullptr;
  }

  matcher->table = TableHold::open(path, listing);
  if (!matcher->table) return nullptr;
  if (!geomatch_HasKeys(info)) return failWithoutKeys(*matcher->table);
  matcher->lock = TableLock(*matcher->table);
  if (!matcher->lock) return nullptr;
  // Shared ownership keeps the descriptor valid even if the table is closed under the matcher;
  // indexFileOf can then still ask it for the index file.
  matcher->base = tab_GetMainDescriptor(*matcher->table)->shared_from_this();

  if (!addKeys(*matcher, info.keys, info.drilldown != 0)) return nullptr;
  // Must be taken between the two calls, as it is where the list is split. With two plain keys and
  // one refined key it is 2, and refinedKeys() starts at element 2.
  matcher->plainKeyCount = matcher->keys.size();
  return addKeys(*matcher, info.refinedKeys, info.drilldown != 0) ? matcher : nullptr;
}

bool canPair(const GeoTable& geotable, const GeoTable& refine) {
  for (const GeoTable* member : {&geotable, &refine}) {
    if (!member->info.compressedPoints) continue;
    err_Push(Severity::Warning, msg::CompressedPointsRefined, member->path());
    return false;
  }
  const bool named = !path_SplitName(geotable.path()).name.empty() && !path_SplitName(refine.path()).name.empty();
  if (!named) err_Push(Severity::Warning, msg::RefinePairUnnamed);
  return named;
}

// To be called only after canPair has agreed: a compressed-point matcher has no table to examine
// here.
std::shared_ptr<GeoMatcher> openWithObjects(const GeoTable& geotable) {
  auto matcher = openOne(geotable, TableHold::Listing::Hidden);
  if (!matcher) return nullptr;
  if (matcher->table->objectTable == 0) return fail(msg::WrongKindOfTable, matcher->table->name);
  matcher->objects = MapStoreAccess(matcher->base->mapStore, FileMode::Read);
  return matcher->objects ? matcher : nullptr;
}

}  // namespace

std::shared_ptr<GeoMatcher> geomatch_Open(const GeoTable& geotable, const GeoTable* refine) {
  if (!refine) return openOne(geotable, TableHold::Listing::Visible);
  if (!canPair(geotable, *refine)) return nullptr;

  auto matcher = openWithObjects(geotable);
  if (!matcher) return nullptr;
  matcher->refine = openWithObjects(*refine);
  if (!matcher->refine) return nullptr;
  // The direction is from the geotable to the refining one, because matchRefined converts the
  // candidates' points and leaves the feature as it is.
  matcher->toRefine = xform_BuildConverter(mapf_GetCoordSys(matcher->base->mapStore),
                                           mapf_GetCoordSys(matcher->refine->base->mapStore));
  return matcher;
}

}  // namespace zeph
