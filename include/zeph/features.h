/* Features: the map objects of a layer's rows, and the geometry that can be done with them.
 *
 * The functions that take a map make its error store current. None needs the map to have been drawn. */
#ifndef ZEPH_FEATURES_H
#define ZEPH_FEATURES_H

#include "zeph/device.h"
#include "zeph/lists.h"
#include "zeph/styles.h"
#include "zeph/types.h"

/* Stored lines and arcs are read as polylines; rectangles and ellipses as regions. */
enum { ZEPH_FEATURE_POINT = 1, ZEPH_FEATURE_POLYLINE = 4, ZEPH_FEATURE_REGION = 5, ZEPH_FEATURE_TEXT = 6 };

/* One part of a polyline or one ring of a region. A coordinate block is the sections followed by the ZephPoint32s of
 * them all, without gaps. No coordinate may lie beyond plus or minus 1e9.
 *
 * The library reads only `pointCount` and `offset`. It closes rings, finds out which are holes and puts them in order:
 * the largest first, and each followed by its holes. */
typedef struct ZephSection {
  uint32_t pointCount; /* the last point of a ring repeats its first */
  uint16_t holeCount;
  uint16_t reserved;
  ZephRect32 bounds;
  uint32_t offset; /* of its points, in bytes from the start of the block */
} ZephSection;

enum { ZEPH_POLYLINE_SMOOTH = 1 };

typedef struct ZephPolyShape {
  uint16_t sectionCount;
  uint32_t flags; /* ZEPH_POLYLINE_SMOOTH */
} ZephPolyShape;

enum { ZEPH_FEATURE_TEXT_SIZE = 256 };

/* A text grows and shrinks with the map: the size of its font is that at the current view. */
typedef struct ZephTextShape {
  ZephFont font;
  uint16_t length;                    /* a longer stored text is cut */
  char bytes[ZEPH_FEATURE_TEXT_SIZE]; /* the library terminates them when there is room */
  int16_t angle;                      /* degrees, counter-clockwise */
} ZephTextShape;

/* Coordinates are integers in the space of the system that `system` names (see CVNumericToSysIndex).
 *
 * Whenever the library fills a record with a polyline or a region, `block` becomes a new block, which the host frees
 * with CVMemFree. The block that it held before is never freed. A record that is not valid fails with an error. */
typedef struct ZephFeature {
  uint32_t type; /* ZEPH_FEATURE_; only the low byte is read */
  /* A point itself, or the top left corner of a text. Of the others the library writes the label point. */
  ZephPoint32 position;
  int32_t row;
  ZephRect32 bounds; /* written by the library */
  /* What it covers in the window. The library writes this into every record, even one that it otherwise only reads. */
  ZephRect32 windowRect;
  ZephPen pen;     /* of a polyline, or of a region's border */
  ZephBrush brush; /* of a region */

  /* Null, or a block that holds a text: the value that adding or modifying gives to column `keyColumn`, from 0. */
  ZephMemHandle keyValue;
  int16_t keyColumn;

  uint32_t blockSize;  /* polylines and regions: the bytes of `block` that are used */
  ZephMemHandle block; /* their coordinate block, from CVMemAlloc */
  int16_t system;      /* an index from CVGetCSysIndex */

  union {
    ZephSymbol symbol;
    ZephPolyShape poly;
    ZephTextShape text;
  } shape;
} ZephFeature;

/* ---- The features of a layer
 *
 * An edit that fails changes nothing, and that of a read-only table fails. After an edit, `windowRect` is what must be
 * drawn again for the new feature. */

/* Appends a row, whose columns are empty but for the key, and returns its id; 0 on failure. */
ZEPH_API int32_t CVLayerAddObject(ZephMap map, ZephLayer layer, ZephFeature* feature);

/* Fills `feature`, in the layer's coordinate system. Fails without a message for a row that has no object. */
ZEPH_API ZephBool CVLayerGetObject(ZephMap map, ZephLayer layer, int32_t row, ZephFeature* feature);

/* Replaces the object of `feature->row`, and its key if one is given. */
ZEPH_API ZephBool CVLayerModifyObject(ZephMap map, ZephLayer layer, ZephFeature* feature);

/* Deletes `feature->row`; the other rows keep their ids. A row without an object is deleted too, but gives 0. */
ZEPH_API ZephBool CVLayerDeleteObject(ZephMap map, ZephLayer layer, const ZephFeature* feature);

/* ---- Fields. They count from 0. The blocks hold terminated texts, and the host frees them with CVMemFree. */

enum { ZEPH_NO_FIELD = -1 };

/* The value as a text: a number with every digit of its binary value, up to 255 of them; any other value cut to 255
 * bytes. Null on failure. */
ZEPH_API ZephMemHandle CVLayerGetObjectKeyValue(ZephLayer layer, int32_t row, int16_t field);

/* Ignores case. */
ZEPH_API int16_t CVLayerGetFieldIDFromName(ZephLayer layer, const char* name);

/* Null when there is no such field. */
ZEPH_API ZephMemHandle CVLayerGetFieldNameFromID(ZephLayer layer, int16_t field);

/* ---- Features that are in no table */

/* Fills in what follows from the rest: the bounds, the label point and the order of the rings. The record gets a new
 * block, and the one that it had is still the host's to free. */
ZEPH_API void CVFinishStandaloneFeature(ZephMap map, ZephFeature* feature);

/* Where a text lies as seen from a point. */
enum {
  ZEPH_POSITION_CENTRE = 0,
  ZEPH_POSITION_ABOVE_LEFT = 1,
  ZEPH_POSITION_ABOVE = 2,
  ZEPH_POSITION_ABOVE_RIGHT = 3,
  ZEPH_POSITION_LEFT = 4,
  ZEPH_POSITION_RIGHT = 5,
  ZEPH_POSITION_BELOW_LEFT = 6,
  ZEPH_POSITION_BELOW = 7,
  ZEPH_POSITION_BELOW_RIGHT = 8
};

/* Moves a text to lie, unrotated, at `position` from the point that `feature->position` was. Other features are left
 * alone. */
ZEPH_API void CVCreatePositionedTextObject(ZephMap map, ZephFeature* feature, int16_t position);

/* Draws a feature whose coordinates are those of the window, whatever its `system` says, at the resolution of the
 * attribute context. A text is centred on its position. `map` may be null, and `layer` is not used. */
ZEPH_API void CVDrawObject(ZephMap map, ZephLayer layer, ZephContext output, ZephContext attribute,
                           ZephFeature* feature);

/* ---- Geometry. Units are ZEPH_UNIT_ codes. A `result` is filled in the system that its `system` names beforehand. */

/* The length of a polyline, the perimeter of a region, else 0; and the area of a region, else 0. */
ZEPH_API ZephBool CVGetObjLen(ZephMap map, ZephFeature* feature, int16_t unit, double* length);
ZEPH_API ZephBool CVGetObjArea(ZephMap map, ZephFeature* feature, int16_t areaUnit, double* area);

/* The region within `distance` of the feature, with `segments` to a full circle. A negative distance shrinks a region.
 */
ZEPH_API ZephBool CVBufferObject(ZephMap map, ZephFeature* feature, ZephFeature* result, double distance, int16_t unit,
                                 int16_t segments);

enum {
  /* These fill the result, which has the style of the first operand and may have no sections. */
  ZEPH_OVERLAY_UNION = 1, /* of two regions or two polylines */
  ZEPH_OVERLAY_INTERSECTION = 2,
  ZEPH_OVERLAY_ERASE = 5,        /* what is left of the first outside the second */
  ZEPH_OVERLAY_CROSSINGS = 9,    /* the points at which the outlines cross, as a polyline */
  ZEPH_OVERLAY_SHARED_RUNS = 10, /* the stretches that the outlines have in common */
  ZEPH_OVERLAY_ALL_COMMON = 11,  /* both, and the points at which they only touch */

  /* These return the answer, and leave the result alone. */
  ZEPH_TEST_INTERSECTS = 6,
  ZEPH_TEST_WITHIN = 7,       /* all of the first, usually a point, lies on or in the second */
  ZEPH_TEST_CENTRE_WITHIN = 8 /* the centroid of the first (see CVGetObjCentroid) lies in the second */
};

/* For a test `result` may be null; the work is then done in the numeric system. */
ZEPH_API ZephBool CVCombineObjects(ZephMap map, int16_t operation, ZephFeature* first, ZephFeature* second,
                                   ZephFeature* result);

/* The union or the intersection of the objects of one or more rows, or with `buffer` that of their buffers. */
ZEPH_API ZephBool CVCombineObjectList(ZephMap map, ZephLayer layer, ZephRowList rows, int16_t operation,
                                      ZephFeature* result, double distance, int16_t unit, int16_t segments,
                                      ZephBool buffer);

/* ---- Questions about a row. They fail without a message when it has no object. */

/* The longitude and latitude, in the layer's datum, of a point, of the label point of a polyline or region, or of the
 * middle of anything else. */
ZEPH_API ZephBool CVGetObjCentroid(ZephLayer layer, int32_t row, double* longitude, double* latitude);

enum { ZEPH_CLASS_AREA = 0 /* texts too */, ZEPH_CLASS_LINE = 1, ZEPH_CLASS_POINT = 2, ZEPH_CLASS_OTHER = 4 };

/* The class of the row's object: points, lines (arcs and polylines too), areas (regions, rectangles, ellipses and
 * texts) or other. */
ZEPH_API ZephBool CVGetObjType(ZephLayer layer, int32_t row, int16_t* objectClass);

enum { ZEPH_OBJECT_NAME_SIZE = 256 };

/* The text that the layer labels the row with, into a buffer of that size. Fails when it has nothing to label with. */
ZEPH_API ZephBool CVGetObjName(ZephLayer layer, int32_t row, char* name);

#endif
