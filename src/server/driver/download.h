// Copying a whole result into a new native table.
#pragma once

namespace zeph {

struct SrvStatement;

// Creates and opens the statement's `downloadTable`, in its `downloadFile` or else in a file of the table's name, and
// appends the remaining rows. After a failure the table keeps the rows copied so far.
[[nodiscard]] bool srv_Download(SrvStatement& statement);

}  // namespace zeph
