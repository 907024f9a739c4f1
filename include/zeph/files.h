/* File names.
 *
 * Wherever the library takes a path, both "\" and "/" separate its components, and each component is looked for exactly
 * first and then ignoring the case of A to Z. A path with a drive letter or a network prefix names no file. */
#ifndef ZEPH_FILES_H
#define ZEPH_FILES_H

#include "zeph/types.h"

/* The size of a path buffer, its terminator included. */
enum { ZEPH_PATH_SIZE = 261 };

/* File types run from 0 to ZEPH_FILE_TYPE_COUNT - 1. These are the ones that tables are made of. */
enum {
  ZEPH_FILE_TABLE = 1,              /* .TAB */
  ZEPH_FILE_MAP = 5,                /* .MAP */
  ZEPH_FILE_OBJECT_POSITIONS = 6,   /* .ID */
  ZEPH_FILE_INDEX = 7,              /* .IND */
  ZEPH_FILE_NATIVE_DATA = 17,       /* .DAT */
  ZEPH_FILE_DBASE = 18,             /* .DBF */
  ZEPH_FILE_COMPRESSED_POINTS = 52, /* .cpf */
  ZEPH_FILE_ACCESS_ROW_IDS = 62,    /* .aid */
  ZEPH_FILE_ACCESS_DATABASE = 63,   /* .mdb */
  ZEPH_FILE_TYPE_COUNT = 69
};

/* The extension of a file type, with its point. Null for a type that has none (0 and 36) and for a number that is no
 * type. The text belongs to the library. */
ZEPH_API const char* CVget_extension(int32_t type);

/* Gives a path an extension, in place: the extension of any file type is replaced and another is kept, so that with
 * ".TAB" "a.dat" becomes "a.TAB" and "a.old" becomes "a.old.TAB". An empty extension removes a known one. `path` is a
 * buffer of at least ZEPH_PATH_SIZE bytes; when the result would not fit, it is left alone and an error is recorded. */
ZEPH_API void CVmake_extension(char* path, const char* extension);

/* Frees a find record and sets `*handle` to null. A null handle is left alone. */
ZEPH_API void CVReleaseFindInfo(ZephMemHandle* handle);

#endif
