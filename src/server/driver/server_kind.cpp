/*
 * Refines the DBMS name that a driver reported by trying statements on the server. Each probe
 * returns at once unless the name starts with that of its own family, and the names that the
 * probes write do not start another probe. Later code tells servers apart by the name left in the
 * connection.
 */
#include "server/driver/server_kind.h"

#include "frame/text/number_parse.h"
#include "messages/server.h"
#include "server/driver/results.h"

namespace zeph {
namespace {

constexpr double kFirstIusVersion = 2.8;
constexpr std::string_view kFirstSqsVersion3 = "3";  // The version text has it after its first "/".

bool isSqsVersion3(SrvConnection& connection) {
  const Statement version = srv_QueryRow(connection, "SELECT @@SQSVERSION");
  const std::string_view text = version ? srv_GetText(*version, 1).value_or("") : "";
  const std::size_t slash = text.find('/');
  // Compared as text, not as a number: "x/3.1" leaves "3.1", which passes, and "x/2.9" leaves
  // "2.9", which does not. A text without a slash never passes.
  return slash != kNotFound && text.substr(slash + 1) >= kFirstSqsVersion3;
}

void sql_ProbeSqlServer(SrvConnection& connection) {
  if (!connection.kind().starts_with("SQL Server")) return;
  if (srv_Execute(connection, std::string(res_GetString(msg::SqsProbe)))) {
    str_CopyN(connection.dbmsName, kSqsServer);
  }
  // Comes after the renaming, because the version is asked only of a server that the probe has
  // recognised.
  connection.sqsVersion3 = connection.kind() == kSqsServer && isSqsVersion3(connection);
  srv_Execute(connection, "set coordinate format ddeg");
}

void sql_ProbeOracle(SrvConnection& connection) {
  if (!connection.kind().starts_with("Oracle")) return;
  if (srv_QueryRow(connection, "select 1 from all_users where username = 'MDSYS'")) {
    str_CopyN(connection.dbmsName, kSdoServer);
  }
}

void sql_ProbeInformix(SrvConnection& connection) {
  if (!connection.kind().starts_with("Informix") || !srv_Execute(connection, "SELECT 1 FROM sysinherits")) return;
  // A version text that gives no number counts as 0, and so as too old.
  if (str_ToDouble(str_FieldText(connection.dbmsVersion)).value_or(0) >= kFirstIusVersion) {
    str_CopyN(connection.dbmsName, kIusServer);
  } else {
    err_Push(Severity::Warning, msg::ServerVersionTooOld);
  }
}

}  // namespace

void srv_DetectServerKind(SrvConnection& connection) {
  // Held to the end of the function, so that it covers all three probes.
  const auto quiet = srv_Quietly(connection);
  sql_ProbeSqlServer(connection);
  sql_ProbeOracle(connection);
  sql_ProbeInformix(connection);
}

bool sql_IsSvOracle(const SrvConnection& connection) { return str_EqualNoCase(connection.kind(), "STRATAVOY/ORACLE"); }

}  // namespace zeph
