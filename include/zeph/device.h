/* Bitmaps and device contexts: what the library draws on.
 *
 * A host makes a bitmap, makes a context on it, and passes that to the drawing functions as both the output context
 * and the attribute context (the one that measures text). A user-draw callback paints with the shapes declared here.
 *
 * Colours are 0xRRGGBB. Handles are checked: a null, freed or foreign one fails. The zeph_ functions fail with 0 or
 * null and record no message, except that memory ran out. */
#ifndef ZEPH_DEVICE_H
#define ZEPH_DEVICE_H

#include "zeph/types.h"

typedef struct ZephBitmapOpaque* ZephBitmap;
typedef struct ZephContextOpaque* ZephContext;

/* ---- Bitmaps */

/* Depths, in bits per pixel. A paletted bitmap has a standard palette of 256 colours. */
enum { ZEPH_BITMAP_MONOCHROME = 1, ZEPH_BITMAP_PALETTED = 8, ZEPH_BITMAP_TRUE_COLOUR = 24 };

/* Makes a white bitmap. Each side has 1 to 65535 pixels, and the whole at most 2^28. */
ZEPH_API ZephBitmap zeph_bitmap_create(int32_t width, int32_t height, int32_t depth);

/* Makes a true-colour bitmap over the host's pixels, which stay as they are and must live until the bitmap is freed.
 * Rows run from the top and lie `stride` bytes apart, a multiple of 4. The library writes pixels as 0xFFRRGGBB and
 * ignores their top byte. */
ZEPH_API ZephBitmap zeph_bitmap_wrap(uint32_t* pixels, int32_t width, int32_t height, size_t stride);

/* Copies the colours of a bitmap of any depth, row by row from the top. Fails unless `capacity`, counted in pixels, is
 * at least width x height. */
ZEPH_API ZephBool zeph_bitmap_read(ZephBitmap bitmap, uint32_t* colours, size_t capacity);

/* Frees a bitmap. A context that is still on it draws nothing from then on. */
ZEPH_API ZephBool zeph_bitmap_free(ZephBitmap bitmap);

/* ---- Contexts */

/* Makes a context that draws on a bitmap, at 96 dots per inch, with a thin black pen and a solid white brush. */
ZEPH_API ZephContext zeph_context_create(ZephBitmap bitmap);

/* Frees a context, and not its bitmap. */
ZEPH_API ZephBool zeph_context_free(ZephContext context);

/* Sets the dots per inch of each axis, 1 to 32767. */
ZEPH_API ZephBool zeph_context_set_resolution(ZephContext context, int32_t x, int32_t y);

/* Makes coordinates logical units instead of pixels, axis by axis:
 *   pixel = (logical - windowOrigin) * viewportExtent / windowExtent + viewportOrigin
 * No extent may be 0. Origins of 0 and extents of 1 give pixels again. */
ZEPH_API ZephBool zeph_context_set_mapping(ZephContext context, ZephPoint32 windowOrigin, ZephPoint32 windowExtent,
                                           ZephPoint32 viewportOrigin, ZephPoint32 viewportExtent);

/* Fills the whole bitmap with one colour. */
ZEPH_API ZephBool zeph_context_clear(ZephContext context, uint32_t colour);

/* ---- Shapes
 *
 * They are filled with the brush and outlined with the pen, without anti-aliasing. A thin line leaves out its last
 * pixel, and a box its right and bottom edges. */

enum { ZEPH_DEVICE_PEN_NONE = 0, ZEPH_DEVICE_PEN_SOLID = 1 };

/* Sets the pen, which has round ends. It is never drawn thinner than one pixel. */
ZEPH_API ZephBool zeph_context_set_pen(ZephContext context, int32_t style, int32_t width, uint32_t colour);

enum {
  ZEPH_DEVICE_BRUSH_NONE = 0,
  ZEPH_DEVICE_BRUSH_SOLID = 1,
  ZEPH_DEVICE_BRUSH_HORIZONTAL = 2,
  ZEPH_DEVICE_BRUSH_VERTICAL = 3,
  ZEPH_DEVICE_BRUSH_BACKWARD_DIAGONAL = 4, /* rises to the right */
  ZEPH_DEVICE_BRUSH_FORWARD_DIAGONAL = 5,  /* falls to the right */
  ZEPH_DEVICE_BRUSH_CROSS = 6,
  ZEPH_DEVICE_BRUSH_DIAGONAL_CROSS = 7
};

/* Sets the brush. A hatch leaves the pixels between its lines as they are. */
ZEPH_API ZephBool zeph_context_set_brush(ZephContext context, int32_t style, uint32_t colour);

/* Draws the lines from each point to the next. */
ZEPH_API ZephBool zeph_draw_polyline(ZephContext context, const ZephPoint32* points, int32_t count);

/* Draws a polygon, closing it and filling it by the even-odd rule. */
ZEPH_API ZephBool zeph_draw_polygon(ZephContext context, const ZephPoint32* points, int32_t count);

/* Draw a box, and the ellipse inside one. */
ZEPH_API ZephBool zeph_draw_rectangle(ZephContext context, ZephRect32 box);
ZEPH_API ZephBool zeph_draw_ellipse(ZephContext context, ZephRect32 box);

/* ---- Fonts */

/* Whether a font that covers Hebrew or Arabic is installed. The first answer is kept. */
ZEPH_API ZephBool CVIsRightToLeftSystem(void);

#endif
