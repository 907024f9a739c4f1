/* Row lists: sorted sets of row ids, as selections and searches give them.
 *
 * A list is one block of the memory manager: copy it with CVMemDupHandle and free it with CVMemFree. Every function
 * takes the address of the handle, because a change may move the block. */
#ifndef ZEPH_LISTS_H
#define ZEPH_LISTS_H

#include "zeph/types.h"

typedef ZephMemHandle ZephRowList;

/* What the functions that give a row id return when there is none. */
enum { ZEPH_NO_ROW = -1 };

/* The place of a walk with CVListEnumerate. Its fields are the library's. */
typedef struct ZephRowEnumerator {
  int32_t position;
  int32_t nextId;
} ZephRowEnumerator;

/* The place that CVListGetByIndex starts looking from. Its fields are the library's. */
typedef struct ZephRowIndexEnumerator {
  int32_t position;
  int32_t index;
} ZephRowIndexEnumerator;

/* Makes an empty list. `*list` is overwritten. */
ZEPH_API ZephBool CVListNew(ZephRowList* list);

/* Adds an id, which must not be negative. An id that is already there is no failure. */
ZEPH_API ZephBool CVListAdd(ZephRowList* list, int32_t id);

/* Removes an id. An id that is not there is no failure. */
ZEPH_API ZephBool CVListRemove(ZephRowList* list, int32_t id);

/* Whether the list holds `id`. */
ZEPH_API ZephBool CVListIsMember(const ZephRowList* list, int32_t id);

/* The number of ids; 0 for a null list. */
ZEPH_API int32_t CVListCount(const ZephRowList* list);

/* The first id when `restart` is not 0, else the next in ascending order; ZEPH_NO_ROW after the last. */
ZEPH_API int32_t CVListEnumerate(const ZephRowList* list, ZephBool restart, ZephRowEnumerator* enumerator);

/* Prepares `enumerator` for CVListGetByIndex. Call it again after the list has changed. */
ZEPH_API void CVListInitIndexEnumerator(const ZephRowList* list, ZephRowIndexEnumerator* enumerator);

/* The `n`-th id in ascending order, counting from 1, or ZEPH_NO_ROW. Quick when `n` is near the previous one. */
ZEPH_API int32_t CVListGetByIndex(const ZephRowList* list, ZephRowIndexEnumerator* enumerator, int32_t n);

#endif
