/* How a layer is shown and labelled.
 *
 * One record holds both. A mask selects the parts that a call reads or writes; the other parts are not touched. */
#ifndef ZEPH_LAYER_INFO_H
#define ZEPH_LAYER_INFO_H

#include "zeph/styles.h"
#include "zeph/types.h"

/* ZephLayerInfo.flags */
enum {
  ZEPH_LAYER_FLAG_EDITABLE = 0x1,
  ZEPH_LAYER_FLAG_SELECTABLE = 0x2,
  ZEPH_LAYER_FLAG_ZOOM_LAYERING = 0x4, /* shown only within its zoom range */
  ZEPH_LAYER_FLAG_NOT_DRAWN = 0x8,     /* CVDrawMap leaves it to CVDrawLayer */
  ZEPH_LAYER_FLAG_LABELS_AFTER = 0x10  /* its labels and those below are drawn before the layers above */
};

/* ZephLayerInfo.displayMode */
enum {
  ZEPH_DISPLAY_HIDDEN = 0,
  ZEPH_DISPLAY_OWN_STYLES = 1,
  ZEPH_DISPLAY_LAYER_STYLES = 2, /* every object in the layer's pens, brush, symbol and font */
  ZEPH_DISPLAY_THEME = 3
};

/* ZephLayerInfo.drawOptions. Nothing is drawn differently for them. */
enum { ZEPH_DRAW_OPTION_1 = 0x1, ZEPH_DRAW_OPTION_2 = 0x2, ZEPH_DRAW_OPTION_3 = 0x4 };

/* ZephLayerInfo.dominantClass */
enum {
  ZEPH_MOSTLY_REGIONS = 0,
  ZEPH_MOSTLY_LINES = 1,
  ZEPH_MOSTLY_POINTS = 2, /* also without objects */
  ZEPH_MOSTLY_OTHER = 3,
  ZEPH_MOSTLY_UNKNOWN = 4
};

/* ZephLayerInfo.labelFlags */
enum {
  ZEPH_LABEL_LINE_TYPE = 0x7, /* the bits that say what joins a moved label to its feature: */
  ZEPH_LABEL_NO_LINE = 0,
  ZEPH_LABEL_LINE = 1,
  ZEPH_LABEL_ARROW = 2,
  ZEPH_LABEL_SHOWN = 0x8,
  ZEPH_LABEL_FOLLOWS_LINE = 0x20 /* the labels of lines are turned to run along them */
};

/* ZephLayerInfo.labelZoomFlags */
enum { ZEPH_LABEL_BY_ZOOM = 0x1 };

/* ZephLayerInfo.labelPosition: where a label lies as seen from its feature. */
enum {
  ZEPH_LABEL_CENTRE = 0,
  ZEPH_LABEL_ABOVE_LEFT = 1,
  ZEPH_LABEL_ABOVE = 2,
  ZEPH_LABEL_ABOVE_RIGHT = 3,
  ZEPH_LABEL_LEFT = 4,
  ZEPH_LABEL_RIGHT = 5,
  ZEPH_LABEL_BELOW_LEFT = 6,
  ZEPH_LABEL_BELOW = 7,
  ZEPH_LABEL_BELOW_RIGHT = 8
};

typedef struct ZephLayerInfo {
  char name[32];
  char path[260]; /* of the table's definition file */
  uint32_t flags;
  double zoomMinimum;
  double zoomMaximum;
  uint16_t zoomUnit; /* ZEPH_UNIT_...; left as it is unless it is one of mile to nautical mile, or the degree */
  uint8_t reserved1[2];
  uint32_t cosmetic;
  uint8_t displayMode; /* an unknown one changes nothing */
  uint8_t reserved2[3];
  ZephPen linePen;
  ZephPen borderPen;
  ZephBrush brush;
  ZephSymbol symbol;
  ZephFont font;
  uint8_t reserved3[4];

  ZephFont labelFont;
  ZephPen labelPen;
  uint32_t labelColumn; /* the id of the bound column (binding.h) that gives the texts */
  uint32_t labelFlags;
  uint32_t labelPosition;
  uint32_t autoLabel; /* 0: only the labels that CVLabelAtPoint has placed are shown */
  uint32_t labelZoomFlags;
  double labelZoomMinimum; /* in the map's distance unit */
  double labelZoomMaximum;
  int16_t labelMaximum;  /* for this layer in one picture; no limit reads as 32767 */
  uint16_t labelOffset;  /* points from the feature, at most 50 */
  uint32_t noOverlap;    /* not 0: a label that would meet one already placed, of any layer, is left out */
  uint32_t noDuplicates; /* not 0: so is one with the same text */
  uint8_t reserved4[4];

  uint32_t drawOptions;
  int32_t kind; /* ZEPH_LAYER_... (layers.h) */
  uint8_t dominantClass;
  uint8_t reserved5[3];
  uint32_t regionCount;
  uint32_t lineCount;
  uint32_t pointCount;
  uint32_t otherCount;
  uint16_t themeCount; /* how many themes were ever built on it */
  uint8_t reserved6[2];
  ZephRect32 bounds; /* of the objects, in the table's integer coordinates; all 0 without any */
} ZephLayerInfo;

/* ---- The layer */

enum {
  ZEPH_LAYER_INFO_SELECTABLE = 0x4,
  ZEPH_LAYER_INFO_ZOOM_LAYERING = 0x8,
  ZEPH_LAYER_INFO_ZOOM_MINIMUM = 0x10,
  ZEPH_LAYER_INFO_ZOOM_MAXIMUM = 0x20,
  ZEPH_LAYER_INFO_ZOOM_UNIT = 0x40, /* setting it converts the ends of the range that are not set with it */
  ZEPH_LAYER_INFO_DISPLAY_MODE = 0x200,
  ZEPH_LAYER_INFO_LINE_PEN = 0x400,
  ZEPH_LAYER_INFO_BORDER_PEN = 0x800,
  ZEPH_LAYER_INFO_BRUSH = 0x1000,
  ZEPH_LAYER_INFO_SYMBOL = 0x2000,
  ZEPH_LAYER_INFO_FONT = 0x4000,

  /* These can only be read. */
  ZEPH_LAYER_INFO_NAME = 0x1,
  ZEPH_LAYER_INFO_EDITABLE = 0x2,
  ZEPH_LAYER_INFO_COSMETIC = 0x80,
  ZEPH_LAYER_INFO_PATH = 0x100,
  ZEPH_LAYER_INFO_DRAW_OPTION_1 = 0x200000,
  ZEPH_LAYER_INFO_DRAW_OPTION_2 = 0x800000,
  ZEPH_LAYER_INFO_DRAW_OPTION_3 = 0x400000,
  ZEPH_LAYER_INFO_KIND = 0x1000000,
  ZEPH_LAYER_INFO_DOMINANT_CLASS = 0x2000000,
  ZEPH_LAYER_INFO_REGION_COUNT = 0x4000000,
  ZEPH_LAYER_INFO_LINE_COUNT = 0x8000000,
  ZEPH_LAYER_INFO_POINT_COUNT = 0x10000000,
  ZEPH_LAYER_INFO_OTHER_COUNT = 0x20000000,
  ZEPH_LAYER_INFO_COUNTS = 0x3C000000, /* the four; of a layer without a table, any one clears them all */
  ZEPH_LAYER_INFO_THEME_COUNT = 0x40000000
};
#define ZEPH_LAYER_INFO_NOT_DRAWN 0x80000000u

/* The second mask of the Ex functions. */
enum {
  ZEPH_LAYER_EXTRA_BOUNDS = 0x2, /* read only; fails for a layer without a table */
  ZEPH_LAYER_EXTRA_LABELS_AFTER = 0x4
};

/* Fill in the parts of `info` that the masks name. They fail for a layer that is not the map's; with a mask of 0
 * they succeed and leave the record as it is. */
ZEPH_API ZephBool CVGetLayerInfo(ZephMap map, ZephLayer layer, uint32_t mask, ZephLayerInfo* info);
ZEPH_API ZephBool CVGetLayerInfoEx(ZephMap map, ZephLayer layer, uint32_t mask, uint8_t extraMask, ZephLayerInfo* info);

/* The themes built on a layer take on the zoom settings that it is given. */
ZEPH_API ZephBool CVSetLayerInfo(ZephMap map, ZephLayer layer, uint32_t mask, const ZephLayerInfo* info);
ZEPH_API ZephBool CVSetLayerInfoEx(ZephMap map, ZephLayer layer, uint32_t mask, uint8_t extraMask,
                                   const ZephLayerInfo* info);

/* ---- Its labels. Theme, raster and user-draw layers have none: they read as zeros and cannot be set. */

enum {
  ZEPH_LABEL_INFO_FONT = 0x1,
  ZEPH_LABEL_INFO_LINE_TYPE = 0x2,
  ZEPH_LABEL_INFO_PEN = 0x4,
  ZEPH_LABEL_INFO_COLUMN = 0x8, /* can only be set */
  ZEPH_LABEL_INFO_FOLLOW_LINE = 0x10,
  ZEPH_LABEL_INFO_POSITION = 0x20,
  ZEPH_LABEL_INFO_SHOWN = 0x40,   /* reads as set, too, when the record has ZEPH_LABEL_BY_ZOOM */
  ZEPH_LABEL_INFO_BY_ZOOM = 0x80, /* sets the range with that flag, and ZEPH_LABEL_SHOWN without it */
  /* These two are read only while labels are shown by zoom. Setting either sets both, and shows labels by zoom. */
  ZEPH_LABEL_INFO_ZOOM_MINIMUM = 0x100,
  ZEPH_LABEL_INFO_ZOOM_MAXIMUM = 0x200,
  ZEPH_LABEL_INFO_MAXIMUM = 0x400,
  ZEPH_LABEL_INFO_OFFSET = 0x800,
  ZEPH_LABEL_INFO_NO_OVERLAP = 0x1000,
  ZEPH_LABEL_INFO_NO_DUPLICATES = 0x2000,
  ZEPH_LABEL_INFO_AUTOMATIC = 0x4000
};

/* Fills in the label parts of `info` that the mask names. */
ZEPH_API ZephBool CVGetLabelInfo(ZephMap map, ZephLayer layer, uint32_t mask, ZephLayerInfo* info);

/* An unknown bound column fails and changes nothing. An offset that is too large, or a column that the layer's table
 * lacks, fails with only some of the parts set. */
ZEPH_API ZephBool CVSetLabelInfo(ZephMap map, ZephLayer layer, uint32_t mask, const ZephLayerInfo* info);

/* Labels the layer as at first: with its first text column or, failing that, its first number or date. */
ZEPH_API ZephBool CVSetLabelFieldDefault(ZephMap map, ZephLayer layer);

/* Puts the label of the feature under a window point there, or as near as a line or a point allows, whatever it may
 * overlap. It stays there through redraws and edits. The layer must have been drawn at a zoom at which it shows labels.
 * `redraw`, which may be null, gets the part of the window that has changed; all 0 when nothing was labelled. */
ZEPH_API ZephBool CVLabelAtPoint(ZephMap map, int16_t x, int16_t y, ZephRect32* redraw);

/* Gives the features that were labelled so back to automatic labelling. */
ZEPH_API ZephBool CVClearCustomLabels(ZephMap map, ZephLayer layer);

#endif
