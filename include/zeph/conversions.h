/* Building coordinate systems, and moving points between the spaces of a map:
 *
 *   numeric   the units of the map's numeric system (ZephMapView.numeric), in which the host keeps positions
 *   window    pixels of the map's window
 *   native    the units of the display system: the display coordinates of a view
 *   integer   what a table or a feature stores, in the system of a layer or of an index
 *
 * Points and rectangles are converted in place, and left alone when a handle or an index is not valid. None of these
 * functions changes the current error store. */
#ifndef ZEPH_CONVERSIONS_H
#define ZEPH_CONVERSIONS_H

#include "zeph/coordsys.h"
#include "zeph/types.h"

/* ---- Systems, datums and ellipsoids */

/* Longitude and latitude on WGS 84, stored in millionths of a degree. */
ZEPH_API void CVInitDefaultCSYS(ZephCoordSys* system);

/* These clear a record. */
ZEPH_API void CVInitCSYSParms(ZephCSysParamBlock* params);
ZEPH_API void CVInitDatumInfo(ZephDatumInfo* datum);

/* A number that is not built in gives the default ellipsoid, without a shift. */
ZEPH_API void CVGetDatumInfo(int16_t number, ZephDatumInfo* datum);
ZEPH_API void CVInitDefaultDatumInfo(ZephDatumInfo* datum);
ZEPH_API void CVGetEllipsoidInfo(int16_t number, ZephEllipsoidInfo* ellipsoid);

/* The bounds that a system has unless it is given its own, in its units. */
ZEPH_API void CVGetDefaultCSYSBounds(int16_t projection, const ZephCSysParamBlock* params, ZephRectD* bounds);

/* Fills the inverse from the forward half. Fails, without a message, when there is none. */
ZEPH_API ZephBool CVCalcAffineAlphas(ZephAffinePair* affine);

/* Copies the system in which the map takes and gives positions. */
ZEPH_API void CVGetNumericCSYS(ZephMap map, ZephCoordSys* system);

/* ---- The systems that a map's features name by index */

enum { ZEPH_NO_SYSTEM = -1 };

/* The index of a system, which is entered if it is new to the map; ZEPH_NO_SYSTEM on failure. */
ZEPH_API int16_t CVGetCSysIndex(ZephMap map, const ZephCSysParms* parms);
ZEPH_API int16_t CVGetCSysIndex2(ZephMap map, const ZephCoordSys* system);

/* The entry, which stays where it is for the life of the map; null when the index names none. */
ZEPH_API const ZephCoordSys* CVGetCSysFromIndex(ZephMap map, int16_t index);

/* ---- Numeric coordinates and the display */

/* To and from the window. */
ZEPH_API void CVNumericToSys(ZephMap map, ZephPointD* point);
ZEPH_API void CVSysToNumeric(ZephMap map, ZephPointD* point);

/* From the window, after dropping the fractions of the pixels. */
ZEPH_API void CVMousePointToNumeric(ZephMap map, ZephPointD* point);

/* To and from the display system's own units, unrotated. */
ZEPH_API void CVNumericToNative(ZephMap map, ZephPointD* point);
ZEPH_API void CVNativeToNumeric(ZephMap map, ZephPointD* point);

/* ---- Numeric coordinates and integer spaces. The results are not rounded; a rectangle gets the bounds of its image.
 */

/* A null layer stands for the integer space of the numeric system. */
ZEPH_API void CVLayerNumericToSys(ZephMap map, ZephLayer layer, ZephPointD* point);
ZEPH_API void CVLayerNumericToSysRect(ZephMap map, ZephLayer layer, ZephRectD* rect);
ZEPH_API void CVLayerSysToNumeric(ZephMap map, ZephLayer layer, ZephPointD* point);
ZEPH_API void CVLayerSysToNumericRect(ZephMap map, ZephLayer layer, ZephRectD* rect);
ZEPH_API void CVLayerSys1ToSys2(ZephMap map, ZephLayer from, ZephLayer to, ZephPoint32* point);

/* The same with the integer space of a system of the map's table (CVGetCSysIndex). An index that names none leaves
 * the point or rectangle as it is. */
ZEPH_API void CVNumericToSysIndex(ZephMap map, int16_t index, ZephPointD* point);
ZEPH_API void CVNumericToSysIndexRect(ZephMap map, int16_t index, ZephRectD* rect);
ZEPH_API void CVSysIndexToNumeric(ZephMap map, int16_t index, ZephPointD* point);
ZEPH_API void CVSysIndexToNumericRect(ZephMap map, int16_t index, ZephRectD* rect);

/* Rounds a point, keeping it within plus and minus 1e9. Returns `result`. */
ZEPH_API ZephPoint32* CVDoubleToPoint(const ZephPointD* point, ZephPoint32* result);

/* ---- Units (ZEPH_UNIT_) and distances */

/* `*result` is `value` itself unless both units are lengths or both are areas. */
ZEPH_API void CVConvertUnits(double* result, int16_t to, double value, int16_t from);

enum {
  ZEPH_DISTANCE_GREAT_CIRCLE = 0,
  ZEPH_DISTANCE_FLAT = 1 /* a straight line, with the longitudes shrunk as at the mean latitude */
};

/* Between two numeric points. On a plane it is always a straight line. */
ZEPH_API double CVNumericDistance(ZephMap map, const ZephPointD* first, const ZephPointD* second, int16_t unit,
                                  int16_t kind);

/* Moves the second of two numeric points, or with `moveBoth` each by half, along their line until their flat distance
 * is `distance` or one meets the bounds of the system. Equal points part along y, or with `alongX` along x. */
ZEPH_API void CVAdjustPointsUsingDistance(ZephMap map, ZephPointD* first, ZephPointD* second, double distance,
                                          int16_t unit, ZephBool moveBoth, ZephBool alongX);

#endif
