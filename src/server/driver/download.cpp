/*
 * Builds the table from the description of the result's columns, then moves the rows one at a time
 * through the `value` fields of the table's own column definitions: a fetched row is read into
 * them, then appended as a record. Rows come from srv_FetchRow, since srv_Fetch would lead
 * straight back here for a statement that names a download table.
 */
#include "server/driver/download.h"

#include "frame/files/path.h"
#include "server/driver/results.h"
#include "tables/lifecycle/create.h"

namespace zeph {
namespace {

TableRef srv_CreateDownloadTable(SrvStatement& statement) {
  const auto count = srv_NumColumns(statement);
  auto columns = count ? srv_DescribeResult(statement, *count, 1) : std::nullopt;
  if (!columns) return {};

  TableDescriptor blueprint;
  blueprint.name = statement.downloadTable;
  blueprint.columnDefs = std::move(*columns);
  const char* const path = statement.downloadFile ? statement.downloadFile : statement.downloadTable;
  blueprint.definitionFile = file_RegisterUnique(path_ApplyTypeExtension(path, FileType::Table), FileType::Table);
  return blueprint.definitionFile ? tab_RebuildTable(blueprint) : TableRef();
}

// Succeeds only by reaching the end of the rows. The fetch returns true there as well, so
// srv_AtEnd has to be asked before the columns are read.
bool copyRows(SrvStatement& statement, TableDescriptor& table) {
  while (srv_FetchRow(statement)) {
    if (srv_AtEnd(statement)) return true;
    if (!srv_ReadColumns(statement, table.columnDefs) || !dat_AppendRecord(table.dataFile, table.columnDefs)) break;
  }
  return false;
}

}  // namespace

bool srv_Download(SrvStatement& statement) {
  statement.atEnd = 0;
  const TableRef table = srv_CreateDownloadTable(statement);
  if (!table) return false;
  TableDescriptor& base = *table->bases.front();
  DataAccess access(base.dataFile, FileMode::ReadWrite);
  const bool copied = access && copyRows(statement, base);
  return access.end() && copied;
}

}  // namespace zeph
