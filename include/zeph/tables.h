/* Tables: rows of values, each with at most one map object.
 *
 * An open table is known by its alias, whose case does not matter. Every open or create is one use of the table, which
 * stays open until each use has been given up. Except where it says otherwise, a function here first makes the default
 * error store current. */
#ifndef ZEPH_TABLES_H
#define ZEPH_TABLES_H

#include "zeph/coordsys.h"
#include "zeph/types.h"

/* The library's record of an open table. */
typedef struct ZephTableOpaque* ZephTable;

/* The size of a buffer that holds any alias. */
enum { ZEPH_ALIAS_SIZE = 32 };

/* ---- Opening and closing */

/* Opens the table whose definition file is `path`, or is found under that name along the search path. The extension may
 * be left out. `alias`, a buffer of `aliasSize` bytes, receives the table's alias, which is made from the file's name.
 * A file that is open already keeps its alias and gains a use. Success clears the error store, but for a warning that
 * the table's .ID file is damaged, or that its map file is missing while the .ID file is there: the table then opens
 * with all its rows, but the objects of some of them (or of all) cannot be read by their rows, and CVHasErrors says so.
 * A table whose data file, map file header or definition is damaged, or whose data file has fewer rows than the map has
 * objects for, is not opened, and none of its files is written; the message names the file, and for a definition the
 * line. */
ZEPH_API ZephBool CVOpenTable(const char* path, char* alias, int16_t aliasSize);

/* The same, but a table that this opens has no table number. */
ZEPH_API ZephBool CVOpenTableHidden(const char* path, char* alias, int16_t aliasSize);

/* Creates and opens an empty table with map objects and one text column, GEONAME, of `nameWidth` bytes. Its alias is
 * the base name of `path`. A table of that path is overwritten unless it is open or write-protected. `description` may
 * be null, and so may `coordSys`, for that of CVInitDefaultCSYS. Leaves the current error store as it is. */
ZEPH_API ZephBool CVCreateTable(const char* path, uint8_t nameWidth, const char* description,
                                const ZephCoordSys* coordSys);

/* Gives up one use; the last closes the table. One that a layer still shows is only hidden, and closes with the last
 * such layer. An alias that has no uses is no failure. */
ZEPH_API ZephBool CVCloseTable(const char* alias);

/* Gives up one use; the last deletes the table's files and closes it, and only then is the result 1. A table that is
 * read-only or shown by a layer is not deleted, and keeps that use. */
ZEPH_API ZephBool CVDeleteTable(const char* alias);

/* Copies the table's files to `path`. The open table goes on using its own files, but from now on its alias is the base
 * name of `path`. */
ZEPH_API ZephBool CVSaveTableAs(const char* alias, const char* path);

/* ---- Paths. These leave the current error store as it is. */

/* Sets the directories, separated by ";", in and below which tables are looked for. */
ZEPH_API ZephBool CVSetSearchPaths(const char* directories);

/* Makes a path absolute in a buffer of ZEPH_PATH_SIZE bytes, and returns its new length plus one. When the result would
 * not fit, the path is left alone and the result is 0. */
ZEPH_API int16_t CVMakePathAbsolute(char* path);

/* ---- Information */

/* The types of columns. */
enum {
  ZEPH_COLUMN_TEXT = 1,
  ZEPH_COLUMN_DECIMAL = 2,
  ZEPH_COLUMN_INTEGER = 3,
  ZEPH_COLUMN_SMALL_INTEGER = 4,
  ZEPH_COLUMN_DATE = 5,
  ZEPH_COLUMN_LOGICAL = 6,
  ZEPH_COLUMN_FLOAT = 8,
  ZEPH_COLUMN_MEMO = 9
};

enum { ZEPH_NO_INDEX = 0xFFFF };

typedef struct ZephTableColumnInfo {
  char name[256];
  uint16_t type; /* ZEPH_COLUMN_ */
  uint16_t width;
  uint16_t decimals;

  /* The rest is 0 in the list of ZEPH_TABLE_INFO_COLUMNS. */
  uint16_t index;     /* the number of the column's index, or ZEPH_NO_INDEX */
  uint32_t searched;  /* names and addresses may be looked up in it */
  uint32_t unrefined; /* no other table tells equal names apart */
  char refiningFile[260];
  char searchFormat[32]; /* a scan format for the text that is looked up */
} ZephTableColumnInfo;

/* Types of tables. */
enum {
  ZEPH_TABLE_OTHER = 0,
  ZEPH_TABLE_BASE = 1,
  ZEPH_TABLE_QUERY = 2,
  ZEPH_TABLE_VIEW = 3,
  ZEPH_TABLE_RASTER = 4,
  ZEPH_TABLE_SEAMLESS = 5 /* only one that is not also a base table */
};

/* Values of ZephTableInfo.readOnly. */
enum { ZEPH_TABLE_EDITABLE = 0, ZEPH_TABLE_MARKED_READ_ONLY = 1, ZEPH_TABLE_READ_ONLY = 255 };

/* The first of these that a table holds any of. */
enum { ZEPH_HOLDS_REGIONS = 1, ZEPH_HOLDS_LINES = 2, ZEPH_HOLDS_POINTS = 3, ZEPH_HOLDS_OTHER = 5 };

/* The mask bits that select the fields of ZephTableInfo. */
enum {
  ZEPH_TABLE_INFO_NAME = 0x1,
  ZEPH_TABLE_INFO_NUMBER = 0x2,
  ZEPH_TABLE_INFO_TYPE = 0x4,
  ZEPH_TABLE_INFO_COLUMN_COUNT = 0x8,
  ZEPH_TABLE_INFO_MAPPABLE = 0x10,
  ZEPH_TABLE_INFO_READ_ONLY = 0x20,
  ZEPH_TABLE_INFO_REPLACEABLE = 0x40,
  ZEPH_TABLE_INFO_ROW_COUNT = 0x80,
  ZEPH_TABLE_INFO_SWITCH_A = 0x100,
  ZEPH_TABLE_INFO_SWITCH_B = 0x200,
  ZEPH_TABLE_INFO_SWITCH_C = 0x400,
  ZEPH_TABLE_INFO_DESCRIPTION = 0x800,
  ZEPH_TABLE_INFO_OBJECT_CLASS = 0x1000,
  ZEPH_TABLE_INFO_STORED_COLUMNS = 0x2000, /* lists the columns in the files, with their search settings */
  ZEPH_TABLE_INFO_COLUMNS = 0x4000         /* lists the table's own, derived ones too; it wins over the other */
};

typedef struct ZephTableInfo {
  char name[ZEPH_ALIAS_SIZE];
  uint16_t number; /* from 1 among the tables that are not hidden, else 0 */
  uint16_t type;   /* ZEPH_TABLE_BASE ... */
  uint32_t columnCount;
  uint16_t mappable;
  uint16_t readOnly;    /* ZEPH_TABLE_EDITABLE ... */
  uint16_t replaceable; /* a later table of its name closes it */
  uint32_t rowCount;    /* the highest row id of a table in files, deleted rows counted, so that rows 1 to rowCount
                         * hold every row; the rows that a drilldown table (find.h) holds, whose ids run higher once
                         * one has been removed (CVLayerSearchAll lists them); 0 for a table on a server */
  uint16_t switchA;     /* always 0 */
  uint16_t switchB;     /* always 0 */
  uint16_t switchCOff;  /* 1 for a base table */
  char description[256];
  uint16_t objectClass; /* ZEPH_HOLDS_ */
  uint32_t reserved;
  uint32_t storedColumnsListed; /* 0 when there was no memory for that list */
  uint16_t listCount;
  ZephTableColumnInfo* list; /* release it with CVFreeTableInfo */
} ZephTableInfo;

/* Fills the fields that `mask` selects. `info->list` is always overwritten, with null unless a list is asked for. */
ZEPH_API ZephBool CVGetTableInfo(const char* alias, uint32_t mask, ZephTableInfo* info);

/* Takes the read-only marker and the description from `info`, as far as `mask` selects them. Neither changes a file.
 * Fails without a message when the table is not open. */
ZEPH_API ZephBool CVSetTableInfo(const char* alias, uint32_t mask, const ZephTableInfo* info);

/* Frees the column list, if there is one, and sets `info->list` to null. Leaves the current error store as it is. */
ZEPH_API void CVFreeTableInfo(ZephTableInfo* info);

/* Rewrites the table's definition file with its description and its metadata, to which it first adds the search
 * settings of every searched column in `info->list`. Those of the other columns stay as they are. */
ZEPH_API ZephBool CVSaveTableMetadata(const char* alias, const ZephTableInfo* info);

/* The table's coordinate system with its bounds. Fails without a message when the table is not open or has none. */
ZEPH_API ZephBool CVGetTableProjectionInfo(const char* alias, ZephCSysParms* parms);

#endif
