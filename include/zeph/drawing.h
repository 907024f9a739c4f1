/* Drawing a map on a context (device.h), and saving the picture.
 *
 * The drawing functions take an output context and an attribute context, which measures text; they are usually the
 * same. They paint no background. What goes wrong is left in the error store of the map. */
#ifndef ZEPH_DRAWING_H
#define ZEPH_DRAWING_H

#include "zeph/device.h"
#include "zeph/types.h"

enum { ZEPH_DRAW_ALL = 0, ZEPH_DRAW_MAP_ONLY = 1, ZEPH_DRAW_SELECTION_ONLY = 2 };

/* Draws the part of the map within `rect`, in window coordinates, or all of it for null: the layers from the bottom up,
 * then the annotations (annotations.h), then the labels over them. `x` and `y` are kept with the map and move nothing.
 * `last` is 0 only when more parts of the same picture follow, whose labels must fit with these. */
ZEPH_API void CVDrawMap(ZephMap map, ZephContext output, ZephContext attribute, int16_t x, int16_t y,
                        const ZephRect32* rect, uint16_t mode, ZephBool last);

/* Draws one layer, its labels, and then the selection. With `labels` they are placed in a pass of their own; without,
 * they fit in with those of the drawing before, which they complete if its `last` was 0. */
ZEPH_API void CVDrawLayer(ZephMap map, ZephLayer layer, ZephContext output, ZephContext attribute, int16_t x, int16_t y,
                          const ZephRect32* rect, ZephBool labels);

/* ---- Showing a long drawing as it grows. The setting is shared by all maps. */

/* While a map is drawn, copies `rect` from the source context to the target every `interval` hundredths of a second. */
ZEPH_API void CVSetIncrementalDraw(const ZephContext* target, const ZephContext* source, const ZephRect32* rect,
                                   uint32_t interval);

/* Copies now, if there is a target. */
ZEPH_API void CVFlushIncrementalDraw(void);

/* Forgets the target. */
ZEPH_API void CVTrelmNoIncDraw(void);

/* ---- Raster images */

typedef const struct ZephPaletteOpaque* ZephPalette;

/* Names the palette that the map's raster images share, until they change. Drawing gives its colours to a paletted
 * bitmap; the host does not free it. Null while no raster table is open and, with an error, when the map has no image.
 */
ZEPH_API ZephPalette CVQueryRasterLibrary(ZephMap map);

/* ---- The map export file */

/* Has the next CVDrawMap or CVDrawLayer draw no layers, but write their points, lines and regions, with styles and
 * names, to a file in longitude and latitude. `version` must be 1; the options go into the file's header as they are.
 * A file that is at the path stays until the new one is complete. Fails, and the next drawing draws, when no file can
 * be made at the path (a name too long, a folder that is missing or cannot be written), or else for another version;
 * where there is no file, one is made and removed again to find out.
 *
 * When the map's cancel callback (maps.h) stops that drawing before it begins, nothing is written and the drawing after
 * it writes the file. When it stops the drawing later, no file is written, a file that was at the path stays as it
 * was, and the map's store says that the export was cancelled. A write that fails leaves the file at the path as it
 * was too, with a message that names the path as given here. Only the first failure of an export is told, and only
 * when the store held no error before. */
ZEPH_API ZephBool CVInitExportMapToQTF(ZephMap map, const char* path, uint16_t version, uint32_t option1,
                                       uint16_t option2);

/* ---- Image files */

enum {
  ZEPH_IMAGE_GIF = 2,  /* 8 bits */
  ZEPH_IMAGE_JPEG = 3, /* 24 bits */
  ZEPH_IMAGE_TIFF = 4, /* the bitmap's depth, at least 8 bits */
  ZEPH_IMAGE_PNG = 5,  /* the bitmap's depth */
  ZEPH_IMAGE_BMP = 6   /* the bitmap's depth, at least 8 bits */
};

/* Saves a bitmap as an image file, replacing it. A null bitmap succeeds and writes nothing. `map`, `context` and
 * `version` make no difference, and may be null and 0. */
ZEPH_API ZephBool CVExportMapLeadTools(ZephMap map, ZephBitmap bitmap, ZephContext context, const char* path,
                                       int16_t format, ZephBool version);

/* Does nothing: the encoders are part of the library, and there is nothing to unload. */
ZEPH_API void CVFreeLeadTools(void);

#endif
