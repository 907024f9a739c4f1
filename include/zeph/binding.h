/* Binding the host's own rows to the features of a table, so that themes and labels can show their values.
 *
 * The host sets its callbacks, declares its columns under ids of its own choosing (not 0), and calls CVBindLayer. A
 * data source is named by the id of the column that holds each row's key and, or else 0, the id of the one that refines
 * it. A geotable names the feature table by its table name, which must be that of an open table.
 *
 * A function that takes a map makes its error store current, except CVSetDataSourceCallbacks, CVEnumSourceRows and
 * CVBindByCoordinates. A callback must not destroy the map or close the table. */
#ifndef ZEPH_BINDING_H
#define ZEPH_BINDING_H

#include "zeph/coordsys.h"
#include "zeph/geodict.h"
#include "zeph/layers.h"
#include "zeph/types.h"

/* ---- The host's data */

/* These give one value of the host's data, and return 0 to fail. They set `*skip` when the row has no value, and `*end`
 * when there is no such row. Rows count from 0, and the keys are null. For a dynamic column the row is
 * ZEPH_ROW_BY_KEY, and the keys are those of the feature that is being read. */
enum { ZEPH_ROW_BY_KEY = -1 };
typedef ZephBool (*ZephTextCallback)(int32_t row, const char* key, const char* refineKey, uint32_t column, char* buffer,
                                     int32_t size, ZephBool* skip, ZephBool* end);
typedef ZephBool (*ZephNumberCallback)(int32_t row, const char* key, const char* refineKey, uint32_t column,
                                       double* number, ZephBool* skip, ZephBool* end);

/* Asked once for a row that matches no feature, if the source has a refine column or a default refine key. It may
 * change both keys, and use the matcher, which it must not keep. */
enum {
  ZEPH_UNMATCHED_RETRY = 0,
  ZEPH_UNMATCHED_SKIP = -1,
  ZEPH_UNMATCHED_STOP_ASKING = -2, /* for the rest of this binding */
  ZEPH_UNMATCHED_CANCEL = -3
};
typedef int32_t (*ZephUnmatchedCallback)(ZephGeoMatcher matcher, int32_t row, uint32_t keyColumn, char* key,
                                         int32_t keySize, uint32_t refineColumn, char* refineKey, int32_t refineSize);

/* Any of them may be null. Returns the map. */
ZEPH_API ZephMap CVSetDataSourceCallbacks(ZephMap map, ZephTextCallback text, ZephNumberCallback number,
                                          ZephUnmatchedCallback unmatched, ZephUserDrawCallback userDraw);

/* ---- Columns */

/* What a feature gets from the rows that meet on it. Skipped values take no part. */
enum {
  ZEPH_COMBINE_SUM = 0,
  ZEPH_COMBINE_AVERAGE = 1,
  ZEPH_COMBINE_COUNT = 2,    /* the number of rows; nothing is fetched */
  ZEPH_COMBINE_PRESENCE = 3, /* 1 when any has a number; as a dynamic column, the number itself */
  ZEPH_COMBINE_TEXT = 4      /* the last one's text, of at most 254 characters */
};

/* Declares a column of a data source; 32 characters of its name are kept. `dynamic` marks one for CVBindDynamicColumns.
 * To store the keys themselves, declare the key column too, with ZEPH_COMBINE_TEXT. An id that is taken changes nothing
 * and is no failure. */
ZEPH_API ZephBool CVAddDynamicColumn(ZephMap map, uint32_t id, uint32_t keyColumn, uint32_t refineColumn,
                                     const char* name, int16_t combine, ZephBool dynamic);

/* Gives an id to a column of the table itself, counting from 1. `unused` is ignored. Fails with a message when the
 * geotable's table is not open or has no such column. */
ZEPH_API ZephBool CVAddCVDataColumn(ZephMap map, uint32_t id, ZephGeoTable geotable, int16_t field, const char* name,
                                    int16_t unused);

/* 0, without a message, when there is no such column. */
ZEPH_API ZephBool CVNameDataColumn(ZephMap map, uint32_t id, const char* name);

/* Has the next CVBindLayer refill the column or, for a key, all columns of its source. 0, without a message, when there
 * is no such column. */
ZEPH_API ZephBool CVInvalidateDataColumn(ZephMap map, uint32_t id);

/* Forgets the id. With `fromTable`, the column that binding added to the table goes too: themes and labels of any map
 * that used it have no values from then on, and those of the other columns are not affected. */
ZEPH_API void CVDeleteColumn(ZephMap map, ZephGeoTable geotable, uint32_t id, ZephBool fromTable);

/* ---- Binding */

enum {
  ZEPH_BIND_MATCH = 0,       /* each row goes to the feature that has its key */
  ZEPH_BIND_COORDINATES = 1, /* to a point, added for its key, at its x and y in the table's system */
  ZEPH_BIND_LOOKUP = 2       /* the same, where the name in its x column is found in the lookup table */
};

/* Reads all rows of a source into those of its columns that are new or invalidated; when there are none it succeeds at
 * once. Each becomes a temporary column "CCOL_n" of the table. `refine` may be null; `defaultRefineKey`, or null,
 * serves when there is no refine column. Points can be added only to a point table (see below). After a failure or a
 * cancel the columns hold what was read so far, and the next call starts again. `unused` is ignored.
 *
 * Matching needs a key column that can be searched: an indexed column that the geotable lists as a key (docs/binding.md
 * says which tables have one). Without one, or when the geotable's table is not open, it fails with a message that
 * names the table and the column. A cancel, by the cancel callback or ZEPH_UNMATCHED_CANCEL, fails without a message:
 * the host asked for it. A null or unknown geotable handle is passed over without a message. */
ZEPH_API ZephBool CVBindLayer(ZephMap map, ZephGeoTable geotable, ZephGeoTable refine, const void* unused,
                              uint32_t keyColumn, uint32_t refineColumn, const char* defaultRefineKey, uint32_t xColumn,
                              uint32_t yColumn, const char* lookupFile, int16_t kind);

/* Makes the new columns of a source dynamic: they become columns "DCOL_n", whose values are asked for by key whenever
 * they are read. Only ZEPH_COMBINE_PRESENCE and ZEPH_COMBINE_TEXT can be read so. Row 0 is matched to find out which
 * key columns of the tables the host uses; if it does not match, the first are taken. It fails with a message as
 * CVBindLayer does. */
ZEPH_API ZephBool CVBindDynamicColumns(ZephMap map, ZephGeoTable geotable, ZephGeoTable refine, uint32_t keyColumn,
                                       uint32_t refineColumn, const char* defaultRefineKey);

/* ---- Reading the result */

/* The value of a column for a row of the table. For no value `*isNull` becomes 1, or the text empty. The text is cut to
 * `size` - 2 characters. When there is no such row `*end`, unless it is null, becomes 1 and nothing else is written.
 * Fails with a message when the geotable's table is not open, and without one for an id that names no column. */
ZEPH_API ZephBool CVGetComputedNumericValue(ZephMap map, ZephGeoTable geotable, uint32_t id, int32_t row,
                                            double* number, int32_t* isNull, ZephBool* end);
ZEPH_API ZephBool CVGetComputedStringValue(ZephMap map, ZephGeoTable geotable, uint32_t id, int32_t row, char* buffer,
                                           int32_t size, ZephBool* end);

/* The highest row of the table; 0 when it is not open. */
ZEPH_API int32_t CVGetNumRows(ZephGeoTable geotable);

/* The first or the next of the host's rows that went to a row of the table; 0 after the last, and for an id that names
 * no column, without a message. The library keeps the place of one walk. */
ZEPH_API ZephBool CVEnumSourceRows(ZephMap map, uint32_t keyColumn, int32_t row, ZephBool first, int32_t* hostRow);

/* ---- Lookup tables, which turn a name into a position: map tables, by their indexed columns, or compressed-point
 * tables, by number. */

typedef struct ZephLookupOpaque* ZephLookup;

/* The file is looked for along the search path. Null on failure. */
ZEPH_API ZephLookup CVOpenLookupTable(const char* file);
ZEPH_API void CVCloseLookupTable(ZephLookup lookup);

/* The position of a name, in the native coordinates of `system`. A map table removes quotes around the name in place.
 * In a compressed-point table the name is a record number: digits only, spaces around them allowed ("12B", "1.5" or a
 * tab before the digits is no number). A name that is not there gives 0 without a message; a map table whose index
 * file is missing or cannot be opened gives 0 with a message that names the file. */
ZEPH_API ZephBool CVLookupName(ZephLookup lookup, char* name, ZephPointD* position, const ZephCoordSys* system);

/* ---- Point tables: tables with one point for each key, in their column "GEONAME". Filling one first empties it. Rows
 * with a skipped value, a name that is not found or the key of an earlier row add nothing. */

/* Creates or opens a point table and, with `readRows`, fills it by looking each key up. The table stays open, for the
 * host to close by the table name of the result. Null on failure. */
ZEPH_API ZephGeoTable CVBindByLookup(ZephMap map, const char* file, const char* lookupFile, uint32_t keyColumn,
                                     ZephBool readRows);

/* Creates an empty point table, which stays open, in a system of the map (CVGetCSysFromIndex) or else the default one.
 * A `keyWidth` below 1 means 254. Null, without a message, when the file exists. */
ZEPH_API ZephGeoTable CVBindByCoordinates(ZephMap map, const char* file, const char* description, int16_t system,
                                          int16_t keyWidth);

/* These fill an existing point table: from coordinates in its system, and by looking up a name. `unused` is ignored. */
ZEPH_API ZephBool CVBindByKey(ZephMap map, const char* file, uint32_t keyColumn, uint32_t unused, uint32_t xColumn,
                              uint32_t yColumn);
ZEPH_API ZephBool CVBindByGeoname(ZephMap map, const char* file, const char* lookupFile, uint32_t keyColumn,
                                  uint32_t unused, uint32_t nameColumn);

#endif
