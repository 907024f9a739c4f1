/* Blocks, lists and errors as a C host sees them. */
#include <string.h>
#include <zeph/zeph.h>

#include "check.h"

static void blocks(void) {
  ZephMemHandle block, copy;
  void* address;

  CHECK(CVMemAlloc(10, &block, &address) && address == block);
  memset(address, 'x', 10);
  /* Growing again after the cut to 4 must give zeros, not the x bytes that stood at 4 to 9 before. */
  CHECK(CVMemReAlloc(4, &block, NULL) && CVMemReAlloc(8, &block, NULL) && CVMemReAlloc(100, &block, &address));
  CHECK(memcmp(address, "xxxx\0\0\0\0\0\0", 10) == 0 && ((char*)address)[99] == 0);

  copy = CVMemDupHandle(&block);
  CHECK(copy != block && memcmp(copy, block, 100) == 0);
  /* Freeing sets the handle to null, and freeing a null handle succeeds. */
  CHECK(CVMemFree(&block) && block == NULL && CVMemFree(&block) && CVMemFree(&copy));
}

static void lists(void) {
  ZephRowList list;
  ZephRowEnumerator walk;
  ZephRowIndexEnumerator place;

  CHECK(CVListNew(&list) && CVListAdd(&list, 9) && CVListAdd(&list, 3) && CVListAdd(&list, 4) && CVListAdd(&list, 5));
  CHECK(CVListRemove(&list, 4) && !CVListIsMember(&list, 4) && CVListCount(&list) == 3);
  /* A 1 starts the walk and a 0 goes on with it. Rows come in ascending order whatever the order
     of adding, and ZEPH_NO_ROW ends them. */
  CHECK(CVListEnumerate(&list, 1, &walk) == 3 && CVListEnumerate(&list, 0, &walk) == 5);
  CHECK(CVListEnumerate(&list, 0, &walk) == 9 && CVListEnumerate(&list, 0, &walk) == ZEPH_NO_ROW);
  CVListInitIndexEnumerator(&list, &place);
  /* Places count from one, so the third of 3, 5 and 9 is 9. */
  CHECK(CVListGetByIndex(&list, &place, 3) == 9);
  CHECK(CVMemFree(&list));
}

static void errors(void) {
  char text[200];
  /* An address on the stack, which no allocation returned, must be refused with an error. */
  ZephMemHandle foreign = text;

  CHECK(!CVHasErrors(NULL));
  CHECK(!CVMemReAlloc(10, &foreign, NULL) && CVHasErrors(NULL));
  CHECK(CVGetErrorText(NULL, text, sizeof text) && strstr(text, "memory handle is not valid"));
  CVClearErrors(NULL);
  CHECK(!CVGetErrorText(NULL, text, sizeof text) && text[0] == '\0');
}

int main(void) {
  blocks();
  lists();
  errors();
  return 0;
}
