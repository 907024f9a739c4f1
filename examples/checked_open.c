/* Opening a table and drawing it the way a host does that wants to know whether the table is whole. The build
 * compiles it. */
#include <zeph/zeph.h>

enum TableState { TABLE_REFUSED, TABLE_WHOLE, TABLE_DAMAGED };

/* Opens the table at `path`; on success its alias is in `alias`. When it is refused or damaged, `text` says why. */
enum TableState openChecked(const char* path, char* alias, int16_t aliasSize, char* text, int16_t textSize);

/* Draws the map; 0 when an object could not be read, and then `text` says which file is damaged. */
int drawChecked(ZephMap map, ZephContext context, char* text, int16_t textSize);

/* Shown in docs/errors.md. */
enum TableState openChecked(const char* path, char* alias, int16_t aliasSize, char* text, int16_t textSize) {
  if (!CVOpenTable(path, alias, aliasSize)) { /* nothing of it is open, and no file was written */
    CVGetErrorText(NULL, text, textSize);
    return TABLE_REFUSED;
  }
  if (CVHasErrors(NULL)) { /* open, with a warning that the next open to succeed would clear */
    CVGetErrorText(NULL, text, textSize);
    CVClearErrors(NULL);
    return TABLE_DAMAGED;
  }
  return TABLE_WHOLE;
}

int drawChecked(ZephMap map, ZephContext context, char* text, int16_t textSize) {
  CVClearErrors(map);
  CVDrawMap(map, context, context, 0, 0, NULL, ZEPH_DRAW_ALL, 1);
  if (CVHasErrors(map)) { /* drawn without the objects that could not be read */
    CVGetErrorText(map, text, textSize);
    return 0;
  }
  return 1;
}
/* End of what docs/errors.md shows. */
