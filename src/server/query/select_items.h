// The steps that turn a query's select list into the server's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zeph {

struct RemoteTable;

using SelectItems = std::vector<std::string>;

// Replaces a list that is just "*" or "T.*" by the table's columns. Fails, without a message of its own, when they
// cannot be listed or one is of a type that cannot be selected.
[[nodiscard]] bool rtab_ExpandStar(const RemoteTable& table, SelectItems& items);

bool rtab_DetectAggregates(const SelectItems& items);

// Appends the key columns that the list lacks.
void rtab_AddKeyItems(const RemoteTable& table, SelectItems& items);

// Takes out the first item that stands for the object, appends the dialect's items, and sets `geometryColumns`.
[[nodiscard]] bool sql_AddGeometryItems(RemoteTable& table, SelectItems& items);

// Whether an identifier is one of the names by which a query speaks of a row's object.
bool sql_IsObjectKeyword(const RemoteTable& table, std::string_view identifier);

}  // namespace zeph
