// Making a view or a query over open tables.
#pragma once

#include <string>
#include <vector>

#include "tables/registry/table_record.h"

namespace zeph {

struct ViewDefinition {
  std::string name;
  std::vector<TableColumn> selectList;  // Not yet bound. Empty for all the columns of all the tables.
  std::vector<TableRef> from;
  CompiledExpr where;  // Not yet bound. A join needs one that ties each table to the next.
};

// Plans and registers it, held open by the user. One table without a condition gives a FilteredBase, or a Query when
// that table is itself a view or a query; anything else gives a JoinView.
TableRef tab_CreateView(ViewDefinition definition);

}  // namespace zeph
