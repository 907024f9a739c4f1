// The selected rows of a map, table by table. selection.h has the changes that also show on the output.
#pragma once

#include <cstddef>
#include <vector>

#include "frame/row_id_list.h"
#include "tables/registry/table_ref.h"

namespace zeph {

class SelectionSet {
 public:
  SelectionSet();
  ~SelectionSet();

  // The list stays the set's, and may move or go with its next change. Null when no row of the table is selected.
  [[nodiscard]] RowIdList rowsOf(const TableRecord& table) const;

  [[nodiscard]] bool contains(const TableRecord& table, RowId row) const { return rows_IsMember(rowsOf(table), row); }

  // The open tables that have selected rows, in the order in which they got their first.
  [[nodiscard]] std::vector<TableRef> tables() const;

  // The table that a layer has when it shows these rows: the seamless table of a member, else the table itself.
  [[nodiscard]] TableRecord& layerTableOf(TableRecord& table) const;

  // A change that fails leaves the set as it was. A member of a seamless table stays open while it has selected rows.
  [[nodiscard]] bool add(TableRecord& table, std::vector<RowId> rows, TableRecord* seamless = nullptr);
  [[nodiscard]] bool remove(const TableRecord& table, std::vector<RowId> rows);

  void removeTable(const TableRecord& table);
  void removeMembersOf(const TableRecord& seamless);

 private:
  struct Entry;

  // The number of entries when the table has none.
  [[nodiscard]] std::size_t indexOf(const TableRecord& table) const;

  std::vector<Entry> entries_;
};

}  // namespace zeph
