// From the query of a remote table to a statement on its server.
#pragma once

#include <string_view>

#include "server/query/remote_table.h"

namespace zeph {

// Fills in a new `table`: "*" is expanded, and the object and the conditions on it become the dialect's. A text that
// is no SELECT with a FROM clause is taken as it stands.
[[nodiscard]] bool rtab_RewriteQuery(RemoteTable& table, std::string_view query);

// Runs the rewritten query, with the connection read-only meanwhile. Null on failure, or when it gives no columns.
Statement rtab_ExecuteQuery(const RemoteTable& table);

// Rewrites the query and runs it.
Statement rtab_OpenCursor(RemoteTable& table, std::string_view query);

// Rewrites the query and prepares it, unless its text is still waiting for a search area.
Statement rtab_OpenForEdit(RemoteTable& table, std::string_view query);

// Runs a statement of rtab_OpenForEdit for a search area.
[[nodiscard]] bool rtab_ExecuteWithGeometry(const RemoteTable& table, SrvStatement& statement, const MapObject& area);

}  // namespace zeph
