/* The interface between the engine and a server driver. Only the author of a driver needs this header.
 *
 * The driver is the library "libcvzsrv30.so" beside the engine, loaded when the first remote table is opened. It must
 * export all 32 entry points, by name; the engine never calls those marked "unused". Records are allocated zero-filled
 * by the engine unless they are said to be the driver's. Columns and parameters count from 1.
 *
 * An entry point that fails fills in the `error` of its connection. One that succeeds sets the error's number to 0. */
#ifndef ZEPH_SERVER_DRIVER_H
#define ZEPH_SERVER_DRIVER_H

#include "zeph/types.h"

/* The engine reports `number` as a message, with the two texts as its arguments. */
typedef struct ZephSrvError {
  int16_t number;
  char first[256];
  char second[256];
} ZephSrvError;

enum {
  ZEPH_SRV_NO_MORE_ROWS = 100, /* not reported */
  ZEPH_SRV_CANCELLED = 1255,
  ZEPH_SRV_FAILED = 1590 /* shows just the two texts */
};

/* The types of columns and parameters, and what a bound column's buffer holds for each. */
enum {
  ZEPH_SRV_NO_TYPE = 0,
  ZEPH_SRV_CHARACTER = 1,       /* a zero-terminated text */
  ZEPH_SRV_DECIMAL = 2,         /* a double */
  ZEPH_SRV_INTEGER = 3,         /* a double; as a parameter, an int32_t */
  ZEPH_SRV_SMALL_INTEGER = 4,   /* a double */
  ZEPH_SRV_DATE = 5,            /* the text "yyyymmdd" */
  ZEPH_SRV_LOGICAL = 6,         /* a double, 0 or 1 */
  ZEPH_SRV_FLOAT = 8,           /* a double */
  ZEPH_SRV_LONG_CHARACTER = 16, /* a zero-terminated text */
  ZEPH_SRV_BINARY = 17          /* bytes, in a buffer of at least twice their number and one more */
};

/* How a server treats the case of identifiers. */
enum { ZEPH_SRV_CASE_UPPER = 1, ZEPH_SRV_CASE_LOWER = 2, ZEPH_SRV_CASE_SENSITIVE = 3, ZEPH_SRV_CASE_MIXED = 4 };

/* The directions of SrvFetch; a positive number is that row. */
enum { ZEPH_SRV_NEXT = -1, ZEPH_SRV_PREVIOUS = -2, ZEPH_SRV_FIRST = -3, ZEPH_SRV_LAST = -4 };

/* In place of a bound column's length. */
enum { ZEPH_SRV_NULL = -1, ZEPH_SRV_TRUNCATED = -2 };

/* The steps of SrvIterateColumns. */
enum { ZEPH_SRV_ITERATE_BEGIN = 1, ZEPH_SRV_ITERATE_NEXT = 2, ZEPH_SRV_ITERATE_END = 3 };

/* The one connection option, and its values. */
enum { ZEPH_SRV_ACCESS_MODE = 101, ZEPH_SRV_READ_WRITE = 0, ZEPH_SRV_READ_ONLY = 1 };

/* The descriptions that SrvTableInfo has room for. */
enum { ZEPH_SRV_MAX_KEY_COLUMNS = 10 };

typedef struct ZephSrvEntryTable ZephSrvEntryTable;

/* The driver fills in `name` or `error`. Remote tables use the driver named "QELIB". */
typedef struct ZephSrvDriver {
  struct ZephSrvDriver* next;
  char name[36];
  const ZephSrvEntryTable* entries;
  void* module;
  ZephSrvError error;
  char reserved[2];
} ZephSrvDriver;

/* SrvConnect fills in what describes the server, from `usesQualifiers` on. Texts are zero-terminated. */
typedef struct ZephSrvConnection {
  struct ZephSrvConnection* next;
  int32_t number;
  char connectString[1025];
  char driverName[35];
  const ZephSrvEntryTable* entries;
  void* driverData;
  char reserved1[36];
  void* registry; /* the engine's */
  ZephSrvError error;
  ZephBool usesQualifiers;   /* a table name may name its database */
  ZephBool qualifierAtStart; /* or else at the end */
  ZephBool usesOwners;       /* a table name may name its schema */
  char qualifierSeparator[5];
  char identifierQuote[3]; /* may be empty */
  int16_t identifierCase;  /* ZEPH_SRV_CASE_... */
  int16_t quotedIdentifierCase;
  char reserved2[129];
  char defaultOwner[545];
  char dbmsName[130]; /* the engine may replace it with a more exact one */
  int16_t optionValue;
  char reserved3[10];
  ZephBool shareable;   /* several tables may use the connection */
  ZephBool sqsVersion3; /* the engine's */
  char dbmsVersion[36];
  void* coordSys; /* the engine's */
} ZephSrvConnection;

/* One column of the current row, in the driver's memory, or one parameter, in the engine's. */
typedef struct ZephSrvBoundColumn {
  char reserved1[8];
  void* values; /* when set, an array of the engine's values, one of which each fetch fills */
  int16_t valueIndex;
  void* indicators; /* the same for `length`; needed along with `values` */
  int16_t indicatorIndex;
  int32_t length; /* of the data in bytes, ZEPH_SRV_NULL or ZEPH_SRV_TRUNCATED */
  uint8_t reserved2;
  uint8_t type;
  char reserved3[14];
  int32_t bufferLength;
  void* buffer;
} ZephSrvBoundColumn;

typedef struct ZephSrvStatement {
  struct ZephSrvStatement* next;
  int32_t number;
  void* driverData;
  /* Set by the driver when it prepares or executes. The columns keep the row last fetched until the next one is, even
   * at the end of the rows and after the cursor is closed. */
  int32_t columnCount;
  ZephSrvBoundColumn* columns;
  ZephBool atEnd; /* this field and the following ones are the engine's */
  char reserved1[42];
  const char* downloadTable;
  const char* downloadFile;
  ZephSrvConnection* connection;
  char reserved2[2];
  ZephBool geometryTruncated;
  char reserved3[4];
} ZephSrvStatement;

typedef struct ZephSrvTableName {
  char qualifier[513];
  char owner[129];
  char table[129];
  char alias[131];
  char text[782]; /* the whole name, quoted for use in a statement */
} ZephSrvTableName;

typedef struct ZephSrvColumnInfo {
  char name[129];
  uint8_t type;
  int16_t userType; /* 0 for an ordinary column, else the kind of a server's own column type */
} ZephSrvColumnInfo;

enum { ZEPH_SRV_USER_GEOCODED = 9, ZEPH_SRV_USER_GEOCODED_2 = 10, ZEPH_SRV_USER_HIDDEN = 11 };

typedef struct ZephSrvColumnIterator {
  void* driverData;
  int32_t spatial; /* these two are the engine's */
  int32_t objectDelivered;
  char reserved[28];
} ZephSrvColumnIterator;

typedef struct ZephSrvTableInfo {
  int16_t count; /* set by the driver; the rest is the engine's */
  ZephSrvColumnInfo* columns;
  const char* keyCondition;
} ZephSrvTableInfo;

/* The entry points as ENTRY(result, name, arguments), in the order of the entry table. */
/* clang-format off */
#define ZEPH_SRV_ENTRIES(ENTRY)                                                                                       \
  ENTRY(ZephBool, SrvBeginTransaction, (ZephSrvConnection*))                                                          \
  ENTRY(ZephBool, SrvBindColumn, (ZephSrvConnection*)) /* unused */                                                   \
  /* Closes the cursor. With `drop` the statement is finished with, also after a failure to execute or prepare it. */ \
  ENTRY(ZephBool, SrvClose, (ZephSrvConnection*, ZephSrvStatement*, ZephBool drop))                                   \
  /* The name that the query gives a column; it may be empty, and is valid until the next call. */                    \
  ENTRY(const char*, SrvColumnAlias, (ZephSrvConnection*, ZephSrvStatement*, int32_t column))                         \
  ENTRY(ZephBool, SrvColumnEditable, (ZephSrvConnection*, ZephSrvStatement*, int32_t column))                         \
  /* The same for its name in its table. */                                                                           \
  ENTRY(const char*, SrvColumnName, (ZephSrvConnection*, ZephSrvStatement*, int32_t column))                          \
  ENTRY(int32_t, SrvColumnPrecision, (ZephSrvConnection*, ZephSrvStatement*, int32_t column))                         \
  ENTRY(int32_t, SrvColumnScale, (ZephSrvConnection*, ZephSrvStatement*, int32_t column))                             \
  ENTRY(uint8_t, SrvColumnType, (ZephSrvConnection*, ZephSrvStatement*, int32_t column))                              \
  ENTRY(ZephBool, SrvColumnValue, (ZephSrvConnection*)) /* unused */                                                  \
  /* In bytes; negative on failure. */                                                                                \
  ENTRY(int32_t, SrvColumnWidth, (ZephSrvConnection*, ZephSrvStatement*, int32_t column))                             \
  ENTRY(ZephBool, SrvCommit, (ZephSrvConnection*))                                                                    \
  ENTRY(ZephBool, SrvConnect, (ZephSrvConnection*, const char* connectString))                                        \
  /* Leaves the value in `optionValue`. */                                                                            \
  ENTRY(ZephBool, SrvGetConnectOption, (ZephSrvConnection*, int16_t option))                                          \
  /* Sets the access mode. */                                                                                         \
  ENTRY(ZephBool, SrvSetConnectOption, (ZephSrvConnection*, int16_t value))                                           \
  ENTRY(ZephBool, SrvSources, (ZephSrvConnection*)) /* unused */                                                      \
  ENTRY(ZephBool, SrvDBError, (ZephSrvConnection*)) /* unused */                                                      \
  ENTRY(ZephBool, SrvDisconnect, (ZephSrvConnection*))                                                                \
  ENTRY(ZephBool, SrvExecute, (ZephSrvConnection*, ZephSrvStatement*, const char* sql))                               \
  /* A "?" marks a parameter. A statement may be prepared again with another text. */                                 \
  ENTRY(ZephBool, SrvPrepare, (ZephSrvConnection*, ZephSrvStatement*, const char* sql))                               \
  /* The value is `bufferLength` bytes long, and stays where it is until the statement has been executed. */          \
  ENTRY(ZephBool, SrvBindParm, (ZephSrvConnection*, ZephSrvStatement*, ZephSrvBoundColumn*, int32_t parameter))       \
  ENTRY(ZephBool, SrvExecutePrep, (ZephSrvConnection*, ZephSrvStatement*))                                            \
  /* Fails with ZEPH_SRV_NO_MORE_ROWS when there is no such row. */                                                   \
  ENTRY(ZephBool, SrvFetch, (ZephSrvConnection*, ZephSrvStatement*, ZephSrvBoundColumn*, int32_t direction))          \
  ENTRY(ZephBool, SrvInit, (ZephSrvDriver*))                                                                          \
  ENTRY(ZephBool, SrvIterateQualifiers, (ZephSrvConnection*)) /* unused */                                            \
  ENTRY(ZephBool, SrvIterateOwners, (ZephSrvConnection*)) /* unused */                                                \
  ENTRY(ZephBool, SrvIterateTables, (ZephSrvConnection*)) /* unused */                                                \
  /* Each step NEXT delivers a column; after the last it gives 0 with the error number 0. */                          \
  ENTRY(ZephBool, SrvIterateColumns,                                                                                  \
        (ZephSrvConnection*, int16_t step, ZephSrvTableName*, ZephSrvColumnIterator*, ZephSrvColumnInfo*))            \
  /* Negative on failure. */                                                                                          \
  ENTRY(int32_t, SrvNumColumns, (ZephSrvConnection*, ZephSrvStatement*))                                              \
  ENTRY(ZephBool, SrvRollback, (ZephSrvConnection*))                                                                  \
  /* Names the columns that identify a row of a table. */                                                             \
  ENTRY(ZephBool, SrvTableInfo, (ZephSrvConnection*, const char* qualifier, const char* owner, const char* table,     \
                                 ZephSrvColumnInfo*, ZephSrvTableInfo*))                                              \
  ENTRY(void, SrvUnloadDriver, (void))
/* clang-format on */

#define ZEPH_SRV_SLOT(result, name, arguments) result(*name) arguments;
struct ZephSrvEntryTable {
  ZEPH_SRV_ENTRIES(ZEPH_SRV_SLOT)
};
#undef ZEPH_SRV_SLOT

/* A driver declares its exports with ZEPH_SRV_ENTRIES(ZEPH_SRV_DECLARE). */
#define ZEPH_SRV_DECLARE(result, name, arguments) ZEPH_API result name arguments;

#endif
