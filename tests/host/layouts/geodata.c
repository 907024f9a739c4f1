/*
 * Holds the geoset, key and column sample records to fixed sizes and offsets when it is compiled,
 * so a moved field stops the build. The checks down to ZephGeoKeySet hold on every target, those
 * after it only where a pointer takes four bytes.
 */
#include "layout.h"

SIZE(ZephGeosetInfo, 600);
OFFSET(ZephGeosetInfo, projection, 256);
OFFSET(ZephGeosetInfo, bounds, 536);
OFFSET(ZephGeosetInfo, zoom, 584);
OFFSET(ZephGeosetInfo, mapUnit, 594);

SIZE(ZephGeosetLayer, 608);
OFFSET(ZephGeosetLayer, zoomMinimum, 264);
OFFSET(ZephGeosetLayer, hasStyles, 280);
OFFSET(ZephGeosetLayer, hasBrush, 284);
OFFSET(ZephGeosetLayer, brush, 288);
OFFSET(ZephGeosetLayer, pen, 308);
OFFSET(ZephGeosetLayer, linePen, 324);
OFFSET(ZephGeosetLayer, font, 340);
OFFSET(ZephGeosetLayer, symbol, 400);
OFFSET(ZephGeosetLayer, labelZoomMinimum, 512);
OFFSET(ZephGeosetLayer, labelFont, 532);
OFFSET(ZephGeosetLayer, selectable, 588);
OFFSET(ZephGeosetLayer, drawLabelsAfter, 604);

SIZE(ZephGeoKeySet, 252);
OFFSET(ZephGeoKeySet, width, 102);
OFFSET(ZephGeoKeySet, type, 152);

SIZE_32(ZephGeoTableInfo, 1572);
OFFSET_32(ZephGeoTableInfo, keys, 772);
OFFSET_32(ZephGeoTableInfo, refine, 1532);
OFFSET_32(ZephGeoTableInfo, searchFormat, 1540);

SIZE_32(ZephGeoCandidate, 20);
OFFSET_32(ZephGeoCandidate, percentOfSamples, 12);
SIZE_32(ZephGeoColumnSamples, 212);
/* The 200 bytes from here to the end are room for ten candidates of 20 bytes. */
OFFSET_32(ZephGeoColumnSamples, candidates, 12);

SIZE_32(ZephDynamicColumnSource, 200);
OFFSET_32(ZephDynamicColumnSource, keyTable, 184);
