/*
 * Pins the table and column descriptions at compile time.
 */
#include "layout.h"

SIZE(ZephTableColumnInfo, 564);
OFFSET(ZephTableColumnInfo, index, 262);
OFFSET(ZephTableColumnInfo, refiningFile, 272);

/* Only the size depends on the pointer width: list comes last, at 328, a multiple of eight. */
SIZE_32(ZephTableInfo, 332);
OFFSET(ZephTableInfo, columnCount, 36);
OFFSET(ZephTableInfo, rowCount, 48);
OFFSET(ZephTableInfo, description, 58);
OFFSET(ZephTableInfo, objectClass, 314);
OFFSET(ZephTableInfo, storedColumnsListed, 320);
OFFSET(ZephTableInfo, listCount, 324);
OFFSET(ZephTableInfo, list, 328);
