// Telling servers apart. A driver reports the name of the DBMS; probes find the spatial option behind it.
#pragma once

#include <string_view>

namespace zeph {

struct SrvConnection;

// Given by the probes.
inline constexpr std::string_view kSqsServer = "Autometric SQS Server";
inline constexpr std::string_view kSdoServer = "Oracle SDO Server";
inline constexpr std::string_view kIusServer = "IUS";

// Given by drivers.
inline constexpr std::string_view kAccessServer = "ACCESS";
inline constexpr std::string_view kPostgresServer = "PostgreSQL";

// May replace the connection's DBMS name. A probe that fails leaves no error; too old a server leaves a warning.
void srv_DetectServerKind(SrvConnection& connection);

// Whether it is Oracle behind the spatial extension.
bool sql_IsSvOracle(const SrvConnection& connection);

}  // namespace zeph
