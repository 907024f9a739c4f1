// The columns of a stored table.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame/values/value.h"
#include "tables/index/index_file.h"

namespace zeph {

struct ColumnDef {
  ColumnDef() = default;
  ColumnDef(std::string_view name, ValueKind type, int width = 0, int decimals = 0);

  // Makes `value` the empty value of the type; a text holds no more than the column's width.
  void clearValue();

  std::string name;
  ValueKind type = ValueKind::None;
  int width = 0;  // In characters for a text or a Decimal, else as the data file has it.
  int decimals = 0;
  bool readOnly = false;
  std::optional<IndexEntry> index;  // In the table's index file.
  Value value;                      // Of the row last read, or to be written; writing converts it to the type.
};

using ColumnSpan = std::span<ColumnDef>;
using ConstColumnSpan = std::span<const ColumnDef>;

inline constexpr std::size_t kMaxColumnName = 31;

// Fails for a name that is no identifier, or is one that every table has: Object, Obj, RowID, or "col" and a number.
[[nodiscard]] bool tab_CheckColumnName(std::string_view name);

// The name, repaired if it would fail that check. Pushes nothing.
std::string tab_MakeColumnName(std::string_view name);
// The same, given a suffix "_2", "_3" ... when it is among the names in use, which it then joins.
std::string tab_MakeColumnName(std::string_view name, std::vector<std::string>& namesInUse);

}  // namespace zeph
