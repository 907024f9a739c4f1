// Finding, for the current row of one table, its partners in the next. The tables must be locked.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "csys/converter.h"
#include "tables/map_store/object_iterator.h"
#include "tables/search/index_search.h"

namespace zeph {

// Either spatial relations, all of which must hold, or two fields that must be equal.
struct JoinCondition {
  JoinCondition mirrored() const;

  std::vector<Opcode> relations;  // With the first table's object on the left.
  std::size_t firstField = 0;
  std::size_t secondField = 0;
};

// One walk over the partners in `to` of a row of `from`.
class PartnerSearch {
 public:
  PartnerSearch(TableDescriptor& from, TableDescriptor& to, JoinCondition condition)
      : from_(&from), to_(&to), condition_(std::move(condition)) {}

  // Opens the index, building it if need be, or the objects. `first` does so too.
  [[nodiscard]] bool open();
  void close();

  // Each reads a partner's row. A failure that is more than the lack of one pushes a message.
  [[nodiscard]] bool first();
  [[nodiscard]] bool next();

 private:
  bool isSpatial() const { return !condition_.relations.empty(); }
  bool setKey();
  bool readEqualRow(SearchStep step);
  bool readRelatedRow();

  TableDescriptor* from_;
  TableDescriptor* to_;
  JoinCondition condition_;
  bool isOpen_ = false;

  std::optional<SearchState> search_;
  SearchLock searchLock_;
  Value sought_;
  KeyValue key_;

  MapStoreAccess fromAccess_;
  MapStoreAccess toAccess_;
  CSysConverter converter_;
  MapObject anchor_;  // In the system of `to`.
  MapObject candidate_;
  ObjectIterator candidates_;
};

// The row cursor has searches of its own, so that it does not disturb a scan.
struct Join {
  Join(TableDescriptor& first, TableDescriptor& second, const JoinCondition& joinedBy)
      : condition(joinedBy),
        scan(first, second, joinedBy),
        forward(first, second, joinedBy),
        backward(second, first, joinedBy.mirrored()) {}

  JoinCondition condition;
  PartnerSearch scan;
  PartnerSearch forward;
  PartnerSearch backward;
};

// Reads a row of a view's base table and its first partners up to the last base table, and gives the row reached
// there; 0 when there is none.
RowId qry_FollowJoins(TableRecord& view, std::size_t base, RowId row);

// The same in both directions, so that every base table has a row.
[[nodiscard]] bool qry_ReadJoinedRow(TableRecord& view, std::size_t base, RowId row);

}  // namespace zeph
