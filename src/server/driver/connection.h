// Connections to servers and the statements on them. Where the driver fails, its error is pushed.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "csys/coord_sys.h"
#include "frame/errors.h"
#include "frame/text/strings.h"
#include "platform/scope_exit.h"
#include "server/driver/drivers.h"
#include "server/driver/numbered_list.h"

namespace zeph {

using SrvBoundColumn = ZephSrvBoundColumn;

// Drivers see the C part of these two.
struct SrvConnection : ZephSrvConnection {
  // The name of the DBMS, or one of those in server_kind.h.
  std::string_view kind() const { return str_FieldText(dbmsName); }
  std::string_view quote() const { return str_FieldText(identifierQuote); }

  std::optional<CoordSys> serverCoordSys;  // The one that the server was last told to use.
  bool quiet = false;                      // See srv_Quietly.
};

struct SrvStatement : ZephSrvStatement {
  SrvConnection& owner() const { return *static_cast<SrvConnection*>(connection); }
};

struct ServerRegistry {
  NumberedList<SrvConnection> connections;
  NumberedList<SrvStatement> statements;
};

const ServerRegistry& srv_GetRegistry();

// Disconnects everything.
void srv_FreeRegistry();

// ---- Connections

// Loads the driver if it must, and finds out the kind of the server. Null on failure.
SrvConnection* srv_Connect(std::string_view driverName, std::string_view connectString);

// Drops its statements first. A connection that the driver cannot close stays open.
bool srv_Disconnect(SrvConnection* connection);

// An open connection with a matching string, or else a new one. It stays open until the library detaches.
SrvConnection* rtab_Connect(std::string_view connectString);

// Pushes the error that the driver left in the connection.
Failure srv_Fail(const SrvConnection& connection);

// Keeps the driver's errors out of the store for the life of the result: for asking what a server may not know.
inline ScopedValue<bool> srv_Quietly(SrvConnection& connection) { return {connection.quiet, true}; }

// The value is left in `optionValue`.
[[nodiscard]] bool srv_GetConnectOption(SrvConnection& connection, std::int16_t option);
[[nodiscard]] bool srv_SetConnectOption(SrvConnection& connection, std::int16_t accessMode);

[[nodiscard]] bool srv_BeginTransaction(SrvConnection& connection);
[[nodiscard]] bool srv_Commit(SrvConnection& connection);
bool srv_Rollback(SrvConnection& connection);

// ---- Statements

struct StatementDropper {
  void operator()(SrvStatement* statement) const;
};

// Dropped with the object. It may be destroyed after its connection has been closed, but no longer used.
using Statement = std::unique_ptr<SrvStatement, StatementDropper>;

// One without a text.
Statement srv_NewStatement(SrvConnection& connection);

// Null on failure.
Statement srv_Execute(SrvConnection& connection, const std::string& sql);
Statement srv_Prepare(SrvConnection& connection, const std::string& sql);

// Gives a statement another text.
[[nodiscard]] bool srv_Prepare(SrvStatement& statement, const std::string& sql);

// The parameter and its data must stay where they are until the statement has been executed.
[[nodiscard]] bool srv_BindParm(SrvStatement& statement, SrvBoundColumn& parameter, int number);
[[nodiscard]] bool srv_ExecutePrepared(SrvStatement& statement);

// Closes the cursor. The text stays prepared, and the last row readable.
void srv_CloseStatement(SrvStatement& statement);

// Drops it now, and says whether the driver could. One that it could not stays registered; nothing is reported.
bool srv_DropStatement(Statement statement);

}  // namespace zeph
