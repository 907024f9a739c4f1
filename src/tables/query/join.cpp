/*
 * Finds the rows of one table that match the current row of another, through an index on the
 * compared column or through the objects in the bounding rectangle of the row's object. That
 * lookup gives candidates, and an exact test of values or geometry decides. A search starts with
 * `first`, goes on with `next` and stays open until `close`. The functions at the end chain
 * searches along the base tables of a view.
 */
#include "tables/query/join.h"

#include <algorithm>

#include "frame/error_store.h"
#include "frame/values/compare.h"
#include "geometry/convert.h"
#include "language/evaluation/spatial_relation.h"
#include "tables/cursors/row_cursor.h"
#include "tables/query/query_state.h"

namespace zeph {
namespace {

// The relation with its operands swapped: A within B is B contains A. Relations not listed pass
// through unchanged.
Opcode mirror(Opcode relation) {
  switch (relation) {
    case Opcode::Within: return Opcode::Contains;
    case Opcode::Contains: return Opcode::Within;
    case Opcode::ContainsEntire: return Opcode::EntirelyWithin;
    case Opcode::EntirelyWithin: return Opcode::ContainsEntire;
    default: return relation;
  }
}

}  // namespace

JoinCondition JoinCondition::mirrored() const {
  JoinCondition other{relations, secondField, firstField};
  for (Opcode& relation : other.relations) relation = mirror(relation);
  return other;
}

bool PartnerSearch::open() {
  // A search stays open from row to row, so `first` can run for many rows without taking the locks
  // again.
  if (isOpen_) return true;
  if (isSpatial()) {
    converter_ = xform_BuildConverter(mapf_GetCoordSys(from_->mapStore), mapf_GetCoordSys(to_->mapStore));
    fromAccess_ = MapStoreAccess(from_->mapStore, FileMode::Read);
    toAccess_ = MapStoreAccess(to_->mapStore, FileMode::Read);
    isOpen_ = fromAccess_ && toAccess_;
  } else if ((search_ = idx_SearchStart(*to_->record, to_->record->columns[condition_.secondField]))) {
    key_ = key_InitForSearch(*search_);
    searchLock_ = SearchLock(*search_);
    isOpen_ = static_cast<bool>(searchLock_);
  }
  return isOpen_;
}

void PartnerSearch::close() {
  isOpen_ = false;
  searchLock_ = {};
  search_.reset();
  mapf_IterEnd(candidates_);
  toAccess_ = {};
  fromAccess_ = {};
}

bool PartnerSearch::first() {
  if (!open()) return false;
  if (!isSpatial()) return setKey() && readEqualRow(SearchStep::Find);

  if (!mapf_FetchObject(from_->mapStore, from_->dataFile.currentRecord, WithCoords::Yes, anchor_)) return false;
  xform_ConvertObject(anchor_, converter_);
  return mapf_IterBeginRect(candidates_, to_->mapStore, anchor_.mbr) && readRelatedRow();
}

bool PartnerSearch::next() { return isSpatial() ? readRelatedRow() : readEqualRow(SearchStep::NextEqual); }

bool PartnerSearch::setKey() {
  sought_ = from_->columnDefs[condition_.firstField].value;
  // With equal kinds a failure keeps its message, which ends a running scan; the mixed case below
  // is quiet and merely finds no partner.
  if (sought_.kind() == key_.value.kind()) return key_SetFromColumn(key_, sought_, search_->decimals);
  const DiscardErrors quiet;  // A value that the other column cannot hold has no partner.
  return key_SetFromColumn(key_, sought_, search_->decimals);
}

// Keys are cut and rounded, so equal keys do not yet mean equal values.
bool PartnerSearch::readEqualRow(SearchStep step) {
  for (; const auto row = idx_SearchNext(*search_, step, &key_); step = SearchStep::NextEqual) {
    if (!cur_ReadRow(*to_, *row)) continue;
    if (val_Compare(sought_, to_->columnDefs[condition_.secondField].value) == Ordering::Equal) return true;
  }
  return false;
}

bool PartnerSearch::readRelatedRow() {
  const auto holds = [this](Opcode relation) { return eval_Relates(relation, anchor_, candidate_); };
  while (mapf_IterNext(candidates_, to_->mapStore, WithCoords::Yes, candidate_)) {
    // The relations are tested before the row is read, so an object that fails them does not move
    // the cursor of `to`.
    if (std::ranges::all_of(condition_.relations, holds) && cur_ReadRow(*to_, static_cast<RowId>(candidate_.user))) {
      return true;
    }
  }
  return false;
}

RowId qry_FollowJoins(TableRecord& view, std::size_t base, RowId row) {
  std::vector<Join>& joins = view.query->joins;
  if (!cur_ReadRow(*view.bases[base], row)) return 0;
  for (; base < joins.size(); ++base) {
    if (!joins[base].forward.first()) return 0;
  }
  return view.bases.back()->dataFile.currentRecord;
}

bool qry_ReadJoinedRow(TableRecord& view, std::size_t base, RowId row) {
  if (qry_FollowJoins(view, base, row) == 0) return false;
  // Works back from `base`, whose row is already current. With three tables and base 1, forward
  // join 1 has read table 2, and backward join 0 now reads table 0.
  for (; base > 0; --base) {
    if (!view.query->joins[base - 1].backward.first()) return false;
  }
  return true;
}

}  // namespace zeph
