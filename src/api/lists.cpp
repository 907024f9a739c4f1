/*
 * Exports over a list of row ids that the host holds, passed on to the rows_ functions. A null
 * list is answered here with 0 or ZEPH_NO_ROW. The place of a walk is kept in the host's
 * enumerator, which has to be started before the first step.
 */
#include "zeph/lists.h"

#include "api/guard.h"
#include "frame/row_id_list.h"

using namespace zeph;

ZephBool CVListNew(ZephRowList* list) {
  // Without a place for the handle no list is made, since release() below leaves the host as its
  // owner.
  if (!list) return 0;
  *list = guarded([] { return rows_New().release(); });
  return *list != nullptr;
}

ZephBool CVListAdd(ZephRowList* list, int32_t id) {
  return guarded([&] { return list && rows_Add(*list, id); });
}

ZephBool CVListRemove(ZephRowList* list, int32_t id) {
  return guarded([&] { return list && rows_Remove(*list, id); });
}

ZephBool CVListIsMember(const ZephRowList* list, int32_t id) {
  return guarded([&] { return list && rows_IsMember(*list, id); });
}

int32_t CVListCount(const ZephRowList* list) {
  return guarded([&] { return list ? rows_Count(*list) : 0; });
}

int32_t CVListEnumerate(const ZephRowList* list, ZephBool restart, ZephRowEnumerator* enumerator) {
  if (!list || !enumerator) return ZEPH_NO_ROW;
  // Restart and first step are one call: a nonzero restart gives the first id, and 0 in later
  // calls gives the ones after it.
  if (restart) *enumerator = kRowsStart;
  return guarded([&] { return rows_Next(*list, *enumerator); }).value_or(ZEPH_NO_ROW);
}

void CVListInitIndexEnumerator(const ZephRowList* /*list*/, ZephRowIndexEnumerator* enumerator) {
  if (enumerator) *enumerator = kRowsIndexStart;
}

// The enumerator must have been set by CVListInitIndexEnumerator before its first use here.
int32_t CVListGetByIndex(const ZephRowList* list, ZephRowIndexEnumerator* enumerator, int32_t n) {
  if (!list || !enumerator) return ZEPH_NO_ROW;
  return guarded([&] { return rows_GetByIndex(*list, *enumerator, n); }).value_or(ZEPH_NO_ROW);
}
