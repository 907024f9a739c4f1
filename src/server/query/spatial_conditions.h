// Translating the spatial conditions of a WHERE clause. One is written
//
//   OBJECT WITHIN window      OBJECT INTERSECTS window      window CONTAINS OBJECT
//
// where the window is Rectangle(x1, y1, x2, y2), or "?" for one that each execution supplies.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeph {

struct RemoteTable;

struct ServerCondition {
  std::string text;
  std::vector<std::size_t> markers;  // Where the text has a "?" in place of a whole spatial condition.
};

// The condition of a table that is not in the catalogue stays as it is.
[[nodiscard]] std::optional<ServerCondition> sql_RewriteWhere(const RemoteTable& table, std::string_view condition);

}  // namespace zeph
