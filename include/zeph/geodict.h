/* Geotables, which say how the rows of a map table are found by key; the geodictionary, which lists them in a file; and
 * matchers, which do the finding.
 *
 * Every geotable that a function returns is the host's own copy, to free with CVgeotable_Free. The functions that
 * create, copy, load, save, add, look up or match make the default error store current. A null handle is passed over
 * without a message. Paths and names are compared ignoring case. */
#ifndef ZEPH_GEODICT_H
#define ZEPH_GEODICT_H

#include "zeph/types.h"

typedef struct ZephGeoTableOpaque* ZephGeoTable;
typedef struct ZephGeoDictOpaque* ZephGeoDict;
typedef struct ZephGeoMatcherOpaque* ZephGeoMatcher;

/* ---- Geotables */

enum { ZEPH_GEO_TEXT_SIZE = 256, ZEPH_GEO_FORMAT_SIZE = 32, ZEPH_GEO_ALIAS_SIZE = 32, ZEPH_GEO_MAX_KEYS = 50 };

enum { ZEPH_GEO_REGIONS = 1, ZEPH_GEO_LINES = 2, ZEPH_GEO_POINTS = 3, ZEPH_GEO_OTHER = 5 };

/* Key columns, each known by the number of its index. Those of a drilldown table are its first columns, in order. */
typedef struct ZephGeoKeySet {
  int16_t count;
  uint16_t indexNumber[ZEPH_GEO_MAX_KEYS];
  uint8_t width[ZEPH_GEO_MAX_KEYS];
  uint16_t type[ZEPH_GEO_MAX_KEYS]; /* the column's type code; 0 in unused entries, which come last */
} ZephGeoKeySet;

typedef struct ZephGeoTableInfo {
  char tablePath[ZEPH_GEO_TEXT_SIZE]; /* looked for along the search path; identifies it in a geodictionary */
  char description[ZEPH_GEO_TEXT_SIZE];
  char tableName[ZEPH_GEO_TEXT_SIZE]; /* the alias of the open table, by which binding finds it; not saved */
  uint16_t objectKind;                /* ZEPH_GEO_REGIONS... */
  uint8_t reserved[2];
  ZephGeoKeySet keys;        /* keys that need no refining */
  ZephGeoKeySet refinedKeys; /* keys that are unique only within a feature of the refining table */
  char refiningFile[ZEPH_GEO_TEXT_SIZE];
  ZephGeoTable refine; /* or null; owned by this geotable, and copied and freed with it; not saved */
  uint16_t compressedPoints;
  uint16_t drilldown; /* not saved */
  /* Reshapes a key before it is looked up, as scanf would with one %s, %c or %[...], such as "%5s". Any other format is
   * ignored. */
  char searchFormat[ZEPH_GEO_FORMAT_SIZE];
} ZephGeoTableInfo;

/* The places of walks. Their fields are the library's. */
typedef struct ZephGeosetNameEnum {
  size_t next;
  ZephGeoTable geotable;
} ZephGeosetNameEnum;

typedef struct ZephGeoDictEnum {
  size_t next;
  ZephGeoDict geodict;
} ZephGeoDictEnum;

/* A new empty geotable, and a deep copy of one (its refining geotable and geoset names too). Either is the host's, to
 * free with CVgeotable_Free or to give to a geodictionary; null when memory ran out, or to copy a null geotable. */
ZEPH_API ZephGeoTable CVgeotable_New(void);
ZEPH_API ZephGeoTable CVgeotable_Copy(ZephGeoTable geotable);

/* Does nothing to a geotable that a geodictionary or another geotable owns. */
ZEPH_API void CVgeotable_Free(ZephGeoTable geotable);

/* Does nothing, and returns 0. */
ZEPH_API int32_t CVgeotable_ReturnZero(const void* a, const void* b, const void* c, const void* d);

/* Copies the whole record out. Nothing for a null geotable. */
ZEPH_API void CVgeotable_GetInfo(ZephGeoTable geotable, ZephGeoTableInfo* info);

/* The geotable takes over `info->refine`. One that it had before becomes the host's again. */
ZEPH_API void CVgeotable_SetInfo(ZephGeoTable geotable, const ZephGeoTableInfo* info);

/* These give the bytes copied, the terminator included, or `size` and an empty text when the text does not fit. */
ZEPH_API int32_t CVgeotable_GetTablePath(ZephGeoTable geotable, char* buffer, int32_t size);
ZEPH_API int32_t CVgeotable_GetTableName(ZephGeoTable geotable, char* buffer, int32_t size);

/* Does nothing for a name of more than 255 characters. */
ZEPH_API void CVgeotable_SetTableName(ZephGeoTable geotable, const char* name);

/* The geosets that show the table, each of 1 to 255 characters. Removing one that is not there is no failure. */
ZEPH_API ZephBool CVgeotable_AddGeosetName(ZephGeoTable geotable, const char* name);
ZEPH_API ZephBool CVgeotable_RemoveGeosetName(ZephGeoTable geotable, const char* name);
ZEPH_API int32_t CVgeotable_GetGeosetNameCount(ZephGeoTable geotable);

/* Starts a walk. The result is whether there is a name. */
ZEPH_API ZephBool CVgeotable_FirstGeosetName(ZephGeoTable geotable, ZephGeosetNameEnum* walk);

/* The next name, behind the directory of the file that the geotable was loaded from; an empty text when the two do not
 * fit. 0 at the end. */
ZEPH_API ZephBool CVgeotable_NextGeosetName(ZephGeosetNameEnum* walk, char* buffer, int32_t size);

/* ---- The geodictionary */

/* A new empty geodictionary, for the host to free with CVgeodict_Free; null when memory ran out. */
ZEPH_API ZephGeoDict CVgeodict_New(void);

/* Frees its geotables too. */
ZEPH_API void CVgeodict_Free(ZephGeoDict geodict);

/* Appends the geotables of a file, or none of them. A file that cannot be read, or does not begin as a geodictionary
 * of version 100 (another kind of file, or one cut short within its first 12 bytes), fails with a message that names
 * it, as does a name of more than 255 characters. A file with a geotable that is damaged, or cut short inside it,
 * fails without one. */
ZEPH_API ZephBool CVgeodict_Load(ZephGeoDict geodict, const char* file);

/* The file holds texts of at most 254 characters. A failure leaves the old file as it was. */
ZEPH_API ZephBool CVgeodict_Save(ZephGeoDict geodict, const char* file);

/* Appends the geotable itself, which the geodictionary then owns. When there is one with its table path, that one is
 * freed first if `replace` is not 0. Otherwise nothing is added, the result is 1, and the geotable stays the host's. */
ZEPH_API ZephBool CVgeodict_AddGeoTable(ZephGeoDict geodict, ZephGeoTable geotable, ZephBool replace);

/* Removes and frees the first geotable that has the table path of the given one. */
ZEPH_API void CVgeodict_RemoveGeoTable(ZephGeoDict geodict, ZephGeoTable geotable);

/* The first geotable whose table path is `table`, or the file name of `table` with ".TAB"; null when there is none. */
ZEPH_API ZephGeoTable CVgeodict_GetGeoTableIDFromNameGeodictOnly(ZephGeoDict geodict, const char* table);

/* The same, but one that is missing is made from the table's searchable columns and added. When the table had to be
 * opened for that, its alias is put in `alias` (ZEPH_GEO_ALIAS_SIZE bytes) for the host to pass to CVCloseTable;
 * otherwise `alias` is left as it is. An empty or null `table` fails with a message. */
ZEPH_API ZephGeoTable CVgeodict_GetGeoTableIDFromName(ZephGeoDict geodict, const char* table, char* alias);

/* 0 for a null geodictionary. */
ZEPH_API int32_t CVgeodict_GetGeoTableCount(ZephGeoDict geodict);

/* Starts a walk. The result is whether there is a geotable. */
ZEPH_API ZephBool CVgeodict_FirstGeoTable(ZephGeoDict geodict, ZephGeoDictEnum* walk);

/* Null at the end. */
ZEPH_API ZephGeoTable CVgeodict_NextGeoTable(ZephGeoDictEnum* walk);

/* ---- Finding the table that a column of the host's data refers to */

enum { ZEPH_GEO_MAX_CANDIDATES = 10, ZEPH_GEO_UNPAIRED = 65535 };

typedef struct ZephGeoCandidate {
  ZephGeoTable geotable; /* the host frees it */
  uint16_t unrefined;    /* 1 when its `keys` found at least as many samples as its `refinedKeys` */
  /* Set only when `unrefined` is 0: the column, or ZEPH_GEO_UNPAIRED, and which of its candidates can refine this one.
   */
  uint16_t pairedColumn;
  uint16_t pairedCandidate;
  uint8_t reserved[2];
  int32_t percentOfSamples; /* the samples found, per hundred samples */
  int32_t percentOfRows;    /* and per hundred rows of the table */
} ZephGeoCandidate;

typedef struct ZephGeoColumnSamples {
  char** samples; /* trimmed in place */
  int16_t sampleCount;
  /* The rest is written. */
  int16_t candidateCount;
  uint16_t fixedWidth; /* 1 for six or more samples of one length up to 5: only keys of that width are tried */
  uint8_t width;
  uint8_t reserved;
  ZephGeoCandidate candidates[ZEPH_GEO_MAX_CANDIDATES];
} ZephGeoColumnSamples;

/* Gives each column the first geotables, of the geodictionary or else `only`, that know `threshold` percent of its
 * samples. After a trial on the first columns the rest are left without candidates, and the result is 0, unless they
 * are expected to be done within `seconds`. The result is 0 for an empty geodictionary too. */
ZEPH_API ZephBool CVgeodict_MatchColumns(ZephGeoDict geodict, ZephGeoColumnSamples* columns, int32_t columnCount,
                                         int32_t seconds, ZephBool noWidthTest, ZephGeoTable only, int32_t threshold);

/* ---- Matchers */

enum {
  ZEPH_MATCH_ROW = 0,   /* give the row */
  ZEPH_MATCH_COLUMN = 1 /* give 1, and remember the columns that matched for CVgeomatch_BindDynamicColumn */
};

enum {
  ZEPH_MATCH_NOT_FOUND = -1,
  ZEPH_MATCH_NO_REFINE_KEY = -2, /* the refine key is needed, and is missing or unknown */
  ZEPH_MATCH_FAILED = -3         /* no feature with the key lies in the refining one; also for a null matcher */
};

/* Where a matcher's keys are. The tables mean something only while they are open. The expressions are blocks of the
 * memory manager, or null, which the host frees. */
typedef struct ZephDynamicColumnSource {
  uint8_t owner[184]; /* never touched */
  const void* keyTable;
  ZephMemHandle keyExpression;
  const void* refineTable;
  ZephMemHandle refineExpression;
} ZephDynamicColumnSource;

/* Keeps the tables open until it is closed. Without `refine` it looks among the geotable's `keys`; with it, among its
 * `refinedKeys`, and for the refine key among the `keys` of `refine`. The geotables are not needed afterwards. Null on
 * failure, with a message: a table that cannot be opened, a key that names no index of the table, or a geotable that
 * lists no key (its message says whether the table has no indexed column at all). */
ZEPH_API ZephGeoMatcher CVgeomatch_Open(ZephGeoTable geotable, ZephGeoTable refine);
ZEPH_API void CVgeomatch_Close(ZephGeoMatcher matcher);

/* The row that has the key, or a negative ZEPH_MATCH_ result. Both keys are trimmed in place. With ZEPH_MATCH_ROW a key
 * that occurs once needs no refining, and `buffer`, unless it is null, gets the key as the table spells it. */
ZEPH_API int32_t CVgeomatch_Match(ZephGeoMatcher matcher, char* key, char* refineKey, char* buffer, int32_t size,
                                  uint16_t mode);

/* The first or the next value of a key column, in sort order; 0 at the end, and for a column that the matcher does not
 * have, without a message. Columns count from 0, through `keys` and then `refinedKeys`. */
ZEPH_API ZephBool CVgeomatch_FetchKey(ZephGeoMatcher matcher, int16_t column, char* buffer, int32_t size,
                                      ZephBool first);

/* Fills in the fields that apply. The result is 0, or ZEPH_MATCH_FAILED. */
ZEPH_API int32_t CVgeomatch_BindDynamicColumn(ZephGeoMatcher matcher, ZephDynamicColumnSource* source);

#endif
