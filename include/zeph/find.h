/* Finding addresses and names, the text of a feature under the cursor, and drilldown tables.
 *
 * None of these makes an error store current, except CVGetFeatureInfoAtPoint, which makes its map's store current. */
#ifndef ZEPH_FIND_H
#define ZEPH_FIND_H

#include "zeph/lists.h"
#include "zeph/tables.h"
#include "zeph/types.h"

/* ---- Address and name find
 *
 * A find turns a text into a point: a name ("Oxford"), a street with a house number ("12 Main Street") or two
 * streets that cross ("Main Street && Oak Avenue"). The text is looked up in an indexed column of a layer's table. A
 * text that is not found may be rewritten by the abbreviations of the file "zeph.ABB" (looked for in the working
 * folder, then beside the library) and looked up again, and may be accepted when it is spelt nearly alike. When the
 * table has house-number ranges (four numeric columns whose names begin with "FromLeft", "ToLeft", "FromRight" and
 * "ToRight", in this order, after its first column) the house is placed along its street segment, on the side of its
 * parity, 10 metres off the street. Several candidates are told apart by the regions of another layer that hold them.
 */

/* The codes of a find, whose score is their sum: positive when a point was found, else negated. */
enum {
  /* How the text was found. */
  ZEPH_FIND_EXACT = 1,
  ZEPH_FIND_ABBREVIATED = 2, /* after the abbreviations rewrote it */
  ZEPH_FIND_NOT_FOUND = 3,
  ZEPH_FIND_EMPTY = 4,
  ZEPH_FIND_FUZZY = 6, /* spelt nearly alike */

  /* Where the house number lies. */
  ZEPH_FIND_IN_RANGE = 0,           /* in a range, with its parity */
  ZEPH_FIND_OTHER_PARITY = 10,      /* in a range, but of the other parity */
  ZEPH_FIND_IN_STREET_SPAN = 20,    /* between the street's lowest and highest numbers, but in no range */
  ZEPH_FIND_OUTSIDE_STREET = 30,    /* outside them, or near a street that the region did not confirm */
  ZEPH_FIND_NO_HOUSE_NUMBER = 40,   /* the table has ranges, but the text gave no number */
  ZEPH_FIND_NO_INTERSECTION = 50,   /* the two streets do not cross */
  ZEPH_FIND_OBJECT_UNREADABLE = 60, /* no map object of the rows found could be read */

  /* How one of several candidates was chosen. */
  ZEPH_FIND_UNIQUE = 0,
  ZEPH_FIND_ONE_UNCONFIRMED = 100,  /* none lay in the region named, and there was at most one */
  ZEPH_FIND_MANY_UNCONFIRMED = 200, /* none lay in the region named, and there were several */
  ZEPH_FIND_ONE_UNREFINED = 300,    /* no region was named, and there was at most one */
  ZEPH_FIND_MANY_UNREFINED = 400,   /* no region was named, and there were several */
  ZEPH_FIND_AMBIGUOUS = 500         /* one was chosen, but another lay in a region of that name too */
};

/* A find record, a block of CVMemAlloc that CVInitFindInfo makes and CVReleaseFindInfo (files.h) frees. The host may
 * change the switches between the two and read the outcome of the find. */
typedef struct ZephFindInfo {
  uint32_t setUp;               /* 1 until the record has served its one find */
  uint32_t table;               /* the library's number of the searched table */
  double x, y;                  /* the point found, in degrees of longitude and latitude */
  int32_t row;                  /* the row found */
  int32_t score;                /* the sum of the three codes below; negative when nothing was found */
  int32_t result;               /* ZEPH_FIND_EXACT to ZEPH_FIND_FUZZY */
  int32_t range;                /* ZEPH_FIND_IN_RANGE to ZEPH_FIND_OBJECT_UNREADABLE */
  int32_t refine;               /* ZEPH_FIND_UNIQUE to ZEPH_FIND_AMBIGUOUS */
  uint16_t abbreviations;       /* rewrite a text that is not found; set from the request */
  uint16_t fuzzy;               /* accept a name spelt nearly alike (a score of 85 of 100); 0 by default */
  uint16_t nearMatch;           /* a house number in no range gives the nearest segment; set from the request */
  uint16_t singleCandidate;     /* a lone candidate that no region confirms is taken; set from the request */
  uint16_t abbreviationsLoaded; /* the abbreviation file was read, even one that holds no entry */
  uint16_t abbreviationUsed;    /* the text was found only after rewriting */
  uint16_t streetRange;         /* the table has house-number ranges */
  uint16_t reserved[3];
} ZephFindInfo;

/* What CVFind searches. A column is named by the id of a bound column (binding.h) that names a column of the table;
 * a negative id stands for the table's first column. */
typedef struct ZephFindRequest {
  ZephMemHandle info; /* from CVInitFindInfo */
  uint32_t unused;
  int32_t column;        /* the column searched */
  ZephLayer refineLayer; /* whose regions tell candidates apart, or null */
  int32_t refineColumn;  /* the column of its table that holds the region names */
  uint16_t nearMatch;    /* these three replace the switches of the record */
  uint16_t singleCandidate;
  uint16_t abbreviations;
} ZephFindRequest;

/* A new find record for the layer's table, to be freed with CVReleaseFindInfo; null when memory is short. */
ZEPH_API ZephMemHandle CVInitFindInfo(ZephLayer layer);

/* Does nothing, and returns 1: a record is set through its fields and through the request. */
ZEPH_API ZephBool CVSetFindInfo(ZephMemHandle info);

/* Finds `text` (at most 255 characters are read), among the candidates preferring the one in the region whose name is
 * `refineText` (which may be null or empty). On success `*y` and `*x` receive the latitude and longitude of the point,
 * and `*row` its row, or 0 for a table with house-number ranges; on failure they are left alone. Each record serves one
 * find: a second on the same record returns 0 and writes nothing.
 *
 * Returns the score (see ZephFindInfo): positive when found, negative when not, and 0 when no find ran: the column is
 * not one of the table's, or the table could not be searched, each with a message; or the record has served already,
 * without one (a new record from CVInitFindInfo mends that). */
ZEPH_API int32_t CVFind(ZephMap map, const char* text, const char* refineText, double* y, double* x, int32_t* row,
                        const ZephFindRequest* request);

/* The row of the first feature of the layer's table whose first column equals `key`, or -1 in `*row` when there is
 * none. Returns 1 when the table could be searched, found or not; 0 with a message when it could not. */
ZEPH_API ZephBool CVGetFeatureIDFromKeyValue(ZephLayer layer, const char* key, int32_t* row);

/* The text of the feature of `layer` at the device point (x, y), for an info tool, written to `buffer` of `size`
 * bytes. With the id of a bound column (binding.h) that is the feature's value in that column, numbers with up to 15
 * digits; without one, or when the feature has no value there and the column is none of the map's, it is the layer's
 * label text. With `boundOnly` only the bound value will do. The layer takes part even when it is hidden or not
 * selectable, and the others do not. Returns 0 when no feature of the layer lies there or no text was written. */
ZEPH_API ZephBool CVGetFeatureInfoAtPoint(ZephMap map, int16_t x, int16_t y, ZephLayer layer, uint32_t column,
                                          int16_t boundOnly, char* buffer, int32_t size);

/* ---- Drilldown tables
 *
 * A drilldown table holds in memory copies of features of several other tables, the levels of a hierarchy (countries,
 * states, counties), so that a host can show one level and replace a feature by those of the next level inside it.
 * Its definition has the metadata "\IsDrilldown" = "TRUE"; under "\DDMap\ComponentMaps" one key for each level with
 * "\File" (its table), "\LevelID" (its name), "\FeatureIDCol" and "\FeatureCaptionCol" (the numbers, from 1, of the
 * columns that hold each feature's id and caption; 1 when left out); and under "\DDMap\HierarchyManager" the level
 * shown first, "\InitialLevel". Its first three columns receive the id, the level and the caption of each feature. The
 * level tables are opened hidden. Ids and level names are compared without regard to case. */

/* A level of a drilldown table. It lives as long as its drilldown table is open. */
typedef struct ZephDrillLevelOpaque* ZephDrillLevel;

/* The work begun on a drilldown table, between a Begin and its End. A function given a null context, one that has
 * ended or one that did not come from this library, fails with a message. */
typedef struct ZephDrillContextOpaque* ZephDrillContext;

/* Locks the layer's drilldown table and, named by `levelId`, one of its level tables, and gives them with the level.
 * Without a level name the level table is the drilldown table itself. Always returns 1: what is null, was not found.
 * A level name that is not found leaves `*level` and `*record` null, and a level table that cannot be locked leaves
 * all three null. Give both tables back to CVCloseDrillDownTables. */
ZEPH_API ZephBool CVOpenDrillDownTables(ZephLayer layer, const char* levelId, ZephTable* drilldown, ZephTable* level,
                                        ZephDrillLevel* record);

/* Unlocks what the CVOpenDrillDownTables that gave these two tables locked, whatever other opens hold the same tables,
 * and clears both words; either may be null. `unused` is ignored. */
ZEPH_API void CVCloseDrillDownTables(uint32_t unused, ZephTable* drilldown, ZephTable* level);

/* Begins changing the drilldown table's rows: with a level table and its record (from CVOpenDrillDownTables), features
 * can be copied from that level. `*context` receives the context, for CVEndDrilldownModify. */
ZEPH_API ZephBool CVBeginDrilldownModify(ZephTable drilldown, ZephTable level, ZephDrillLevel record,
                                         ZephDrillContext* context);

/* Ends the work, writes what it changed and clears `*context`. Returns 0 when it could not be written. */
ZEPH_API ZephBool CVEndDrilldownModify(ZephDrillContext* context);

/* Begins looking up the drilldown table's features. The two words are ignored. */
ZEPH_API ZephBool CVBeginDrilldownSearch(ZephTable drilldown, uint32_t unused1, uint32_t unused2,
                                         ZephDrillContext* context);
ZEPH_API ZephBool CVEndDrilldownSearch(ZephDrillContext* context);

/* Copies the feature whose id is `featureId` from the context's level table; its id column must be indexed, and one
 * without an index fails with a message that names it. The copy is in the drilldown table's coordinate system. 0,
 * without a message, when there is no such feature. */
ZEPH_API ZephBool CVDrillDownAddFeature(ZephDrillContext context, const char* featureId);

/* Removes the first row with the id and the level name; an empty or null level name matches any level. 0, without a
 * message, when there is no such row. */
ZEPH_API ZephBool CVDrillDownRemoveFeature(ZephDrillContext context, const char* levelId, const char* featureId);

/* Adds the row of the feature with the id and level name to `*list`, which is made when it is null (lists.h). 0,
 * without a message, when there is no such feature or it has no map object. */
ZEPH_API ZephBool CVGetDrilldownFeatureByID(ZephDrillContext context, const char* levelId, const char* featureId,
                                            ZephRowList* list);

/* Empties the context's drilldown table and, with a level name, fills it with all features of that level. Its rows
 * are numbered from 1 again, and its objects are in longitude and latitude; every map that shows it labels it afresh,
 * and labels edited on the rows that went are gone. Returns 1 for an empty or null name, and 0, without a message, for
 * a name of no level, which still empties the table. */
ZEPH_API ZephBool CVDrilldownReset(const char* levelId, ZephDrillContext* context);

#endif
