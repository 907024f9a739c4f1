/* Selecting and searching.
 *
 * A map has one selection: a set of rows for each table, whichever layers show it. CVDrawMap highlights them, and from
 * then on every change draws or erases just its own marks, on the contexts that the map was given last. Before that,
 * changes draw nothing.
 *
 * Selecting by place looks at the visible layers that are selectable or editable (see also CVSetSelectionLayer). The
 * functions that select or search make the map's error store current. */
#ifndef ZEPH_SELECTION_H
#define ZEPH_SELECTION_H

#include "zeph/device.h"
#include "zeph/features.h"
#include "zeph/geodict.h"
#include "zeph/lists.h"
#include "zeph/styles.h"
#include "zeph/types.h"

/* What becomes of the rows that match. Where there is an `add` switch, setting it keeps ZEPH_SELECT_NEW from clearing.
 * The clearing stands even when the function then fails. */
enum { ZEPH_SELECT_NEW = 0, ZEPH_SELECT_ADD = 1, ZEPH_SELECT_REMOVE = 2 };

/* ---- Selecting by place, in window coordinates. These return whether any row matched. */

/* The topmost feature under the point or within three pixels. With `add` it is toggled, whatever the mode. */
ZEPH_API ZephBool CVSelectAtPoint(ZephMap map, int16_t x, int16_t y, ZephBool add, int16_t mode);

/* The others match the features whose centroids (see CVGetObjCentroid) lie in a shape. One of no size matches none. The
 * map's cancel callback can stop them part-way. */
ZEPH_API ZephBool CVSelectWithinRect(ZephMap map, int16_t x1, int16_t y1, int16_t x2, int16_t y2, ZephBool add,
                                     int16_t mode);

/* A circle about a point through another. When both are the same, nothing changes: not even ZEPH_SELECT_NEW clears. */
ZEPH_API ZephBool CVSelectWithinRadius(ZephMap map, int32_t x, int32_t y, int32_t rimX, int32_t rimY, ZephBool add,
                                       int16_t mode);

/* A circle in the window whose radius is `distance` on the ground, measured from the point along x: on the sphere of
 * 6370997 m, or in the units of a plane display system. */
ZEPH_API ZephBool CVSelectWithinDistance(ZephMap map, int32_t x, int32_t y, double distance, int16_t unit,
                                         int16_t mode);

/* The shape is the topmost feature under the point, if that is an area. It does not match itself. */
ZEPH_API ZephBool CVSelectWithinRegion(ZephMap map, int16_t x, int16_t y, ZephBool add, int16_t mode);

/* The shape is a region, or the ring that a polyline makes when it is closed. */
ZEPH_API ZephBool CVSelectWithinFeature(ZephMap map, ZephFeature* feature, ZephBool add, int16_t mode);

/* ---- Selecting by row */

/* The rows are those of the layer's table or, for a seamless layer, of its current member. */
ZEPH_API ZephBool CVAddListToSelection(ZephMap map, ZephLayer layer, ZephRowList rows, int16_t mode);

/* Adds a row of the layer's own table, unless it is selected already. Fails with a message for a row below 1, such as
 * the -1 of CVGetFeatureIDFromKeyValue (find.h) for a key that no row has, and for a layer without a table. */
ZEPH_API ZephBool CVAddToSelection(ZephMap map, ZephLayer layer, int32_t row);

/* Returns 0 when the row was not selected. */
ZEPH_API ZephBool CVRemoveFromSelection(ZephMap map, ZephLayer layer, int32_t row);

/* With a selection layer, this and ZEPH_SELECT_NEW clear only the rows of that layer's table. */
ZEPH_API void CVClearSelection(ZephMap map);

/* ---- Reading the selection */

/* The selected rows of the layer's table; null when there are none. The list stays the map's, and is good until the
 * selection changes: do not change or free it. */
ZEPH_API ZephRowList CVGetLayerSelectionList(ZephMap map, ZephLayer layer);

/* ---- The same by geotable (geodict.h), which stands for the open table of its name */

/* Every row that has an object. Always returns 0, even when it has selected them. */
ZEPH_API ZephBool CVSelectAll(ZephMap map, ZephGeoTable geotable, int16_t mode);

/* Selects by place. The shape is the area of a row, whose coordinates are taken to be in the system of `layer`. It does
 * not match itself. */
ZEPH_API ZephBool CVSelectWithinRegionID(ZephMap map, const ZephGeoTable* geotable, int32_t row, ZephLayer layer,
                                         ZephBool add, int16_t mode);

typedef struct ZephSelectionTarget {
  ZephGeoTable geotable;
  uint32_t column; /* 0, or the id of the key column by which rows of the host were bound to it (binding.h) */
} ZephSelectionTarget;

enum { ZEPH_NO_SOURCE_ROW = -1 };

/* The start of a record of the host's that names a feature. */
typedef struct ZephFeatureRef {
  uint8_t host[512]; /* never touched */
  int32_t sourceRow; /* a row of the host's bound data, from 0, or ZEPH_NO_SOURCE_ROW */
  int32_t row;
} ZephFeatureRef;

/* The selected rows of the table or, with a column, the rows of the host whose features are selected. */
ZEPH_API int32_t CVGetSelectionCount(ZephMap map, const ZephSelectionTarget* target);

/* Whether the feature that the source row is bound to or, without a source row, `feature->row` is selected. */
ZEPH_API ZephBool CVRecordIsSelected(ZephMap map, const ZephSelectionTarget* target, const ZephFeatureRef* feature);

/* Writes the first selected row, or the next in ascending order, to `feature->row`; returns 0 after the last. Sets
 * `feature->sourceRow` to 0. The selection may change meanwhile: the rows given are those that were selected at the
 * first call and still are. The library has only one such enumeration at a time. */
ZEPH_API ZephBool CVFetchSelection(ZephMap map, const ZephGeoTable* geotable, ZephBool first, ZephFeatureRef* feature);

/* ---- The highlight. It is drawn in not-xor mode; the selected points of an editable layer get none. */

/* A change does not redraw the marks that are showing, so draw the map again after it. */
ZEPH_API void CVSetSelectionDrawTools(ZephMap map, const ZephSelectionTools* tools);
ZEPH_API void CVGetSelectionDrawTools(ZephMap map, ZephSelectionTools* tools);

/* Turns the highlight on or off, drawing or erasing the marks. */
ZEPH_API void CVEnableSelectionHighlighting(ZephMap map, ZephBool enabled);

/* The same without drawing anything. Returns `enabled`. */
ZEPH_API ZephBool CVEnableSelectionRendering(ZephMap map, ZephBool enabled);

/* Gives the map the contexts on which marks are drawn and texts measured, as drawing it does. */
ZEPH_API void CVSetDrawingContexts(ZephMap map, ZephContext output, ZephContext attribute);

/* ---- Searching a layer, shown or not. The result is a new list to free with CVMemFree; null on failure. */

/* The areas that hold a point of the window, and the other features within half the size of a rectangle about it. With
 * `nearest`, only those at the least distance. */
ZEPH_API ZephRowList CVLayerSearchAtPoint(ZephMap map, ZephLayer layer, double x, double y, double x1, double y1,
                                          double x2, double y2, ZephBool nearest);

/* How a feature must lie to a shape. */
enum { ZEPH_SEARCH_CENTRE_WITHIN = 0, ZEPH_SEARCH_INTERSECTS = 1, ZEPH_SEARCH_WITHIN = 2 };

/* These two take numeric coordinates. The shape of a distance is an ellipse in the coordinates that the table stores,
 * whose half-axes reach `distance` due east and due north of the point: on the sphere of 6370997 m, the eastern one
 * along the parallel, or in the units of a plane system. On the earth it is no great circle, and far from the equator
 * it strays from one: at 60 degrees of latitude 1000 km reach from 94% to 105% of that along the great circles. */
ZEPH_API ZephRowList CVLayerSearchWithinDistance(ZephMap map, ZephLayer layer, double x, double y, double distance,
                                                 int16_t unit, int16_t type);
ZEPH_API ZephRowList CVLayerSearchWithinRect(ZephMap map, ZephLayer layer, double x1, double y1, double x2, double y2,
                                             int16_t type);

/* The same with the shape of a feature, in the system that its `system` names. */
ZEPH_API ZephRowList CVLayerSearchWithinFeature(ZephMap map, ZephLayer layer, ZephFeature* feature, int16_t type);

/* Every row that has an object. */
ZEPH_API ZephRowList CVLayerSearchAll(ZephMap map, ZephLayer layer);

#endif
