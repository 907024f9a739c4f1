// Tables as hosts hold them: by alias, with one use for each open or create. The geodictionary, the matchers and the
// point tables share them the same way. None of this changes the current error store.
#pragma once

#include <optional>
#include <string_view>

#include "csys/coord_sys.h"
#include "tables/registry/table_ref.h"

namespace zeph {

// The one column of a table that api_CreateTable makes.
inline constexpr std::string_view kNameColumn = "GEONAME";

enum class TableVisibility : bool { Visible, Hidden };

// Opens the table, looked for along the search path, unless it is open; either way it gains a use. Success clears the
// current error store.
TableRef api_OpenTable(std::string_view path, TableVisibility visibility = TableVisibility::Visible);

// A new mappable table with one use, over any closed table of that path. Without a system it has the default one.
TableRef api_CreateTable(std::string_view path, int nameWidth, std::string_view description = {},
                         const CoordSys* coordSys = nullptr);

// Each drops one use, and acts on the last. For an alias without uses closing succeeds and deleting fails. A table that
// could not be deleted keeps its use.
bool api_CloseTable(std::string_view alias);
bool api_DeleteTable(std::string_view alias);

// The uses follow the table to its new name.
[[nodiscard]] bool api_SaveTableAs(std::string_view alias, std::string_view path);

// The registry itself, for whoever opens a table by other means and leaves the closing to the host.
void api_TableUseAdd(std::string_view alias);
// The uses that remain; nothing when there were none.
std::optional<int> api_TableUseRelease(std::string_view alias);

}  // namespace zeph
