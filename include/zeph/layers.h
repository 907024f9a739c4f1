/* The layers of a map.
 *
 * Positions count from 0 at the top, the layer that is drawn last. A layer handle is good until the layer is removed
 * or its map destroyed; a function that is given a layer of another map fails and changes nothing. Layers cannot be
 * added, removed or moved while their map is being drawn. */
#ifndef ZEPH_LAYERS_H
#define ZEPH_LAYERS_H

#include "zeph/coordsys.h"
#include "zeph/device.h"
#include "zeph/types.h"

enum {
  ZEPH_LAYER_ANY = -1,
  ZEPH_LAYER_ORDINARY = 0,
  ZEPH_LAYER_COSMETIC = 1,
  ZEPH_LAYER_RASTER = 2,
  ZEPH_LAYER_THEME = 3,
  ZEPH_LAYER_SEAMLESS = 4,
  ZEPH_LAYER_UNKNOWN = 5,
  ZEPH_LAYER_USER_DRAW = 6,
  ZEPH_LAYER_DRILLDOWN = 7
};

/* Draws a user-draw layer within `rect`. The contexts' state is put back afterwards. */
typedef void (*ZephUserDrawCallback)(ZephLayer layer, ZephContext output, ZephContext attribute,
                                     const ZephRect32* rect);

/* ---- Adding, removing and ordering */

/* Adds a layer for an open table with map objects. It goes to the bottom or, with `place`, where it hides least: points
 * above lines above regions above rasters, and smaller above larger. The first layer of a map sets its display system
 * and its view. The layer keeps the table open: closing the table only hides it, and deleting it fails. `layer` may be
 * null. */
ZEPH_API ZephBool CVAddLayer(ZephMap map, const char* table, ZephLayer* layer, ZephBool place);

/* Adds a layer that the host draws, placed like a layer of points. All such layers of a map are drawn by the user-draw
 * callback that the map has at the time of this call. `unused` is ignored. */
ZEPH_API ZephBool CVAddUserDrawLayer(ZephMap map, const void* unused, ZephLayer* layer);

/* Removes a layer and the themes built on it. `hadTheme` becomes 1 when it was a theme or had any, `nowEmpty` when no
 * layer is left; either may be null. */
ZEPH_API void CVRemoveLayer(ZephMap map, ZephLayer layer, ZephBool* hadTheme, ZephBool* nowEmpty);

/* Moves a layer directly under `target`, or to the top for null. The range, value and dot-density themes directly above
 * it go along. */
ZEPH_API ZephBool CVMoveLayer(ZephMap map, ZephLayer layer, ZephLayer target);

/* ---- Finding */

/* Whether the layer is one of the map's, and of that kind (ZEPH_LAYER_...). */
ZEPH_API ZephBool CVIsLayerKind(ZephMap map, ZephLayer layer, int16_t kind);

/* Copies at most `capacity` handles from the top. Returns 1 when it copied any; CVGetMapView has the count. */
ZEPH_API ZephBool CVGetLayerList(ZephMap map, ZephLayer* layers, int16_t capacity);

/* The first layer of that name, ignoring case. A theme's name is its table's with its number: "STATES(2)". */
ZEPH_API ZephBool CVFindLayerByName(ZephMap map, const char* name, ZephLayer* layer);

/* The nearest layer above that is no theme. Null when there is none, and for a theme or a user-draw layer. */
ZEPH_API ZephLayer CVFindAboveLayer(ZephMap map, ZephLayer layer);

/* ---- Asking and setting */

/* Whether a layer of any kind is shown at the current zoom. */
ZEPH_API ZephBool CVThemeLayerVisible(ZephMap map, ZephLayer layer);

/* Whether the layer's rows come from a database server. */
ZEPH_API ZephBool CVIsServerLayer(ZephLayer layer);

/* Has the objects of a server layer read again at the next drawing. Fails for a layer without a table. */
ZEPH_API ZephBool CVRefreshLayer(ZephMap map, ZephLayer layer);

/* Limits picking to the table of one layer, or lifts the limit for null. With bit 0 of `pickMembers` the member tables
 * of a seamless layer are picked from. */
ZEPH_API ZephBool CVSetSelectionLayer(ZephMap map, ZephLayer layer, ZephBool pickMembers);

/* Whether the selection of that layer is highlighted, as it is at first. */
ZEPH_API ZephBool CVSetSelectionDisplay(ZephMap map, uint8_t shown);

/* The layer's coordinate system, with its bounds. */
ZEPH_API ZephBool CVGetLayerProjectionInfo(ZephMap map, ZephLayer layer, ZephCSysParms* system);

/* Whether the map shows a raster layer at the current zoom. If so, and with `adjust`, the system of the bottom-most one
 * becomes the display system and is written to `system`. */
ZEPH_API ZephBool CVGetRasterAdjustedProjection(ZephMap map, ZephCSysParms* system, ZephBool adjust);

#endif
