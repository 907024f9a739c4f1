/* The shortest host: shows a table on a map, and saves the map as a picture.
 *
 *   zeph_short_host TABLE PICTURE */
#include <stdio.h>
#include <stdlib.h>
#include <zeph/zeph.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: zeph_short_host TABLE PICTURE\n");
    return EXIT_FAILURE;
  }
  const char* path = argv[1];
  const char* picture = argv[2];

  /* Shown in README.md. */
  enum { WIDTH = 800, HEIGHT = 420, TEXT_SIZE = 1000 };
  char table[ZEPH_ALIAS_SIZE] = "", text[TEXT_SIZE] = "";
  ZephMap map = CVCreateMap(WIDTH, HEIGHT);
  ZephBitmap bitmap = zeph_bitmap_create(WIDTH, HEIGHT, ZEPH_BITMAP_TRUE_COLOUR);
  ZephContext context = zeph_context_create(bitmap);

  if (!CVOpenTable(path, table, sizeof table)) { /* the table functions report to the library's own store */
    CVGetErrorText(NULL, text, sizeof text);
  } else if (CVAddLayer(map, table, NULL, 0)) { /* the first layer sets the view */
    CVDrawMap(map, context, context, 0, 0, NULL, ZEPH_DRAW_ALL, 1);
    if (!CVHasErrors(map)) CVExportMapLeadTools(map, bitmap, NULL, picture, ZEPH_IMAGE_PNG, 0);
  }
  int failed = text[0] || CVGetErrorText(map, text, sizeof text);
  if (failed) fprintf(stderr, "%s\n", text);

  zeph_context_free(context);
  zeph_bitmap_free(bitmap);
  CVCloseTable(table);
  CVDestroyMap(map);
  /* End of what README.md shows. */
  return failed ? EXIT_FAILURE : EXIT_SUCCESS;
}
