/*
 * Pins the records of the server driver header to fixed byte positions at compile time. Table
 * names and column infos are checked on every target, the rest on 32-bit targets only, so a 64-bit
 * build that passes says nothing about those. The driver header comes first, so it also has to
 * compile without what layout.h includes.
 */
#include <zeph/server_driver.h>

#include "layout.h"

SIZE(ZephSrvTableName, 1684);
OFFSET(ZephSrvTableName, text, 902);
SIZE(ZephSrvColumnInfo, 132);
OFFSET(ZephSrvColumnInfo, userType, 130);

SIZE_32(ZephSrvDriver, 564);
OFFSET_32(ZephSrvDriver, name, 4);
OFFSET_32(ZephSrvDriver, entries, 40);
OFFSET_32(ZephSrvDriver, module, 44);
OFFSET_32(ZephSrvDriver, error, 48);

/* The last entry, at 124, fills the final four bytes of the 128, so an entry added before or after
   it breaks an assertion. */
SIZE_32(ZephSrvEntryTable, 128);
OFFSET_32(ZephSrvEntryTable, SrvConnect, 48);
OFFSET_32(ZephSrvEntryTable, SrvDBError, 64);
OFFSET_32(ZephSrvEntryTable, SrvInit, 92);
OFFSET_32(ZephSrvEntryTable, SrvUnloadDriver, 124);

SIZE_32(ZephSrvConnection, 2508);
OFFSET_32(ZephSrvConnection, connectString, 8);
/* Odd offsets such as 1033, 1641 and 1777 hold as long as the fields there need no alignment. */
OFFSET_32(ZephSrvConnection, driverName, 1033);
OFFSET_32(ZephSrvConnection, entries, 1068);
OFFSET_32(ZephSrvConnection, registry, 1112);
OFFSET_32(ZephSrvConnection, error, 1116);
OFFSET_32(ZephSrvConnection, usesQualifiers, 1630);
OFFSET_32(ZephSrvConnection, qualifierSeparator, 1636);
OFFSET_32(ZephSrvConnection, identifierQuote, 1641);
OFFSET_32(ZephSrvConnection, identifierCase, 1644);
OFFSET_32(ZephSrvConnection, defaultOwner, 1777);
OFFSET_32(ZephSrvConnection, dbmsName, 2322);
OFFSET_32(ZephSrvConnection, optionValue, 2452);
OFFSET_32(ZephSrvConnection, shareable, 2464);
OFFSET_32(ZephSrvConnection, dbmsVersion, 2468);
OFFSET_32(ZephSrvConnection, coordSys, 2504);

SIZE_32(ZephSrvStatement, 84);
OFFSET_32(ZephSrvStatement, columnCount, 12);
OFFSET_32(ZephSrvStatement, columns, 16);
OFFSET_32(ZephSrvStatement, atEnd, 20);
OFFSET_32(ZephSrvStatement, downloadTable, 64);
OFFSET_32(ZephSrvStatement, connection, 72);
OFFSET_32(ZephSrvStatement, geometryTruncated, 78);

SIZE_32(ZephSrvBoundColumn, 52);
OFFSET_32(ZephSrvBoundColumn, values, 8);
OFFSET_32(ZephSrvBoundColumn, indicators, 16);
OFFSET_32(ZephSrvBoundColumn, length, 24);
OFFSET_32(ZephSrvBoundColumn, type, 29);
OFFSET_32(ZephSrvBoundColumn, bufferLength, 44);
OFFSET_32(ZephSrvBoundColumn, buffer, 48);

SIZE_32(ZephSrvColumnIterator, 40);
OFFSET_32(ZephSrvColumnIterator, spatial, 4);
OFFSET_32(ZephSrvColumnIterator, objectDelivered, 8);

SIZE_32(ZephSrvTableInfo, 12);
OFFSET_32(ZephSrvTableInfo, columns, 4);
OFFSET_32(ZephSrvTableInfo, keyCondition, 8);
