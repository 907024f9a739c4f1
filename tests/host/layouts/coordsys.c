/*
 * Fixes the byte sizes and member offsets of the coordinate system structs that hosts share with
 * the library.
 */
#include "layout.h"

SIZE(ZephDatumInfo, 72);
OFFSET(ZephDatumInfo, dx, 8);
SIZE(ZephEllipsoidInfo, 24);
SIZE(ZephAffinePair, 96);
SIZE(ZephPlaneInfo, 72);
OFFSET(ZephPlaneInfo, units, 4);

SIZE(ZephCSysParamBlock, 232);
OFFSET(ZephCSysParamBlock, units, 72);
OFFSET(ZephCSysParamBlock, values, 80);
OFFSET(ZephCSysParamBlock, affine.forward, 176);
OFFSET(ZephCSysParamBlock, affineFlags, 224);
OFFSET(ZephCSysParamBlock, affineUnits, 228);

SIZE(ZephCSysParms, 276);
OFFSET(ZephCSysParms, params, 8);
/* The parameter block starts at 8 and takes 232 bytes, so the bounds follow at 240. */
OFFSET(ZephCSysParms, bounds, 240);
OFFSET(ZephCSysParms, hasBounds, 272);

SIZE(ZephCoordSys, 616);
OFFSET(ZephCoordSys, flags, 612);
