/* Maps and their views.
 *
 * A map is a window of some size, a list of layers (layers.h) and a view on them. It shows its layers in the display
 * system, whose projection starts as that of the first layer added. "Display coordinates" are in that system's units;
 * "window coordinates" are pixels from the window's top left corner.
 *
 * A map without layers has no view yet, and the functions that move the view do nothing to it. */
#ifndef ZEPH_MAPS_H
#define ZEPH_MAPS_H

#include "zeph/coordsys.h"
#include "zeph/types.h"

/* ---- Life */

/* Makes a map for a window of that many pixels, and makes its error store current. Null when memory ran out. */
ZEPH_API ZephMap CVCreateMap(uint16_t width, uint16_t height);

/* Frees a map and its layers. Their tables stay open unless they were closed meanwhile. Refused while the map is being
 * drawn. */
ZEPH_API void CVDestroyMap(ZephMap map);

/* Put a handle at the head of the list of maps, and take its first entry out. Creating and destroying a map do so; the
 * head of the list is the map that CVDrawObject uses when it is given none. Both make the default error store
 * current. */
ZEPH_API void MapIDListAdd(ZephMap map);
ZEPH_API void MapIDListRemove(ZephMap map);

/* ---- Settings */

/* Changes the size of the window, and fits what was in view into it. */
ZEPH_API ZephBool CVSetMapSize(ZephMap map, uint16_t width, uint16_t height);

/* Sets the dots per inch by which points and paper units become pixels; 96 at first. */
ZEPH_API void CVSetMapResolution(ZephMap map, uint16_t x, uint16_t y);

/* The paper unit (ZEPH_UNIT_...) that the scale and the sizes of charts are in; the inch at first. */
ZEPH_API void CVSetMapUnits(ZephMap map, uint16_t unit);
ZEPH_API uint16_t CVGetMapUnits(ZephMap map);

/* Sets the number of points that a whole ellipse gets when it becomes a polygon; 100 at first. Returns it. */
ZEPH_API uint16_t CVSetConversionResolution(ZephMap map, uint16_t points);

/* With a flag other than 0, custom symbols are drawn without masks, as printers need. Returns the flag. */
ZEPH_API uint16_t CVSetUsePrintLogicForDIBFlag(ZephMap map, uint16_t flag);

/* Sets the function, or null, that can stop drawing and binding on this map. Returns it. */
ZEPH_API ZephCancelCallback CVSetCancelCallback(ZephMap map, ZephCancelCallback callback);

typedef struct ZephNumberFormat {
  uint32_t digits;      /* decimals */
  uint32_t leadingZero; /* not 0: "0.5" rather than ".5" */
  uint32_t grouping;    /* 0 to 9 digits in a group, or 32 for 12,34,56,789 */
  const char* decimalSeparator;
  const char* thousandsSeparator;
  uint32_t negativeOrder; /* 0 (1.1)   1 -1.1   2 - 1.1   3 1.1-   4 1.1 - */
} ZephNumberFormat;

typedef struct ZephCurrencyFormat {
  ZephNumberFormat number; /* its negative order is 0 to 15: 0 ($1.1)   1 -$1.1   2 $-1.1 ... */
  uint32_t positiveOrder;  /* 0 $1.1   1 1.1$   2 $ 1.1   3 1.1 $ */
  const char* symbol;
} ZephCurrencyFormat;

/* Sets how the map's legends show numbers; with locale 0 they stay plain. The texts are copied. A null format leaves
 * that one as it is. */
ZEPH_API void CVInitDrawParams(ZephMap map, uint32_t locale, const ZephNumberFormat* number,
                               const ZephCurrencyFormat* currency);

/* Loads the NADCON grids, which then shift between the North American datums of 1927 and 1983. */
ZEPH_API ZephBool CVInitNadCon(void);

/* ---- The view */

/* Which parts of a ZephMapView to apply. The numeric system takes effect first, then the others in the order given
 * here. */
enum {
  ZEPH_VIEW_CENTRE = 0x4, /* keeps the zoom */
  ZEPH_VIEW_ZOOM = 0x1,   /* keeps the centre */
  ZEPH_VIEW_RECT = 0x8,   /* shows all of it */
  ZEPH_VIEW_ROTATION = 0x20,
  ZEPH_VIEW_DISPLAY_SYSTEM = 0x100, /* keeps the centre and the zoom, ends a rotation; its bounds are not used */
  ZEPH_VIEW_NUMERIC_SYSTEM = 0x200
};

typedef struct ZephMapView {
  int16_t layerCount; /* read only */
  uint8_t reserved[6];
  double zoom;       /* the width of the view in miles */
  double scale;      /* read only: the zoom, in the map's distance unit, for each paper unit of the window's width */
  double rotation;   /* degrees, clockwise */
  ZephPointD centre; /* display coordinates */
  ZephRectD rect;    /* display coordinates */
  ZephCSysParms display;
  uint8_t reservedAfterDisplay[4];
  ZephCSysParms numeric; /* the system in which the host gives and gets positions */
  uint8_t reservedTail[4];
} ZephMapView;

/* Fills in the whole record. For a map without layers it is all zero but for the two systems, which are the default
 * one. */
ZEPH_API void CVGetMapView(ZephMap map, ZephMapView* view);

/* Applies the parts in `mask`. Fails when a rotation was asked of a map that shows a raster layer; the other parts are
 * applied all the same. */
ZEPH_API ZephBool CVSetMapView(ZephMap map, const ZephMapView* view, uint32_t mask);

/* Zoom with two window points. Less than 10 pixels apart both ways, they are a click: the view is centred on the first,
 * at half or twice the width. Otherwise zooming in shows the rectangle between them, and zooming out shrinks the view
 * into it. */
ZEPH_API void CVZoomIn(ZephMap map, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
ZEPH_API void CVZoomOut(ZephMap map, int16_t x1, int16_t y1, int16_t x2, int16_t y2);

/* Shows all objects of the layers that are not hidden, and the annotations. */
ZEPH_API void CVViewEntireMap(ZephMap map);

/* Moves the picture right and down by so many pixels. */
ZEPH_API void CVPanMap(ZephMap map, int32_t dx, int32_t dy);

#endif
