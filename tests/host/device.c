/* Bitmaps and contexts as a C host sees them. */
#include <zeph/zeph.h>

#include "check.h"

static void drawsOnItsOwnBitmaps(void) {
  static const ZephPoint32 triangle[] = {{0, 0}, {8, 0}, {0, 8}};
  const ZephRect32 box = {8, 0, 16, 8};
  uint32_t colours[16 * 8];
  ZephBitmap bitmap = zeph_bitmap_create(16, 8, ZEPH_BITMAP_PALETTED);
  ZephContext context = zeph_context_create(bitmap);

  /* Without a pen the shapes below are filled but get no outline, so the pixels read back show the
     brush alone. */
  CHECK(zeph_context_clear(context, 0x0000FF) && zeph_context_set_pen(context, ZEPH_DEVICE_PEN_NONE, 0, 0));
  CHECK(zeph_context_set_brush(context, ZEPH_DEVICE_BRUSH_SOLID, 0xFF0000) && zeph_draw_polygon(context, triangle, 3));
  CHECK(zeph_context_set_brush(context, ZEPH_DEVICE_BRUSH_VERTICAL, 0x00FF00) && zeph_draw_ellipse(context, box));
  CHECK(zeph_context_set_pen(context, ZEPH_DEVICE_PEN_SOLID, 1, 0xFFFF00) && zeph_draw_polyline(context, triangle, 2));
  /* The buffer's size counts pixels, not bytes: 16 * 8 = 128, and one less is refused. */
  CHECK(!zeph_bitmap_read(bitmap, colours, 127) && zeph_bitmap_read(bitmap, colours, 128));
  /* Pixel (x, y) is at 16 * y + x. The line from (0, 0) to (8, 0) leaves out its end point, so
     column 7 has the pen's colour and column 8 the background. */
  CHECK(colours[7] == 0xFFFF00 && colours[8] == 0x0000FF && colours[16] == 0xFF0000);
  /* The vertical brush paints column 12 and leaves the background in column 13. */
  CHECK(colours[16 + 12] == 0x00FF00 && colours[16 + 13] == 0x0000FF);

  CHECK(!zeph_context_set_resolution(context, 0, 96) && zeph_context_set_resolution(context, 300, 150));
  CHECK(!zeph_context_set_pen(context, 2, 1, 0) && !zeph_context_set_brush(context, 8, 0));
  CHECK(!zeph_draw_polygon(context, NULL, 3) && !zeph_draw_polyline(context, triangle, -1));
  CHECK(zeph_context_free(context) && zeph_bitmap_free(bitmap));
}

static void drawsOnTheHostsPixelsUntilTheBitmapIsFreed(void) {
  const ZephPoint32 origin = {0, 0}, tens = {10, 10}, ones = {1, 1};
  const ZephRect32 box = {0, 10, 90, 90};
  uint32_t pixels[6] = {0};
  /* Rows are 12 bytes apart but hold two pixels of 4 bytes, so pixels[2] and pixels[5] are padding
     that drawing must not touch. */
  ZephBitmap bitmap = zeph_bitmap_wrap(pixels, 2, 2, 12);
  ZephContext context = zeph_context_create(bitmap);

  /* Ten units make one pixel, so the box starts in row 1 and reaches beyond the bitmap, where it
     is cut off. */
  CHECK(zeph_context_set_mapping(context, origin, tens, origin, ones) && zeph_draw_rectangle(context, box));
  CHECK(pixels[1] == 0 && pixels[3] == 0xFF000000 && pixels[4] == 0xFF000000 && pixels[5] == 0);
  /* The context outlives its bitmap: clearing it still succeeds but no longer writes to the host's
     memory. */
  CHECK(zeph_bitmap_free(bitmap) && zeph_context_clear(context, 0x123456) && pixels[0] == 0);
  CHECK(zeph_context_free(context));

  /* A row of two pixels needs 8 bytes, so 4 is too short, and 9 is no multiple of 4. */
  CHECK(!zeph_bitmap_wrap(pixels, 2, 2, 4) && !zeph_bitmap_wrap(pixels, 2, 2, 9) && !zeph_bitmap_wrap(NULL, 2, 2, 8));
  CHECK(!zeph_bitmap_create(0, 1, 24) && !zeph_bitmap_create(65535, 65535, 24) && !zeph_bitmap_create(1, 1, 7));
}

static void refusesStaleAndForeignHandles(void) {
  ZephBitmap bitmap = zeph_bitmap_create(1, 1, ZEPH_BITMAP_MONOCHROME);
  ZephContext stale = zeph_context_create(bitmap), fresh;

  CHECK(zeph_context_free(stale));
  /* Created after the other was freed, so that the old handle is tried while a newer context is
     alive. */
  fresh = zeph_context_create(bitmap);
  CHECK(!zeph_context_clear(stale, 0) && !zeph_context_free(stale) && !zeph_context_clear(NULL, 0));
  CHECK(!zeph_context_clear((ZephContext)bitmap, 0) && !zeph_bitmap_free((ZephBitmap)fresh));
  CHECK(!zeph_context_create((ZephBitmap)&bitmap));
  CHECK(zeph_context_free(fresh) && zeph_bitmap_free(bitmap) && !zeph_context_create(bitmap));
}

int main(void) {
  drawsOnItsOwnBitmaps();
  drawsOnTheHostsPixelsUntilTheBitmapIsFreed();
  refusesStaleAndForeignHandles();
  CHECK(CVIsRightToLeftSystem()); /* The DejaVu faces, which the tests need, cover both scripts. */
  return 0;
}
