// How remote tables plug into the table engine.
#pragma once

namespace zeph {

// Makes tables of the type "ODBC" known to it.
void rtab_RegisterWithTables();

}  // namespace zeph
